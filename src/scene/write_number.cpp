// writeNumber: every real in the scene file and on the console goes through
// here, so its digits and its rounding are those of the format, nothing else.
#include "scene/write_number.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 18;
// Fixed form is used below this decimal exponent, the exponent form from it on.
constexpr int kExponentFormFrom = 36;

// The magnitude as 18 significant digits d0..d17 times 10^exponent; length 0 for zero.
struct DigitString {
  char digits[kSignificantDigits];
  int length = 0;
  int exponent = 0;
};

// The leading 18 digits, correctly rounded (ties to even) from the exact
// binary value; the C library's exponent conversion gives exactly that.
DigitString significantDigits(long double magnitude) {
  DigitString result;
  if (magnitude == 0) return result;
  char text[48];
  std::snprintf(text, sizeof text, "%.17Le", magnitude);
  // text is "d.ddddddddddddddddde+X" or "...e-X".
  result.digits[0] = text[0];
  for (int i = 1; i < kSignificantDigits; ++i) result.digits[i] = text[i + 1];
  const char* exponentText = text + kSignificantDigits + 2;
  const bool negative = exponentText[0] == '-';
  int exponent = 0;
  for (const char* p = exponentText + 1; *p != '\0'; ++p) exponent = exponent * 10 + (*p - '0');
  result.length = kSignificantDigits;
  result.exponent = negative ? -exponent : exponent;
  return result;
}

// Half-up rounding of the digit string at the last printed place, which is
// digit n = decimals + exponent + 1 of the string.
void roundAtLastPlace(DigitString& number, int decimals) {
  if (number.length == 0) return;
  const int n = decimals + number.exponent + 1;
  if (n < 0) {
    number.length = 0;
    return;
  }
  if (n >= number.length) return;
  const bool up = number.digits[n] >= '5';
  number.length = n;
  if (!up) return;
  int i = n - 1;
  while (i >= 0 && number.digits[i] == '9') {
    number.digits[i] = '0';
    --i;
  }
  if (i >= 0) {
    ++number.digits[i];
    return;
  }
  // The carry ran out of d0 (or, with n = 0, the added one stands alone):
  // the kept digits were all nines, so the value is the next power of ten.
  number.digits[0] = '1';
  number.length = 1;
  ++number.exponent;
}

// Appends the text into `out` and returns its new end; `out` must have room.
char* fixedText(char* out, bool negative, const DigitString& number, int decimals) {
  if (negative) *out++ = '-';
  // The digit for the power of ten p is digit (exponent - p) of the string.
  auto digitAt = [&number](int p) {
    const int index = number.exponent - p;
    return index >= 0 && index < number.length ? number.digits[index] : '0';
  };
  if (number.exponent < 0) {
    *out++ = '0';
  } else {
    for (int p = number.exponent; p >= 0; --p) *out++ = digitAt(p);
  }
  if (decimals > 0) {
    *out++ = '.';
    for (int p = -1; p >= -decimals; --p) *out++ = digitAt(p);
  }
  return out;
}

char* exponentText(char* out, bool negative, const DigitString& number) {
  *out++ = negative ? '-' : ' ';
  *out++ = number.digits[0];
  *out++ = '.';
  for (int i = 1; i < kSignificantDigits; ++i) *out++ = number.digits[i];
  *out++ = 'E';
  int exponent = number.exponent;
  *out++ = exponent < 0 ? '-' : '+';
  if (exponent < 0) exponent = -exponent;
  out[3] = static_cast<char>('0' + exponent % 10);
  out[2] = static_cast<char>('0' + exponent / 10 % 10);
  out[1] = static_cast<char>('0' + exponent / 100 % 10);
  out[0] = static_cast<char>('0' + exponent / 1000 % 10);
  return out + 4;
}

void writeField(TextSink& sink, std::string_view text, int width) {
  const std::size_t length = text.size();
  const std::size_t pad =
      width > static_cast<int>(length) ? static_cast<std::size_t>(width) - length : 0;
  char line[192];
  if (pad + length <= sizeof line) {
    // The usual case: pad and text go out in a single append.
    for (std::size_t i = 0; i < pad; ++i) line[i] = ' ';
    for (std::size_t i = 0; i < length; ++i) line[pad + i] = text[i];
    writeText(sink, std::string_view(line, pad + length));
    return;
  }
  for (std::size_t i = 0; i < pad; ++i) writeChar(sink, ' ');
  writeText(sink, text);
}

}  // namespace

void writeNumber(TextSink& sink, long double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (std::isnan(value)) return writeField(sink, "NAN", width);
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return writeField(sink, negative ? "-INF" : "INF", width);
  DigitString number = significantDigits(negative ? -value : value);
  if (number.exponent >= kExponentFormFrom) {
    char text[32];
    const char* end = exponentText(text, negative, number);
    return writeField(sink, std::string_view(text, static_cast<std::size_t>(end - text)), width);
  }
  roundAtLastPlace(number, decimals);
  // Sign, at most 37 integer digits (the rounding may reach 10^36), point, decimals.
  const std::size_t needed = 1 + 37 + 1 + static_cast<std::size_t>(decimals);
  char small[128];
  std::string large;
  char* text = small;
  if (needed > sizeof small) {
    large.resize(needed);
    text = large.data();
  }
  const char* end = fixedText(text, negative, number, decimals);
  writeField(sink, std::string_view(text, static_cast<std::size_t>(end - text)), width);
}
