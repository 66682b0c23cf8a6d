// Ending a run on input it cannot use, leaving the scene file as far as it got.
#include "path/bad_input_stop.h"

#include <string>
#include <utility>

#include "base/run_stop.h"

namespace arcweave {

namespace {

constexpr std::size_t kShownLineLength = 80;

[[noreturn]] void stop(InputFile& input, TextSink& console, PieceWriters writers,
                       std::string_view message, std::string report) {
  writeLine(console, message);
  closeInput(input);
  stopPath(writers);
  throw RunStop{kExitFailure, std::move(report)};
}

}  // namespace

void stopAtBadInput(InputFile& input, TextSink& console, PieceWriters writers,
                    std::string_view message) {
  stop(input, console, writers, message, "");
}

void stopAtInputLine(InputFile& input, TextSink& console, PieceWriters writers,
                     std::string_view message, std::uint64_t lineNumber, std::string_view what) {
  // The console line stays as scripts know it; the name and number go where
  // a compiler's would, for editors that jump to the line.
  std::string report = input.name + ":" + std::to_string(lineNumber) + ": " + std::string(what);
  stop(input, console, writers, message, std::move(report));
}

void stopAtBadLine(InputFile& input, TextSink& console, PieceWriters writers,
                   std::uint64_t lineNumber, std::string_view lineText) {
  stopAtInputLine(input, console, writers, "ERROR: unable to parse input line.", lineNumber,
                  "not a point line: " + std::string(lineText.substr(0, kShownLineLength)));
}

}  // namespace arcweave
