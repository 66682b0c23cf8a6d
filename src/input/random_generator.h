// The random generator behind the random-path directive: a fixed linear
// congruential sequence, so that the same input always gives the same path.
#pragma once

#include <cstdint>

// Starts the sequence again from `seed`; only a directive does this.
void setRandomSeed(std::uint32_t seed);
// Advances the state and returns |state as signed 32 bits| * 2^-31, in [0, 1].
long double randomUnit();

// The state itself, for a search that steps the same sequence in its own
// integer arithmetic and hands the state back afterwards: the draws count
// exactly as if randomUnit had made them.
constexpr std::uint32_t kRandomMultiplier = 134775813u;
constexpr std::uint32_t kRandomIncrement = 1u;
std::uint32_t randomState();
void setRandomState(std::uint32_t state);
