// runProgram: one whole run, stage by stage, from the command line to the
// closing messages. Every early end but the answer no is thrown as a RunStop.
#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"

namespace arcweave {

// `scene` is opened on the scene file; the sinks are the caller's, so that
// the console, ordered after the scene file, can be flushed after any stop.
// `errors` is standard error, for notes while the run goes on and at its
// normal end, such as the bends tighter than the tube (the stop's report is
// the caller's to show). `keyboardFd` is where the overwrite
// question reads its key presses. Throws a RunStop for every early end.
void runProgram(const std::vector<std::string>& arguments, TextSink& console, TextSink& errors,
                TextSink& scene, int keyboardFd);

}  // namespace arcweave
