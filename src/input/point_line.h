// Point lines: one control point a line, as its first three tokens.
#pragma once

#include <string>
#include <string_view>

#include "geometry/vector.h"
#include "input/input_file.h"

namespace arcweave {

// Removes the next token (separators are blanks, commas and tabs) from `text` and returns it.
std::string_view nextToken(std::string_view& text);
// Reads one line (at most 255 characters are kept in `lineText`); true when
// its first three tokens are numbers. `point` gets 0 for each token that is
// not, and a token the 255-character cut runs through is not one. Throws the
// RunStop of a failed read.
bool readPointLine(InputFile& input, Vector& point, std::string& lineText);
// A line that asks for a random stretch of path: its first character is R or r.
bool startsRandomDirective(std::string_view lineText);
// A line of nothing but separators, which says nothing.
bool isBlankLine(std::string_view lineText);

}  // namespace arcweave
