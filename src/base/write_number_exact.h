// The defining conversion of the number format: the value's 18 significant
// digits from the C library's exact conversion, their half-up rounding at the
// last printed place, and the text. writeNumber's fast paths answer only
// where their arithmetic proves the same result, and hand every other value
// to it.
#pragma once

#include "base/text_sink.h"

namespace arcweave {

// The format keeps this many significant digits of the exact value.
inline constexpr int kSignificantDigits = 18;
// The most decimals a form has (the coordinate form's six); the buffers are sized for them.
inline constexpr int kMostDecimals = 6;

// A magnitude as the digits d0..d(length-1), digit i standing for
// 10^(exponent - i); length 0 for zero.
struct DigitString {
  char digits[kSignificantDigits];
  int length = 0;
  int exponent = 0;
};

// Writes the magnitude `number`, already rounded to 18 digits, with its sign,
// right-aligned in `width` characters with `decimals` decimals: from 10^36 on
// in the exponent form, else rounded half up at the last printed place.
void writeDigitString(TextSink& sink, bool negative, DigitString number, int width, int decimals);

// Writes any value, NaNs, infinities and subnormals included.
void writeNumberExactly(TextSink& sink, long double value, int width, int decimals);

}  // namespace arcweave
