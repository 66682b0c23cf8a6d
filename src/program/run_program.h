// runProgram: one whole run, stage by stage, from the command line to the
// closing messages. Every early end but the answer no is thrown as a RunStop.
#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"

namespace arcweave {

// `scene` is opened on the scene file; both sinks are the caller's, so that
// the console, ordered after the scene file, can be flushed after any stop.
// `errors` is standard error, for what a run that ends normally has to say
// there. `keyboardFd` is where the overwrite question reads its key presses.
void runProgram(const std::vector<std::string>& arguments, TextSink& console, TextSink& scene,
                TextSink& errors, int keyboardFd);

}  // namespace arcweave
