// The question before an existing output file is replaced, and its answer.
#pragma once

#include <string>

#include "base/run_options.h"
#include "base/text_sink.h"

namespace arcweave {

// Asks "File NAME exists. Overwrite (y/n)?" and waits for y or n: true for
// yes, false for no. The keys come from `keyboardFd`, or with the points on
// standard input from the terminal the program was started from. Throws a
// RunStop, the file left as it is, when the keys end or fail first.
bool askBeforeReplacing(const std::string& name, const RunOptions& options, TextSink& console,
                        int keyboardFd);

}  // namespace arcweave
