// runProgram: one whole run, stage by stage, from the command line to the
// closing messages. Every early end but the answer no is thrown as a RunStop.
#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"

namespace arcweave {

// `scene` is opened on the scene file; both sinks are the caller's, so that
// the console, ordered after the scene file, can be flushed after any stop.
// `keyboardFd` is where the overwrite question reads its key presses.
// Returns what standard error is to say after a normal end: empty, or a
// line (without its end) about the tube, such as its bends tighter than it.
std::string runProgram(const std::vector<std::string>& arguments, TextSink& console,
                       TextSink& scene, int keyboardFd);

}  // namespace arcweave
