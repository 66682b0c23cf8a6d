// Fuzz target: the point-line reader over arbitrary bytes. Every line must
// come back as a plain splitter of the same bytes sees it (a byte-order mark
// at the start passed over, CR, CR LF and a lone LF end a line and are
// counted, Ctrl-Z ends the data, 255 characters are kept, a token the cut
// runs through is no number), and the reader must always make progress.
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

using namespace arcweave;

namespace {

[[noreturn]] void fail(const char* what, std::size_t line) {
  std::fprintf(stderr, "point lines: %s (line %zu)\n", what, line + 1);
  std::abort();
}

struct ReferenceLine {
  std::string text;           // its first 255 bytes
  int firstDropped = -1;      // the byte after them, if the line is longer
  std::uint64_t numberAfter;  // the number of the line that follows it
};

std::vector<ReferenceLine> referenceLines(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<ReferenceLine> lines;
  std::uint64_t number = 1;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    ReferenceLine line;
    line.text = bytes.substr(at, std::min<std::size_t>(stop - at, 255));
    if (stop - at > 255) line.firstDropped = static_cast<unsigned char>(bytes[at + 255]);
    at = stop;
    if (at < bytes.size()) {
      ++number;
      if (bytes[at++] == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
    }
    line.numberAfter = number;
    lines.push_back(line);
  }
  return lines;
}

bool isSeparator(int c) { return c == ' ' || c == ',' || c == '\t'; }

struct Token {
  std::string text;
  bool atTextEnd = false;  // nothing of the text follows it
};

// The first three tokens, split independently of nextToken.
std::vector<Token> firstTokens(const std::string& text) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (tokens.size() < 3) {
    while (at < text.size() && isSeparator(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isSeparator(text[at])) ++at;
    tokens.push_back({text.substr(start, at - start), at == text.size()});
  }
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<ReferenceLine> expected = referenceLines(bytes);
  InputFile input = inputFromText("fuzz input", bytes);

  std::size_t line = 0;
  for (; !atEndOfData(input); ++line) {
    if (line >= expected.size()) fail("more lines than the bytes hold", line);
    const std::size_t before = input.pos;
    Vector point{1, 1, 1};
    std::string lineText = "left over";
    const bool isPoint = readPointLine(input, point, lineText);
    if (input.pos == before) fail("a line read consumed nothing", line);
    if (lineText != expected[line].text) fail("line text differs from the bytes", line);
    if (input.lineNumber != expected[line].numberAfter)
      fail("line number differs from the line ends", line);

    // A token that runs on past the 255th byte is cut: no number.
    const bool cutInsideToken =
        expected[line].firstDropped >= 0 && !isSeparator(expected[line].firstDropped);
    const std::vector<Token> tokens = firstTokens(lineText);
    const long double* coordinates[] = {&point.x, &point.y, &point.z};
    bool allNumbers = true;
    for (std::size_t i = 0; i < 3; ++i) {
      const bool cut = cutInsideToken && tokens[i].atTextEnd && !tokens[i].text.empty();
      long double value = 0;
      const bool number = !cut && parseReal(tokens[i].text, value);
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
