// writeNumber: every real in the scene file and on the console goes through
// here. A long path writes millions of numbers, so the usual ones are decided
// by integer arithmetic on the value's bits. The first path, here, finds the
// count of printed units straight from them; the second
// (write_number_digits) finds the 18 digits of the larger magnitudes, rounded
// here where the last printed place lies among them. What both leave goes to
// the defining conversion (write_number_exact), the one they are checked
// against.
#include "base/write_number.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "base/write_number_digits.h"
#include "base/write_number_exact.h"

namespace arcweave {

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr std::array<std::uint64_t, 19> kPowersOfTen = [] {
  std::array<std::uint64_t, 19> powers{};
  std::uint64_t p = 1;
  for (std::uint64_t& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The first path takes counts of whole units below this.
constexpr std::uint64_t kTenTo17 = kPowersOfTen[17];

// Number of decimal digits of a value, 0 for 0.
int decimalDigitCount(std::uint64_t value) {
  const int guess = (std::bit_width(value) * 1233) >> 12;  // 1233 / 4096 just above log10(2)
  return guess + (value >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// kRoundUpBounds[k] = floor((1/2 - 1/(2 * 10^k)) * 2^64) = 2^63 - ceil(2^63 /
// 10^k), for k = 1..18; 10^k never divides 2^63.
constexpr std::array<std::uint64_t, 19> kRoundUpBounds = [] {
  std::array<std::uint64_t, 19> bounds{};
  constexpr std::uint64_t kTwoTo63 = std::uint64_t{1} << 63;
  for (std::size_t k = 1; k < bounds.size(); ++k)
    bounds[k] = kTwoTo63 - (kTwoTo63 / kPowersOfTen[k] + 1);
  return bounds;
}();

// The first path: `units`, the count of printed units of 10^-decimals, for
// the magnitude significand * 2^(e - 63); false where it has 10^17 whole
// units or more, or where the arithmetic cannot decide. Exact where it
// decides: docs/number-format.md, "The first path".
bool unitsFromBits(std::uint64_t significand, int e, int decimals, std::uint64_t& units) {
  if (e >= 63) return false;  // shift would be 0 or less
  const int shift = 63 - e;
  if (shift >= 128) {  // product / 2^shift < 2^(64 + 20) / 2^128: f < 0.1, no units
    units = 0;
    return true;
  }
  const Uint128 product =
      static_cast<Uint128>(significand) * kPowersOfTen[static_cast<std::size_t>(decimals)];
  std::uint64_t integer = 0;
  std::uint64_t fraction = 0;
  bool fractionExact = true;
  if (shift <= 64) {
    const Uint128 wideInteger = product >> shift;
    if (wideInteger >= kTenTo17) return false;  // also keeps it within 64 bits
    integer = static_cast<std::uint64_t>(wideInteger);
    fraction = shift == 64 ? static_cast<std::uint64_t>(product)
                           : static_cast<std::uint64_t>(product) << (64 - shift);
  } else {
    integer = static_cast<std::uint64_t>(product >> shift);  // below 2^(64 + 20 - 65)
    fraction = static_cast<std::uint64_t>(product >> (shift - 64));
    fractionExact = (product & ((Uint128{1} << (shift - 64)) - 1)) == 0;
  }
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (fraction >= kHalf || fraction < kRoundUpBounds[1]) {
    units = integer + (fraction >= kHalf ? 1 : 0);
    return true;
  }
  const int digits = decimalDigitCount(integer);
  assert(digits <= 17 && "integer lies below 10^17");
  const std::uint64_t bound = kRoundUpBounds[static_cast<std::size_t>(kSignificantDigits - digits)];
  if (fraction == bound && !fractionExact) return false;
  units = integer + (fraction > bound ? 1 : 0);
  return true;
}

// The second path's digits rounded half up at the last printed place, as
// `units`; false where they end above that place (the printed value is then
// the digits followed by zeros, too long for one integer).
bool unitsFromDigits(const Decimal18& number, int decimals, std::uint64_t& units) {
  // The digits reach k places below the last printed one.
  const int k = kSignificantDigits - 1 - number.exponent - decimals;
  if (k < 0) return false;
  if (k == 0) {
    units = number.digits;
  } else if (k > kSignificantDigits) {
    units = 0;  // the digits stay below a tenth of a unit
  } else {
    const std::uint64_t unit = kPowersOfTen[static_cast<std::size_t>(k)];
    units = number.digits / unit + (number.digits % unit >= unit / 2 ? 1 : 0);
  }
  return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of `value` so that they end just before `end`;
// returns where they begin.
char* digitsBefore(char* end, std::uint64_t value) {
  while (value >= 100) {
    const std::uint64_t pair = value % 100;
    value /= 100;
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * pair, 2);
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// The text of `units` units of 10^-kDecimals (below 10^18): the point before
// the last kDecimals digits, a zero before it where the integer part has
// none. Written backwards into a buffer already blank, so that the field's
// padding costs nothing.
template <int kWidth, int kDecimals>
void writeUnits(TextSink& sink, bool negative, std::uint64_t units) {
  static_assert(kDecimals > 0 && kDecimals <= kMostDecimals);
  // Sign, at most 18 - kDecimals integer digits, point, decimals.
  assert(units < kPowersOfTen[18] && "the text of units fits its buffer");
  char text[kWidth > 20 ? kWidth : 20];
  std::memset(text, ' ', sizeof text);
  char* const end = text + sizeof text;
  char* first = end;
  const std::uint64_t integerPart = units / kPowersOfTen[kDecimals];
  std::uint64_t fractionPart = units - integerPart * kPowersOfTen[kDecimals];
  for (int i = 0; i < kDecimals / 2; ++i) {
    first -= 2;
    std::memcpy(first, kDigitPairs + 2 * (fractionPart % 100), 2);
    fractionPart /= 100;
  }
  if (kDecimals % 2 != 0) *--first = static_cast<char>('0' + fractionPart);
  *--first = '.';
  first = digitsBefore(first, integerPart);
  if (negative) *--first = '-';
  if (end - first < kWidth) first = end - kWidth;
  writeText(sink, std::string_view(first, static_cast<std::size_t>(end - first)));
}

template <int kWidth, int kDecimals>
void writeInForm(TextSink& sink, long double value) {
  static_assert(std::numeric_limits<long double>::digits == 64,
                "the x87 extended format is assumed");
  // Sign, biased exponent and the 64-bit significand with its explicit integer bit.
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  const int biasedExponent = signAndExponent & 0x7fff;
  const bool negative = (signAndExponent >> 15) != 0;
  if (biasedExponent == 0 && significand == 0)
    return writeUnits<kWidth, kDecimals>(sink, negative, 0);
  // Zero, subnormals, unnormals, infinities and NaNs all lack one of these.
  if (biasedExponent != 0x7fff && (significand >> 63) != 0) {
    const int e = biasedExponent - 16383;
    std::uint64_t units = 0;
    if (unitsFromBits(significand, e, kDecimals, units))
      return writeUnits<kWidth, kDecimals>(sink, negative, units);
    Decimal18 number;
    if (digitsFromBits(significand, e, number)) {
      if (unitsFromDigits(number, kDecimals, units))
        return writeUnits<kWidth, kDecimals>(sink, negative, units);
      return writeDigitString(sink, negative, digitString(number), kWidth, kDecimals);
    }
  }
  writeNumberExactly(sink, value, kWidth, kDecimals);
}

}  // namespace

void writeNumber(TextSink& sink, long double value, int width, int decimals) {
  if (width == 6 && decimals == 3) return writeInForm<6, 3>(sink, value);
  assert(width == 12 && decimals == 6 && "writeNumber has only the forms 12/6 and 6/3");
  writeInForm<12, 6>(sink, value);
}

namespace {

// The sign and, where the first path decides it, the count of millionths
// the coordinate form prints for `value`.
struct Millionths {
  bool negative = false;
  bool decided = false;
  std::uint64_t units = 0;
};

Millionths millionthsOf(long double value) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  const int biasedExponent = signAndExponent & 0x7fff;
  Millionths m;
  m.negative = (signAndExponent >> 15) != 0;
  if (biasedExponent == 0 && significand == 0) {
    m.decided = true;
    return m;
  }
  m.decided = biasedExponent != 0x7fff && (significand >> 63) != 0 &&
              unitsFromBits(significand, biasedExponent - 16383, 6, m.units);
  return m;
}

// The text is a whole number of millionths below 10^17, which a long double
// holds exactly, so one division rounds it.
long double valueOf(const Millionths& m) {
  const long double magnitude = static_cast<long double>(m.units) / 1e6L;
  return m.negative ? -magnitude : magnitude;
}

}  // namespace

long double valueAsWritten(long double value) {
  const Millionths m = millionthsOf(value);
  if (m.decided) return valueOf(m);
  TextSink text = memorySink("number");
  writeInForm<12, 6>(text, value);
  const std::string written(sinkText(text));
  return std::strtold(written.c_str(), nullptr);
}

double doubleAsWritten(long double value) {
  const Millionths m = millionthsOf(value);
  // A count below 2^53 is exact in a double, so one division rounds it once.
  constexpr std::uint64_t kExactInADouble = std::uint64_t{1} << 53;
  if (m.decided && m.units < kExactInADouble) {
    const double magnitude = static_cast<double>(m.units) / 1e6;
    return m.negative ? -magnitude : magnitude;
  }
  TextSink text = memorySink("number");
  writeInForm<12, 6>(text, value);
  const std::string written(sinkText(text));
  return std::strtod(written.c_str(), nullptr);
}

long double writeNumberAsRead(TextSink& sink, long double value) {
  const Millionths m = millionthsOf(value);
  if (m.decided) {
    writeUnits<12, 6>(sink, m.negative, m.units);
    return valueOf(m);
  }
  const std::size_t start = textMark(sink);
  writeInForm<12, 6>(sink, value);
  const std::string written(textSince(sink, start));
  return std::strtold(written.c_str(), nullptr);
}

std::string quotedNumber(long double value) {
  TextSink text = memorySink("number");
  writeNumber(text, value, 12, 6);
  const std::string_view written = sinkText(text);
  return std::string(written.substr(written.find_first_not_of(' ')));
}

}  // namespace arcweave
