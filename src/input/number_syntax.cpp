// The number syntax of the control-point file. Reals are built digit by digit
// and scaled by a short table of powers of ten, so the exact value of every
// coordinate is fixed by these steps, not by the C library's conversion.
#include "input/number_syntax.h"

#include <array>
#include <cmath>

namespace arcweave {

namespace {

constexpr std::int32_t kExponentLimit = 4998;
constexpr int kBigScaleExponent = 4096;
constexpr long double kBigScale = 1e4096L;

constexpr std::array<long double, 8> kSmallPowers = {1e0L, 1e1L, 1e2L, 1e3L,
                                                     1e4L, 1e5L, 1e6L, 1e7L};
// 10^(8 * 2^j); the literals are the nearest extended values, which is what
// the results are defined with.
constexpr std::array<long double, 10> kBinaryPowers = {1e8L,   1e16L,  1e32L,   1e64L,   1e128L,
                                                       1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L};

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// 10^n for n >= 0. Beyond the table's reach the power overflows, which
// makes the number unreadable like any other overflow.
long double powerOfTen(long long n) {
  long double p = kSmallPowers[static_cast<std::size_t>(n % 8)];
  long long bits = n / 8;
  for (std::size_t j = 0; bits != 0; ++j, bits >>= 1) {
    if ((bits & 1) == 0) continue;
    if (j >= kBinaryPowers.size()) return HUGE_VALL;
    p *= kBinaryPowers[j];
  }
  return p;
}

// The end of the integer that starts at `from`: a sign, then "$" and hex
// digits or decimal digits. Whether it really is an integer is left to
// parseInteger.
std::size_t integerEnd(std::string_view text, std::size_t from) {
  std::size_t i = from;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '$') {
    ++i;
    while (i < text.size() && hexDigitValue(text[i]) >= 0) ++i;
  } else {
    while (i < text.size() && isDecimalDigit(text[i])) ++i;
  }
  return i;
}

}  // namespace

bool parseReal(std::string_view text, long double& value) {
  value = 0;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;

  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }

  const std::size_t bodyStart = i;
  long double mantissa = 0;
  for (; i < text.size() && isDecimalDigit(text[i]); ++i)
    mantissa = mantissa * 10 + (text[i] - '0');
  long long fractionDigits = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && isDecimalDigit(text[i]); ++i, ++fractionDigits)
      mantissa = mantissa * 10 + (text[i] - '0');
  }
  if (i == bodyStart) return false;

  std::int32_t exponent = 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    const std::size_t end = integerEnd(text, i);
    if (!parseInteger(text.substr(i, end - i), exponent)) return false;
    if (exponent < -kExponentLimit || exponent > kExponentLimit) return false;
    i = end;
  }
  if (i != text.size()) return false;

  long long e = exponent - fractionDigits;
  long double result = mantissa;
  if (e > kBigScaleExponent) {
    result *= kBigScale;
    e -= kBigScaleExponent;
  } else if (e < -kBigScaleExponent) {
    result /= kBigScale;
    e += kBigScaleExponent;
  }
  const long double p = powerOfTen(e < 0 ? -e : e);
  if (e >= 0)
    result *= p;
  else
    result /= p;
  if (negative) result = -result;

  // An overflow anywhere leaves an infinity behind it (or a NaN once two of
  // them meet); a power that overflowed alone would only turn into a zero.
  if (!std::isfinite(mantissa) || !std::isfinite(p) || !std::isfinite(result)) return false;
  value = result;
  return true;
}

bool parseInteger(std::string_view text, std::int32_t& value) {
  value = 0;
  std::size_t i = 0;
  if (i == text.size()) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return false;

  std::uint32_t body = 0;
  const std::size_t digitsStart = text[i] == '$' ? i + 1 : i;
  if (text[i] == '$') {
    for (i = digitsStart; i < text.size(); ++i) {
      const int digit = hexDigitValue(text[i]);
      if (digit < 0) break;
      if ((body >> 28) != 0) return false;
      body = body * 16 + static_cast<std::uint32_t>(digit);
    }
  } else {
    constexpr std::uint32_t kDecimalLimit = 2147483647;
    for (; i < text.size() && isDecimalDigit(text[i]); ++i) {
      const auto digit = static_cast<std::uint32_t>(text[i] - '0');
      if (body > (kDecimalLimit - digit) / 10) return false;
      body = body * 10 + digit;
    }
  }
  if (i == digitsStart || i != text.size()) return false;

  if (negative) body = 0u - body;
  value = static_cast<std::int32_t>(body);
  return true;
}

}  // namespace arcweave
