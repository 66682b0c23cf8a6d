// Point lines: a control point is a line whose first three tokens are reals;
// blanks and commas separate the tokens.
#include "input/point_line.h"

#include "input/number_syntax.h"

namespace {

constexpr std::size_t kLineBufferLength = 255;

bool isSeparator(char c) { return c == ' ' || c == ','; }

}  // namespace

std::string_view nextToken(std::string_view& text) {
  std::size_t start = 0;
  while (start < text.size() && isSeparator(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !isSeparator(text[end])) ++end;
  const std::string_view token = text.substr(start, end - start);
  text.remove_prefix(end);
  return token;
}

bool readPointLine(InputFile& input, Vector& point, std::string& lineText) {
  readLine(input, lineText, kLineBufferLength);
  std::string_view rest = lineText;
  // Every coordinate is set, even after a failure, so a caller sees the
  // same point whatever it does with the result.
  const bool xRead = parseReal(nextToken(rest), point.x);
  const bool yRead = parseReal(nextToken(rest), point.y);
  const bool zRead = parseReal(nextToken(rest), point.z);
  return xRead && yRead && zRead;
}
