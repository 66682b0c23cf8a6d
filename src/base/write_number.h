// writeNumber: the fixed-point number format of the scene file and the console.
#pragma once

#include <string>

#include "base/text_sink.h"

namespace arcweave {

// Writes `value` right-aligned in at least `width` characters with `decimals`
// digits after the point (from 10^36 on, in exponent form). No line end.
// There are two forms: 12/6 for coordinates, radii and angles, and 6/3 for
// the bounding-box terms; any other width and decimals is a programming error.
void writeNumber(TextSink& sink, long double value, int width, int decimals);

// The value that the coordinate form (12/6) of `value` stands for, as the
// nearest long double: what a reader of the file gets back.
long double valueAsWritten(long double value);
// The double that the coordinate form of `value` stands for, correctly
// rounded: what POV-Ray, which reads every number into a double, gets back.
// Infinite where the text lies beyond the doubles' range.
double doubleAsWritten(long double value);
// Writes `value` in the coordinate form, as writeNumber does, and returns
// valueAsWritten(value), for the price of the writing alone.
long double writeNumberAsRead(TextSink& sink, long double value);
// The coordinate form of `value` without the blanks that align it, as a
// report quotes a number.
std::string quotedNumber(long double value);

}  // namespace arcweave
