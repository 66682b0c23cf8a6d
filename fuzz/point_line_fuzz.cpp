// Fuzz target: the point-line reader over arbitrary bytes. Every line must
// come back as a plain splitter of the same bytes sees it (CR, CR LF and a
// lone LF end a line, Ctrl-Z ends the data, 255 characters are kept), and
// the reader must always make progress.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_file.h"
#include "input/number_syntax.h"
#include "input/point_line.h"

namespace {

[[noreturn]] void fail(const char* what, std::size_t line) {
  std::fprintf(stderr, "point lines: %s (line %zu)\n", what, line + 1);
  std::abort();
}

std::vector<std::string> referenceLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    lines.emplace_back(bytes.substr(at, std::min<std::size_t>(stop - at, 255)));
    at = stop;
    if (at < bytes.size() && bytes[at++] == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return lines;
}

bool isSeparator(char c) { return c == ' ' || c == ','; }

// The first three tokens, split independently of nextToken.
std::vector<std::string> firstTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (tokens.size() < 3) {
    while (at < text.size() && isSeparator(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isSeparator(text[at])) ++at;
    tokens.push_back(text.substr(start, at - start));
  }
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> expected = referenceLines(bytes);
  InputFile input = inputFromText("fuzz input", bytes);

  std::size_t line = 0;
  for (; !atEndOfData(input); ++line) {
    if (line >= expected.size()) fail("more lines than the bytes hold", line);
    const std::size_t before = input.pos;
    Vector point{1, 1, 1};
    std::string lineText = "left over";
    const bool isPoint = readPointLine(input, point, lineText);
    if (input.pos == before) fail("a line read consumed nothing", line);
    if (lineText != expected[line]) fail("line text differs from the bytes", line);

    const std::vector<std::string> tokens = firstTokens(lineText);
    const long double* coordinates[] = {&point.x, &point.y, &point.z};
    bool allNumbers = true;
    for (std::size_t i = 0; i < 3; ++i) {
      long double value = 0;
      const bool number = parseReal(tokens[i], value);
      allNumbers = allNumbers && number;
      const long double got = *coordinates[i];
      if (number ? !(got == value || (got != got && value != value)) : got != 0)
        fail("coordinate differs from its token", line);
    }
    if (isPoint != allNumbers) fail("point-line verdict differs from its tokens", line);
  }
  if (line != expected.size()) fail("fewer lines than the bytes hold", line);

  // At the end of the data nothing is consumed and the line reads as empty.
  Vector point{1, 1, 1};
  std::string lineText = "left over";
  const std::size_t before = input.pos;
  if (readPointLine(input, point, lineText) || !lineText.empty() || point.x != 0 || point.y != 0 ||
      point.z != 0 || input.pos != before)
    fail("reading past the end of the data", line);
  return 0;
}
