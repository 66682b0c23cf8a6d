// The command line: options and the two file names, or the usage text.
#pragma once

#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"

namespace arcweave {

// Returns only for an acceptable command line (or a request for help or the
// version); otherwise shows the usage text and stops the run.
RunOptions parseCommandLine(const std::vector<std::string>& arguments, TextSink& console);
// Once the command line is acceptable: the patch name must be one POV-Ray
// can declare, the radius a number it reads as written (which sets
// tubeRadius) and the up axis x, y or z (which sets upAxis); otherwise the
// message, the usage text and the stop.
void checkOptionValues(RunOptions& options, TextSink& console);
// Writes the usage text and stops the run with the usage exit status.
[[noreturn]] void showUsage(TextSink& console);
// Writes the usage text only, for stops that follow it with their own status.
void writeUsageText(TextSink& console);
// "arcweave " and the version, as --version answers.
void writeVersion(TextSink& console);

}  // namespace arcweave
