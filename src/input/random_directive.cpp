// Reading the random-path directive's fields, which unlike point lines are
// separated by any bytes of 32 or less, line ends included.
#include "input/random_directive.h"

#include <cstddef>
#include <string>

#include "input/number_syntax.h"

namespace arcweave {

namespace {

constexpr std::size_t kIntegerFieldLength = 32;
constexpr std::size_t kRealFieldLength = 64;
constexpr std::int32_t kMaxPointCount = 32767;

bool isSeparator(int c) { return c <= 32; }

// The field's text; false when the data ends before it starts or it is
// longer than `limit`, which would make its first bytes another number.
bool readField(InputFile& input, std::size_t limit, std::string& text) {
  text.clear();
  while (peekByte(input) >= 0 && isSeparator(peekByte(input))) advanceByte(input);
  if (peekByte(input) < 0) return false;
  bool tooLong = false;
  for (int c = peekByte(input); c >= 0 && !isSeparator(c); c = peekByte(input)) {
    if (text.size() < limit)
      text.push_back(static_cast<char>(c));
    else
      tooLong = true;
    advanceByte(input);
  }
  return !tooLong;
}

}  // namespace

bool readIntegerField(InputFile& input, std::int32_t& value) {
  std::string text;
  value = 0;
  return readField(input, kIntegerFieldLength, text) && parseInteger(text, value);
}

bool readRealField(InputFile& input, long double& value) {
  std::string text;
  value = 0;
  return readField(input, kRealFieldLength, text) && parseReal(text, value);
}

bool readRandomDirective(InputFile& input, RandomDirective& directive) {
  directive = RandomDirective{};
  std::int32_t count = 0;
  // Every field is read even after a bad one, so the input always ends up
  // past the whole directive.
  bool ok = readIntegerField(input, count);
  ok = readIntegerField(input, directive.seed) && ok;
  ok = readRealField(input, directive.maxRadius) && ok;
  skipLine(input);
  ok = readRealField(input, directive.boxCorner1.x) && ok;
  ok = readRealField(input, directive.boxCorner1.y) && ok;
  ok = readRealField(input, directive.boxCorner1.z) && ok;
  skipLine(input);
  ok = readRealField(input, directive.boxCorner2.x) && ok;
  ok = readRealField(input, directive.boxCorner2.y) && ok;
  ok = readRealField(input, directive.boxCorner2.z) && ok;
  skipLine(input);
  if (!ok || count < 1 || count > kMaxPointCount) return false;
  directive.pointCount = static_cast<std::int16_t>(count);
  return true;
}

}  // namespace arcweave
