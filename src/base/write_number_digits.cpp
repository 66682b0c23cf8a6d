// writeNumber's second fast path: the 18 digits from the bits, through a
// table of powers of ten built at compile time.
#include "base/write_number_digits.h"

#include <array>
#include <bit>

namespace arcweave {

namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr std::uint64_t kTenTo17 = 100000000000000000ULL;
constexpr std::uint64_t kTenTo18 = 1000000000000000000ULL;

// 10^power as 128 bits and a scale: high * 2^64 + low = floor(10^power *
// 2^scale), with the top bit of high set.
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

// floor(e * log10(2)), the decimal exponent of 2^e, or near it: a guess,
// since the digits found are checked, so a wrong one costs speed, not
// accuracy.
constexpr int decimalExponentOfPowerOfTwo(int e) { return (e * 78913) >> 18; }

// The binary exponents this path serves: below 2^-64 the first path decides
// every value (it writes them as zero), and 2^141 is far into the exponent
// form. The table holds every power that the guesses for them reach.
constexpr int kLowestBinaryExponent = -64;
constexpr int kHighestBinaryExponent = 140;
constexpr int kLowestPower = 17 - (decimalExponentOfPowerOfTwo(kHighestBinaryExponent) + 1);
constexpr int kHighestPower = 17 - decimalExponentOfPowerOfTwo(kLowestBinaryExponent);

constexpr std::array<PowerOfTen, kHighestPower - kLowestPower + 1> kPowerTable = [] {
  std::array<PowerOfTen, kHighestPower - kLowestPower + 1> table{};
  for (int power = kLowestPower; power <= kHighestPower; ++power)
    table[static_cast<std::size_t>(power - kLowestPower)] = powerOfTenEntry(power);
  return table;
}();

}  // namespace

// The 18 digits for a guessed decimal exponent `exponent`, trying the next
// one where the guess was low; false where the product leaves them
// undecided. Exact where it decides: docs/number-format.md, "The digits path".
bool digitsFromBits(std::uint64_t significand, int e, Decimal18& number) {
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
    if (integer >= kTenTo18) continue;
    if (integer < kTenTo17) return false;
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (fraction == kHalf - 1 || fraction == kHalf) return false;
    std::uint64_t digits = integer + (fraction > kHalf ? 1 : 0);
    int decimalExponent = exponent;
    if (digits == kTenTo18) {
      digits = kTenTo17;
      ++decimalExponent;
    }
    number = {digits, decimalExponent};
    return true;
  }
  return false;
}

DigitString digitString(const Decimal18& number) {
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

}  // namespace arcweave
