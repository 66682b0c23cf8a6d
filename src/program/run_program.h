// runProgram: one whole run, stage by stage, from the command line to the
// closing messages. Every early end is thrown as a RunStop.
#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"

// `keyboardFd` is where the overwrite question reads its key presses.
void runProgram(const std::vector<std::string>& arguments, TextSink& console, int keyboardFd);
