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
// Once the command line is acceptable: the patch name must be one POV-Ray
// can declare, the radius a number it reads as written (which sets
// tubeRadius), as the bend radius of -k must be too (which sets bendRadius)
// and the deviation of -m's mesh (which sets deviation), the up axis x, y or
// z (which sets upAxis), and the mesh's name must end in the extension of a
// format; otherwise the message, the usage text and a RunStop.
void checkOptionValues(RunOptions& options, TextSink& console);
// Writes the usage text and throws the RunStop of the usage exit status.
[[noreturn]] void showUsage(TextSink& console);
// Writes the usage text only, for stops that follow it with their own status.
void writeUsageText(TextSink& console);
// "arcweave " and the version, as --version answers.
void writeVersion(TextSink& console);

}  // namespace arcweave
