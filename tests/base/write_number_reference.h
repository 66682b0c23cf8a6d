// The slow reference for writeNumber: it expands the exact binary value in
// decimal with big integers, rounds that to 18 digits itself and lays the text
// out place by place, sharing nothing with the program. Also the seeded value
// classes that stress the format. Used by the tests and the benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace arcweave {

namespace write_number_reference {

// ---- Exact decimal expansion ----------------------------------------------

// A natural number in base 10^9, least significant limb first.
using BigNumber = std::vector<std::uint32_t>;
constexpr std::uint64_t kLimbBase = 1000000000;

inline void multiplySmall(BigNumber& number, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : number) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry > 0) {
    number.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

inline BigNumber fromInteger(std::uint64_t value) {
  BigNumber number;
  do {
    number.push_back(static_cast<std::uint32_t>(value % kLimbBase));
    value /= kLimbBase;
  } while (value > 0);
  return number;
}

inline BigNumber multiply(const BigNumber& a, const BigNumber& b) {
  std::vector<std::uint64_t> sum(a.size() + b.size() + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::uint64_t cell = sum[i + j] + std::uint64_t{a[i]} * b[j] + carry;
      sum[i + j] = cell % kLimbBase;
      carry = cell / kLimbBase;
    }
    for (std::size_t k = i + b.size(); carry > 0; ++k) {
      const std::uint64_t cell = sum[k] + carry;
      sum[k] = cell % kLimbBase;
      carry = cell / kLimbBase;
    }
  }
  while (sum.size() > 1 && sum.back() == 0) sum.pop_back();
  return BigNumber(sum.begin(), sum.end());
}

