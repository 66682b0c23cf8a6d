// The random-path directive's parameters as they stand in the input file:
// a count, a seed and a maximum radius, then the two corners of the box.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/vector.h"
#include "input/input_file.h"

namespace arcweave {

struct RandomDirective {
  std::int16_t pointCount = 0;  // at least 1 once read successfully
  std::int32_t seed = 0;        // the generator's new state, taken as its 32 bits
  long double maxRadius = 0;    // an arc is accepted only below it
  Vector boxCorner1;            // also the lower bound of the reachability test
  Vector boxCorner2;            // also its upper bound
};

// A field is the run of bytes above 32 after any bytes of 32 or less, so it
// may stand on a later line; a comma belongs to it. False, with a value of
// 0, for a field that is not a number, one longer than 32 (integer) or 64
// (real) bytes, or one the data ends before; the field is consumed whole.
// Each throws the RunStop of a failed read.
bool readIntegerField(InputFile& input, std::int32_t& value);
bool readRealField(InputFile& input, long double& value);

// Reads the directive's fields, the rest of each field line skipped, leaving
// the input at the line after the second corner's. False when a field cannot
// be read (the data ending before all nine have been is one way) or the count
// is not from 1 to 32767; that is decided only once every field has been
// read. `problem`, when given, then says what the first fault is and why,
// quoting its field shown safely: "the seed \"x7\" is not a whole number",
// "the count 0 is not between 1 and 32767", "the data ends before the box's
// second corner". May throw the RunStop of a failed read.
bool readRandomDirective(InputFile& input, RandomDirective& directive,
                         std::string* problem = nullptr);

}  // namespace arcweave
