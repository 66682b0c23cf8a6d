// writeNumber: every real in the scene file and on the console goes through
// here, so its digits and its rounding are those of the format, nothing else.
// A long path writes millions of numbers, so the usual ones are formatted by
// integer arithmetic on the value's bits; the C library's exact conversion
// stays for the values that arithmetic leaves undecided, and is the
// definition both fast paths are checked against.
#include "base/write_number.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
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


// ---- Integer arithmetic on the bits --------------------------------------------
//
// A finite nonzero value with its integer bit set is m * 2^(e-63), m a 64-bit
// integer. The format is defined in two roundings: the exact value to its 18
// significant digits D (to nearest, ties to even), then D half up at the last
// printed place.

__extension__ using Uint128 = unsigned __int128;

constexpr std::uint64_t kTenTo17 = 100000000000000000ULL;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

constexpr std::array<std::uint64_t, 19> kPowersOfTen = [] {
  std::array<std::uint64_t, 19> powers{};
  std::uint64_t p = 1;
  for (std::uint64_t& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}();

// The fast paths take decimals and widths up to these; their buffers are sized for them.
constexpr int kFastDecimalsLimit = 18;
constexpr int kFastWidthLimit = 64;

// Number of decimal digits of a value, 0 for 0.
int decimalDigitCount(std::uint64_t value) {
  const int guess = (std::bit_width(value) * 1233) >> 12;  // 1233 / 4096 just above log10(2)
  return guess + (value >= kPowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// First path: the count of printed units of 10^-decimals, straight from the
// value, for a printed integer part below 10^(17 - decimals).
//
// Let W = value * 10^decimals = I + F (I whole, 0 <= F < 1). When D has digits
// beyond the last printed place (k of them, k >= 1), D = I * 10^k + r with
// r = F * 10^k rounded to nearest, ties to even, and the printed count is I
// or I + 1 as r falls below 10^k / 2 or not (r = 10^k gives I + 1 too). That
// is I + 1 exactly when F * 10^k > 10^k / 2 - 1/2, i.e. F > 1/2 - 1/(2 * 10^k);
// no dyadic F equals that bound, so no tie arises here. And k = 18 - (digits
// of I): W's integer digits are the value's digits down to the last printed
// place. With I = 0 it is 18 as well: F >= 0.1 then has d0 at the first place
// not printed, and F < 0.1 stays far below the bound either way.
//
// W is m * 10^decimals * 2^-(63-e): a 128-bit product, exact, then a shift.
// Where the shift drops bits below F's 64 kept ones, F's kept bits equal to
// the bound's leave it undecided.

// floor((1/2 - 1/(2 * 10^k)) * 2^64) = 2^63 - ceil(2^63 / 10^k), for k = 1..18;
// 10^k never divides 2^63.
constexpr std::array<std::uint64_t, 19> kRoundUpBounds = [] {
  std::array<std::uint64_t, 19> bounds{};
  constexpr std::uint64_t kTwoTo63 = std::uint64_t{1} << 63;
  for (std::size_t k = 1; k < bounds.size(); ++k)
    bounds[k] = kTwoTo63 - (kTwoTo63 / kPowersOfTen[k] + 1);
  return bounds;
}();

bool unitsFromBits(std::uint64_t significand, int e, int decimals, std::uint64_t& units) {
  if (e >= 63) return false;
  const int shift = 63 - e;
  if (shift >= 192) {  // W < 2^-68
    units = 0;
    return true;
  }
  const Uint128 product =
      static_cast<Uint128>(significand) * kPowersOfTen[static_cast<std::size_t>(decimals)];
  std::uint64_t integer = 0;
  std::uint64_t fraction = 0;  // F's first 64 bits
  bool fractionExact = true;
  if (shift <= 64) {
    const Uint128 wideInteger = product >> shift;
    if (wideInteger >= kTenTo17) return false;  // also keeps it within 64 bits
    integer = static_cast<std::uint64_t>(wideInteger);
    fraction = shift == 64 ? static_cast<std::uint64_t>(product)
                           : static_cast<std::uint64_t>(product) << (64 - shift);
  } else {
    if (shift < 128) integer = static_cast<std::uint64_t>(product >> shift);
    fraction = static_cast<std::uint64_t>(product >> (shift - 64));
    fractionExact = (product & ((Uint128{1} << (shift - 64)) - 1)) == 0;
    if (integer >= kTenTo17) return false;
  }
  // Every bound lies from 0.45 to 0.5, so most fractions need no digit count.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (fraction >= kHalf || fraction < kRoundUpBounds[1]) {
    units = integer + (fraction >= kHalf ? 1 : 0);
    return true;
  }
  const int digits = decimalDigitCount(integer);  // at most 17
  const std::uint64_t bound = kRoundUpBounds[static_cast<std::size_t>(kSignificantDigits - digits)];
  if (fraction == bound && !fractionExact) return false;
  units = integer + (fraction > bound ? 1 : 0);
  return true;
}

// Second path: D itself, for the larger magnitudes and the exponent form.
//
// 10^power as a 128-bit significand and a scale: significand =
// floor(10^power * 2^scale), with the top bit of the significand set.
struct PowerOfTen {
  std::uint64_t high;
  std::uint64_t low;
  int scale;
};

// A natural number of up to 384 bits, for building the table below at
// compile time; 32-bit limbs, least significant first.
struct WideNumber {
  std::uint32_t limb[12] = {};
};

constexpr void multiplyByTen(WideNumber& number) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number.limb) {
    const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
}

constexpr void divideByTen(WideNumber& number) {
  std::uint64_t remainder = 0;
  for (int i = 11; i >= 0; --i) {
    const std::uint64_t current = (remainder << 32) | number.limb[i];
    number.limb[i] = static_cast<std::uint32_t>(current / 10);
    remainder = current % 10;
  }
}

constexpr int bitLength(const WideNumber& number) {
  for (int i = 11; i >= 0; --i)
    if (number.limb[i] != 0) return i * 32 + std::bit_width(number.limb[i]);
  return 0;
}

constexpr unsigned bitAt(const WideNumber& number, int index) {
  if (index < 0) return 0;
  return (number.limb[index / 32] >> (index % 32)) & 1u;
}

constexpr int kLowestPower = -26;
constexpr int kHighestPower = 66;
// Binary exponents the second path takes: about 10^-48 to 10^42, so that the
// decimal exponents E they reach keep 17 - E and 16 - E inside the table.
constexpr int kLowestBinaryExponent = -160;
constexpr int kHighestBinaryExponent = 140;

constexpr PowerOfTen powerOfTenEntry(int power) {
  WideNumber number;
  int extraScale = 0;
  if (power >= 0) {
    number.limb[0] = 1;
    for (int i = 0; i < power; ++i) multiplyByTen(number);
  } else {
    // floor(2^383 / 10^-power): successive floors of divisions by ten give
    // the floor of the whole quotient.
    number.limb[11] = 0x80000000u;
    for (int i = 0; i < -power; ++i) divideByTen(number);
    extraScale = 383;
  }
  const int length = bitLength(number);
  Uint128 significand = 0;
  for (int bit = length - 1; bit >= length - 128; --bit)
    significand = (significand << 1) | bitAt(number, bit);
  return {static_cast<std::uint64_t>(significand >> 64), static_cast<std::uint64_t>(significand),
          128 - length + extraScale};
}

constexpr std::array<PowerOfTen, kHighestPower - kLowestPower + 1> kPowerTable = [] {
  std::array<PowerOfTen, kHighestPower - kLowestPower + 1> table{};
  for (int power = kLowestPower; power <= kHighestPower; ++power)
    table[static_cast<std::size_t>(power - kLowestPower)] = powerOfTenEntry(power);
  return table;
}();

// floor(e * log10(2)), the decimal exponent of 2^e: only a first guess, as
// the digits found are checked, so a wrong guess costs speed, not accuracy.
constexpr int decimalExponentOfPowerOfTwo(int e) { return (e * 78913) >> 18; }

struct Decimal18 {
  std::uint64_t digits;  // from 10^17 to 10^18 - 1: d0..d17
  int exponent;
};

// The 18 digits, correctly rounded with ties to even, or false where the
// arithmetic cannot decide.
//
// For a decimal exponent E, V = m * 2^(e-63) * 10^(17-E) has its integer part
// in [10^17, 10^18), and D is V rounded to an integer. With P =
// floor(10^(17-E) * 2^s) from the table, m * P * 2^-t (t = s - e + 63) is at
// most V and short of it by m * (10^(17-E) * 2^s - P) * 2^-t < 2^(64-t). Of
// the 192-bit product m * P the integer part and 64 fraction bits are kept;
// the dropped bits are worth less than one unit of the fraction. With t >=
// 129 the whole shortfall is below 1.5 units of 2^-64. So where the kept
// fraction is 2^63 - 2 or less, V's fraction is below a half; where it is
// above 2^63, V's is above a half (and if V has in truth reached the next
// integer, that integer is the nearest anyway). The kept fractions 2^63 - 1
// and 2^63 hold the exact ties and the values too near one: undecided.
bool digitsFromBits(std::uint64_t significand, int e, Decimal18& result) {
  if (e < kLowestBinaryExponent || e > kHighestBinaryExponent) return false;
  const int firstGuess = decimalExponentOfPowerOfTwo(e);
  for (int exponent = firstGuess; exponent <= firstGuess + 1; ++exponent) {
    const int power = 17 - exponent;
    if (power < kLowestPower || power > kHighestPower) return false;
    const PowerOfTen& p = kPowerTable[static_cast<std::size_t>(power - kLowestPower)];
    const int shift = p.scale - (e - 63) - 128;
    if (shift < 1 || shift > 63) return false;
    const Uint128 lowProduct = static_cast<Uint128>(significand) * p.low;
    const Uint128 highProduct = static_cast<Uint128>(significand) * p.high;
    const Uint128 middle = (lowProduct >> 64) + static_cast<std::uint64_t>(highProduct);
    const std::uint64_t word1 = static_cast<std::uint64_t>(middle);
    const std::uint64_t word2 =
        static_cast<std::uint64_t>(highProduct >> 64) + static_cast<std::uint64_t>(middle >> 64);
    const std::uint64_t integer = word2 >> shift;
    const std::uint64_t fraction = (word2 << (64 - shift)) | (word1 >> shift);
    if (integer >= kTenTo18) continue;  // the magnitude is 10^(exponent + 1) or more
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (fraction == kHalf - 1 || fraction == kHalf) return false;
    std::uint64_t digits = integer + (fraction > kHalf ? 1 : 0);
    int decimalExponent = exponent;
    if (digits == kTenTo18) {  // rounded up to the next power of ten
      digits = kTenTo17;
      ++decimalExponent;
    }
    if (digits < kTenTo17) return false;  // the guess was too high
    result = {digits, decimalExponent};
    return true;
  }
  return false;
}

DigitString toDigitString(const Decimal18& number) {
  DigitString result;
  std::uint64_t rest = number.digits;
  for (int i = kSignificantDigits - 1; i >= 0; --i) {
    result.digits[i] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  result.length = kSignificantDigits;
  result.exponent = number.exponent;
  return result;
}

// Division of numbers below 2^60 by 10^k, k from 1 to 18, by a multiplication:
// with l = ceil(log2 10^k) and M = floor(2^(60+l) / 10^k) + 1, which is below
// 2^61, floor(X * M / 2^(60+l)) = floor(X / 10^k) for every X below 2^60,
// because M * 10^k - 2^(60+l) lies in (0, 10^k], within 2^l (the round-up
// method of Granlund and Montgomery).
struct Reciprocal {
  std::uint64_t multiplier;
  int shift;
};

constexpr std::array<Reciprocal, 19> kReciprocals = [] {
  std::array<Reciprocal, 19> table{};
  for (std::size_t k = 1; k < table.size(); ++k) {
    const std::uint64_t divisor = kPowersOfTen[k];
    const int l = std::bit_width(divisor - 1);
    const Uint128 multiplier = (Uint128{1} << (60 + l)) / divisor + 1;
    table[k] = {static_cast<std::uint64_t>(multiplier), 60 + l};
  }
  return table;
}();

std::uint64_t divideByPowerOfTen(std::uint64_t value, std::size_t k) {
  const Reciprocal& r = kReciprocals[k];
  return static_cast<std::uint64_t>((static_cast<Uint128>(value) * r.multiplier) >> r.shift);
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

// The fixed form of `units` units of 10^-decimals (at most 10^18): the point
// before the last `decimals` digits, a zero before it where the integer part
// has none. Written backwards into a buffer already blank, so that the
// field's padding costs nothing. The two forms the program uses get their
// own copies, whose divisions by constants the compiler turns into products.
template <int kDecimals>
void writeUnitsIn(TextSink& sink, bool negative, std::uint64_t units, int width, int decimals) {
  char text[kFastWidthLimit + 48];  // sign, 19 integer digits, point, 18 decimals
  std::memset(text, ' ', sizeof text);
  char* const end = text + sizeof text;
  char* first = end;
  const int places = kDecimals >= 0 ? kDecimals : decimals;
  std::uint64_t integerPart = units;
  if (places > 0) {
    const auto d = static_cast<std::size_t>(places);
    integerPart = kDecimals >= 0 ? units / kPowersOfTen[d] : divideByPowerOfTen(units, d);
    std::uint64_t fractionPart = units - integerPart * kPowersOfTen[d];
    for (int i = 0; i < places / 2; ++i) {
      first -= 2;
      std::memcpy(first, kDigitPairs + 2 * (fractionPart % 100), 2);
      fractionPart /= 100;
    }
    if (places % 2 != 0) *--first = static_cast<char>('0' + fractionPart);
    *--first = '.';
  }
  first = digitsBefore(first, integerPart);
  if (negative) *--first = '-';
  if (end - first < width) first = end - width;
  writeText(sink, std::string_view(first, static_cast<std::size_t>(end - first)));
}

void writeUnits(TextSink& sink, bool negative, std::uint64_t units, int width, int decimals) {
  if (decimals == 6) return writeUnitsIn<6>(sink, negative, units, width, decimals);
  if (decimals == 3) return writeUnitsIn<3>(sink, negative, units, width, decimals);
  writeUnitsIn<-1>(sink, negative, units, width, decimals);
}

// The fixed form from D, for numbers too long for the first path. The
// printed value is a whole number of units of 10^-decimals: D rounded half up
// at the last printed place where that place lies among the 18 digits (a
// carry out of d0 simply gives the next power of ten in units), else D
// followed by zeros.
void writeFixedFromDigits(TextSink& sink, bool negative, const Decimal18& number, int width,
                          int decimals) {
  const int n = decimals + number.exponent + 1;
  if (n < 0) return writeUnits(sink, negative, 0, width, decimals);
  if (n <= kSignificantDigits) {
    const auto k = static_cast<std::size_t>(kSignificantDigits - n);
    std::uint64_t units = number.digits;
    if (k > 0) {
      units = divideByPowerOfTen(number.digits, k);
      if (number.digits - units * kPowersOfTen[k] >= kPowersOfTen[k] / 2) ++units;
    }
    return writeUnits(sink, negative, units, width, decimals);
  }
  // D and then n - 18 zeros, at most 18 + 17 + kFastDecimalsLimit + 1 digits.
  char digitText[80];
  char* const digitEnd = digitText + sizeof digitText;
  char* first = digitEnd - (n - kSignificantDigits);
  std::memset(first, '0', static_cast<std::size_t>(n - kSignificantDigits));
  first = digitsBefore(first, number.digits);
  const auto integerLength = static_cast<std::size_t>(digitEnd - first - decimals);
  char text[96];
  char* out = text;
  if (negative) *out++ = '-';
  std::memcpy(out, first, integerLength);
  out += integerLength;
  if (decimals > 0) {
    *out++ = '.';
    std::memcpy(out, first + integerLength, static_cast<std::size_t>(decimals));
    out += decimals;
  }
  writeField(sink, std::string_view(text, static_cast<std::size_t>(out - text)), width);
}

// The C library's exact conversion, for every value the fast paths leave.
// Kept out of line so that writeNumber reads the value's bits where the
// caller put them rather than through an x87 copy.
[[gnu::noinline]] void writeNumberExactly(TextSink& sink, long double value, int width, int decimals) {
  if (!std::isfinite(value)) sink.nonFiniteWritten = true;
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

}  // namespace

void writeNumber(TextSink& sink, long double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  static_assert(std::numeric_limits<long double>::digits == 64,
                "the x87 extended format is assumed");
  // Sign, biased exponent and the 64-bit significand with its explicit integer bit.
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, sizeof signAndExponent);
  const int biasedExponent = signAndExponent & 0x7fff;
  const bool negative = (signAndExponent >> 15) != 0;
  if (decimals <= kFastDecimalsLimit && width <= kFastWidthLimit) {
    if (biasedExponent == 0 && significand == 0) return writeUnits(sink, negative, 0, width, decimals);
    // Zero, subnormals, unnormals, infinities and NaNs all lack one of these.
    if (biasedExponent != 0x7fff && (significand >> 63) != 0) {
      const int e = biasedExponent - 16383;
      std::uint64_t units = 0;
      if (unitsFromBits(significand, e, decimals, units))
        return writeUnits(sink, negative, units, width, decimals);
      Decimal18 number{0, 0};
      if (digitsFromBits(significand, e, number)) {
        if (number.exponent < kExponentFormFrom)
          return writeFixedFromDigits(sink, negative, number, width, decimals);
        char text[32];
        const char* end = exponentText(text, negative, toDigitString(number));
        return writeField(sink, std::string_view(text, static_cast<std::size_t>(end - text)),
                          width);
      }
    }
  }
  writeNumberExactly(sink, value, width, decimals);
}