inline std::string decimalText(const BigNumber& number) {
  std::string text = std::to_string(number.back());
  for (std::size_t i = number.size() - 1; i-- > 0;) {
    char limb[9];
    std::uint32_t rest = number[i];
    for (int d = 8; d >= 0; --d) {
      limb[d] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    text.append(limb, 9);
  }
  return text;
}

// 5^k, kept because the same few exponents come back again and again.
inline const BigNumber& powerOfFive(int k) {
  thread_local std::map<int, BigNumber> cache;
  auto found = cache.find(k);
  if (found != cache.end()) return found->second;
  BigNumber power = fromInteger(1);
  for (int i = 0; i < k; ++i) multiplySmall(power, 5);
  return cache.emplace(k, std::move(power)).first->second;
}

// A positive finite value as all its decimal digits and the number of them
// that stand after the point: value = digits * 10^-fractionDigits exactly.
struct ExactDecimal {
  std::string digits;
  int fractionDigits = 0;
};

inline ExactDecimal exactDecimal(long double value) {
  int binaryExponent = 0;
  const long double fraction = std::frexp(value, &binaryExponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int twoPower = binaryExponent - 64;
  BigNumber number = fromInteger(significand);
  ExactDecimal result;
  if (twoPower >= 0) {
    for (int i = 0; i < twoPower; ++i) multiplySmall(number, 2);
  } else {
    // m * 2^-k = m * 5^k / 10^k.
    number = multiply(number, powerOfFive(-twoPower));
    result.fractionDigits = -twoPower;
  }
  result.digits = decimalText(number);
  return result;
}

// ---- Reference format -----------------------------------------------------

// The value's leading 18 digits, rounded to nearest with ties to even, and
// the power of ten of the first one.
struct Rounded18 {
  std::string digits;  // exactly 18 characters
  int exponent = 0;
};

inline Rounded18 roundTo18(const ExactDecimal& exact) {
  Rounded18 result;
  const std::string& all = exact.digits;
  result.exponent = static_cast<int>(all.size()) - 1 - exact.fractionDigits;
  if (all.size() <= 18) {
    result.digits = all + std::string(18 - all.size(), '0');
    return result;
  }
  result.digits = all.substr(0, 18);
  const std::string rest = all.substr(18);
  bool up = false;
  if (rest[0] > '5') {
    up = true;
  } else if (rest[0] == '5') {
    const bool beyondHalf = rest.find_first_not_of('0', 1) != std::string::npos;
    const bool lastOdd = (result.digits[17] - '0') % 2 == 1;
    up = beyondHalf || lastOdd;
  }
  if (up) {
    int i = 17;
    while (i >= 0 && result.digits[i] == '9') result.digits[i--] = '0';
    if (i < 0) {
      result.digits = "1" + std::string(17, '0');
      ++result.exponent;
    } else {
      ++result.digits[i];
    }
  }
  return result;
}

inline std::string padded(const std::string& text, int width) {
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

inline std::string referenceFormat(long double value, int width, int decimals) {
  if (std::isnan(value)) return padded("NAN", width);
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return padded(negative ? "-INF" : "INF", width);

  // One decimal place per power of ten, from the highest the value (or a
  // carry) can reach down to the first place after the printed ones.
  const long double magnitude = std::fabs(value);
  Rounded18 rounded;
  const bool zero = magnitude == 0;
  if (!zero) rounded = roundTo18(exactDecimal(magnitude));

  if (!zero && rounded.exponent >= 36) {
    char text[40];
    std::snprintf(text, sizeof text, "%c%c.%sE+%04d", negative ? '-' : ' ', rounded.digits[0],
                  rounded.digits.substr(1).c_str(), rounded.exponent);
    return padded(text, width);
  }

  const int lowest = -decimals - 1;
  const int highest = std::max(zero ? 0 : rounded.exponent, 0) + 1;
  std::vector<int> digitAt(static_cast<std::size_t>(highest - lowest + 1), 0);
  auto place = [&](int p) -> int& { return digitAt[static_cast<std::size_t>(p - lowest)]; };
  if (!zero) {
    for (int i = 0; i < 18; ++i) {
      const int p = rounded.exponent - i;
      if (p >= lowest) place(p) = rounded.digits[static_cast<std::size_t>(i)] - '0';
    }
  }
  // Half up on what the 18 digits say, at the first place not printed.
  if (place(lowest) >= 5) {
    int p = lowest + 1;
    while (place(p) == 9) place(p++) = 0;
    place(p) += 1;
  }

  std::string text = negative ? "-" : "";
  int top = highest;
  while (top > 0 && place(top) == 0) --top;
  for (int p = top; p >= 0; --p) text += static_cast<char>('0' + place(p));
  if (decimals > 0) {
    text += '.';
    for (int p = -1; p >= -decimals; --p) text += static_cast<char>('0' + place(p));
  }
  return padded(text, width);
}

// ---- Samples ----------------------------------------------------------------

// Values spread over the kinds that stress the format differently.
struct SampleSource {
  std::mt19937_64 random{20240917};

  long double withRandomSign(long double magnitude) {
    return (random() & 1) != 0 ? -magnitude : magnitude;
  }

  // Any 64-bit significand at a magnitude from 10^-30 to 10^40.
  long double spread() {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const int exponent = static_cast<int>(random() % 234) - 164;  // 2^-100 .. 2^133 in all
    return withRandomSign(std::ldexp(static_cast<long double>(significand), exponent));
  }

  long double subnormal() {
    const std::uint64_t significand = random() >> (1 + random() % 63);
    return withRandomSign(std::ldexp(static_cast<long double>(significand), -16445));
  }

  // A decimal with 5 (or its neighbours 4 and 6) at the first unprinted
  // place of the given form, read to the nearest extended value and then
  // nudged to one of the values around it.
  long double nearTie(int decimals) {
    const int integerDigits = static_cast<int>(random() % 14);
    std::string text = "0";  // a leading zero keeps an empty integer part readable
    for (int i = 0; i < integerDigits; ++i) text += static_cast<char>('0' + random() % 10);
    text += '.';
    for (int i = 0; i < decimals; ++i) text += static_cast<char>('0' + random() % 10);
    // Nines before the cut make the carry run; otherwise random digits.
    if ((random() & 3) == 0) {
      for (char& c : text)
        if (c != '.') c = '9';
    }
    text += "456"[random() % 3];
    const int tail = static_cast<int>(random() % 4);
    if (tail == 1) text += "0000000000000001";
    if (tail == 2) text += "9999999999999999";
    long double value = std::strtold(text.c_str(), nullptr);
    const int nudge = static_cast<int>(random() % 5) - 2;
    for (int i = 0; i < nudge; ++i) value = std::nextafter(value, 1e40L);
    for (int i = 0; i > nudge; --i) value = std::nextafter(value, -1e40L);
    return withRandomSign(value);
  }

  // Integers of 19 and 20 digits, where the 18-digit rounding itself decides.
  long double nearTwoTo64() {
    const std::uint64_t below = random() % 4096;
    const std::uint64_t integer = (random() & 1) != 0
                                      ? ~std::uint64_t{0} - below
                                      : 1000000000000000000ULL + random() % (1ULL << 62);
    return withRandomSign(static_cast<long double>(integer));
  }

  // Around 10^36, where the two forms meet, and around the powers of ten.
  long double nearPowerOfTen() {
    const int power = static_cast<int>(random() % 44) - 8;
    long double value = std::strtold(("1e" + std::to_string(power)).c_str(), nullptr);
    const int nudge = static_cast<int>(random() % 9) - 4;
    for (int i = 0; i < nudge; ++i) value = std::nextafter(value, 1e4000L);
    for (int i = 0; i > nudge; --i) value = std::nextafter(value, 0.0L);
    return withRandomSign(value);
  }

  long double next(int decimals) {
    switch (random() % 10) {
      case 0:
        return subnormal();
      case 1:
      case 2:
        return nearTie(decimals);
      case 3:
        return nearTwoTo64();
      case 4:
        return nearPowerOfTen();
      default:
        return spread();
    }
  }
};

}  // namespace write_number_reference

}  // namespace arcweave
