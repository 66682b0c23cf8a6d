// Point lines: a control point is a line whose first three tokens are reals;
// blanks, commas and tabs separate the tokens.
#include "input/point_line.h"

#include "input/number_syntax.h"

namespace arcweave {

namespace {

constexpr std::size_t kLineBufferLength = 255;

bool isSeparator(int c) { return c == ' ' || c == ',' || c == '\t'; }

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
  const int firstDropped = readLine(input, lineText, kLineBufferLength);
  // A token that goes on past the kept characters has lost its end: what is
  // left of it ("3.1" of "3.14159") would be read as another number.
  const bool lastTokenCut = firstDropped >= 0 && !isSeparator(firstDropped);
  std::string_view rest = lineText;
  const auto coordinate = [&](long double& value) {
    const std::string_view token = nextToken(rest);
    if (lastTokenCut && rest.empty() && !token.empty()) {
      value = 0;
      return false;
    }
    return parseReal(token, value);
  };
  // Every coordinate is set, even after a failure, so a caller sees the
  // same point whatever it does with the result.
  const bool xRead = coordinate(point.x);
  const bool yRead = coordinate(point.y);
  const bool zRead = coordinate(point.z);
  return xRead && yRead && zRead;
}

bool startsRandomDirective(std::string_view lineText) {
  return !lineText.empty() && (lineText[0] == 'R' || lineText[0] == 'r');
}

bool isBlankLine(std::string_view lineText) {
  return lineText.find_first_not_of(" ,\t") == std::string_view::npos;
}

}  // namespace arcweave
