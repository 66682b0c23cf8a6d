// The stops for input the driver cannot use: the message on the console (and
// for a bad line or directive, where it stands on standard error), the input
// closed, then every output as far as it got, and a failure exit status.
// Each throws the RunStop; reports show quoted input through shownText.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text_sink.h"
#include "geometry/piece_writer.h"
#include "input/input_file.h"

namespace arcweave {

// The message for a piece whose numbers lie beyond what the file can hold.
inline constexpr std::string_view kCoordinatesTooLarge =
    "ERROR: coordinates too large to draw the path.";

[[noreturn]] void stopAtBadInput(InputFile& input, TextSink& console, PieceWriters writers,
                                 std::string_view message);

// A stop on what one input line holds: the console line, and a report
// that names the line as a compiler would, "<input>:<line number>: <what>".
[[noreturn]] void stopAtInputLine(InputFile& input, TextSink& console, PieceWriters writers,
                                  std::string_view message, std::uint64_t lineNumber,
                                  std::string_view what);

// The stop for a line after the first arc that is no point line, directive or
// blank line. Its console line is always the same; the report on standard
// error says which line it was: "<input>:<line number>: not a point line:
// <its first 80 characters>", or for a line longer than the 255 characters
// kept of it, "<input>:<line number>: line longer than 255 characters:
// <its first 80 characters, without trailing blanks>".
[[noreturn]] void stopAtBadLine(InputFile& input, TextSink& console, PieceWriters writers,
                                std::uint64_t lineNumber, std::string_view lineText);

// The stop for a random-path directive that cannot be used, the directive's
// line `lineNumber`: "ERROR: unable to parse random path directive." on the
// console, "<input>:<line number>: random path directive: <problem>" on
// standard error.
[[noreturn]] void stopAtBadDirective(InputFile& input, TextSink& console, PieceWriters writers,
                                     std::uint64_t lineNumber, std::string_view problem);

}  // namespace arcweave
