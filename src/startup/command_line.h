// The command line: options and the two file names, or the usage text.
#pragma once

#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"

namespace arcweave {

// Returns only for an acceptable command line (or a request for help or the
// version); otherwise shows the usage text and throws a RunStop. Where the
// output file is "-", the console moves to standard error first, so that
// the usage text stays out of the scene too.
RunOptions parseCommandLine(const std::vector<std::string>& arguments, TextSink& console);
// With the scene on standard output, the console moves to standard error so
// that standard output holds the scene alone.
void moveConsoleToStandardError(TextSink& console);

}  // namespace arcweave
