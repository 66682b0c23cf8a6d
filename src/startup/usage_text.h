// The usage text that --help shows and every unacceptable command line
// follows, and the version that --version answers.
#pragma once

#include "base/text_sink.h"

namespace arcweave {

// Writes the usage text and throws the RunStop of the usage exit status.
[[noreturn]] void showUsage(TextSink& console);
// Writes the usage text only, for stops that follow it with their own status.
void writeUsageText(TextSink& console);
// "arcweave " and the version, as --version answers.
void writeVersion(TextSink& console);

}  // namespace arcweave
