// Ending a run on input it cannot use, leaving the scene file as far as it got.
#include "path/bad_input_stop.h"

#include <string>
#include <utility>

#include "base/run_stop.h"
#include "base/shown_text.h"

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

// Where a compiler would say it, for editors that jump to the line.
std::string placeOf(const InputFile& input, std::uint64_t lineNumber) {
  return shownText(input.name) + ":" + std::to_string(lineNumber) + ": ";
}

}  // namespace

void stopAtBadInput(InputFile& input, TextSink& console, PieceWriters writers,
                    std::string_view message) {
  stop(input, console, writers, message, "");
}

void stopAtInputLine(InputFile& input, TextSink& console, PieceWriters writers,
                     std::string_view message, std::uint64_t lineNumber, std::string_view what) {
  stop(input, console, writers, message, placeOf(input, lineNumber) + std::string(what));
}

void stopAtBadLine(InputFile& input, TextSink& console, PieceWriters writers,
                   std::uint64_t lineNumber, std::string_view lineText) {
  // The console line stays as scripts know it; the report says why.
  std::string_view shown = lineText.substr(0, kShownLineLength);
  std::string report = placeOf(input, lineNumber);
  if (input.lastLineCut) {
    // Only the start was read, and blanks there tell nothing.
    shown = shown.substr(0, shown.find_last_not_of(" \t") + 1);
    report += "line longer than 255 characters: ";
  } else {
    report += "not a point line: ";
  }
  report += shownText(shown);
  stop(input, console, writers, "ERROR: unable to parse input line.", std::move(report));
}

void stopAtBadDirective(InputFile& input, TextSink& console, PieceWriters writers,
                        std::uint64_t lineNumber, std::string_view problem) {
  stop(input, console, writers, "ERROR: unable to parse random path directive.",
       placeOf(input, lineNumber) + "random path directive: " + std::string(problem));
}

}  // namespace arcweave
