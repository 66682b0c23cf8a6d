// The random-path directive's parameters as they stand in the input file:
// a count, a seed and a maximum radius, then the two corners of the box.
#pragma once

#include <cstdint>

#include "geometry/vector.h"
#include "input/input_file.h"

struct RandomDirective {
  std::int16_t pointCount = 0;  // at least 1 once read successfully
  std::int32_t seed = 0;        // the generator's new state, taken as its 32 bits
  long double maxRadius = 0;    // an arc is accepted only below it
  Vector boxCorner1;            // also the lower bound of the reachability test
  Vector boxCorner2;            // also its upper bound
};

// A field is the run of bytes above 32 after any bytes of 32 or less, so it
// may stand on a later line; a comma belongs to it. Only its first 32
// (integer) or 64 (real) bytes are converted, the rest is consumed unread.
// When the data ends before a field the value is 0 and the field counts as
// read; false only for a field that is there but is not a number.
bool readIntegerField(InputFile& input, std::int32_t& value);
bool readRealField(InputFile& input, long double& value);

// Reads the directive's fields, the rest of each field line skipped, leaving
// the input at the line after the second corner's. False when a field is not
// a number or the count is not from 1 to 32767; that is decided only once
// every field has been read.
bool readRandomDirective(InputFile& input, RandomDirective& directive);
