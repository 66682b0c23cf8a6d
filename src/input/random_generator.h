// The random generator behind the random-path directive: a fixed linear
// congruential sequence, so that the same input always gives the same path.
#pragma once

#include <cstdint>

// Starts the sequence again from `seed`; only a directive does this.
void setRandomSeed(std::uint32_t seed);
// Advances the state and returns |state as signed 32 bits| * 2^-31, in [0, 1].
long double randomUnit();
