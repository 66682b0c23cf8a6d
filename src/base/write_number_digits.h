// writeNumber's second fast path: a value's 18 significant digits straight
// from its bits, by one multiplication with a tabled power of ten, for the
// values the first path leaves (integer parts too long for it, the exponent
// form, fractions it cannot decide).
#pragma once

#include <cstdint>

#include "base/write_number_exact.h"

namespace arcweave {

// 18 significant digits as one integer: `digits`, from 10^17 to 10^18 - 1,
// stands for digits * 10^(exponent - 17).
struct Decimal18 {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// The 18 digits of the magnitude significand * 2^(e - 63) (significand's top
// bit set), rounded to nearest with ties to even; false where the arithmetic
// cannot decide them or e lies outside the range it serves.
bool digitsFromBits(std::uint64_t significand, int e, Decimal18& number);

// The same digits as the definition's digit string.
DigitString digitString(const Decimal18& number);

}  // namespace arcweave
