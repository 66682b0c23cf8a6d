// The defining conversion of the number format. It is plain rather than fast:
// every step is one rule of the format, and the fast paths are checked
// against it.
#include "base/write_number_exact.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace arcweave {

namespace {

// Fixed form is used below this decimal exponent, the exponent form from it on.
constexpr int kExponentFormFrom = 36;

// The longest fixed text: sign, the integer digits below 10^36, point, decimals.
constexpr std::size_t kLongestFixedText = 1 + kExponentFormFrom + 1 + kMostDecimals;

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
  *out++ = '.';
  for (int p = -1; p >= -decimals; --p) *out++ = digitAt(p);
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

// Pad and text go out in a single append; the field never cuts the text.
void writeField(TextSink& sink, std::string_view text, int width) {
  const std::size_t length = text.size();
  const std::size_t pad =
      width > static_cast<int>(length) ? static_cast<std::size_t>(width) - length : 0;
  char line[kLongestFixedText];
  assert(pad + length <= sizeof line);
  std::memset(line, ' ', pad);
  std::memcpy(line + pad, text.data(), length);
  writeText(sink, std::string_view(line, pad + length));
}

}  // namespace

void writeDigitString(TextSink& sink, bool negative, DigitString number, int width, int decimals) {
  assert(decimals > 0 && decimals <= kMostDecimals);
  char text[kLongestFixedText];
  const char* end = nullptr;
  if (number.exponent >= kExponentFormFrom) {
    end = exponentText(text, negative, number);
  } else {
    // The rounding carries only where the last printed place lies among the
    // 18 digits, so the integer part stays far below 10^36.
    roundAtLastPlace(number, decimals);
    end = fixedText(text, negative, number, decimals);
  }
  writeField(sink, std::string_view(text, static_cast<std::size_t>(end - text)), width);
}

// Kept out of line, link-time optimisation or not, so that writeNumber reads
// the value's bits where the caller put them rather than through an x87 copy.
[[gnu::noinline]] void writeNumberExactly(TextSink& sink, long double value, int width,
                                          int decimals) {
  if (std::isnan(value)) return writeField(sink, "NAN", width);
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return writeField(sink, negative ? "-INF" : "INF", width);
  writeDigitString(sink, negative, significantDigits(negative ? -value : value), width, decimals);
}

}  // namespace arcweave
