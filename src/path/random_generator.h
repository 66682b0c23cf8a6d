// The random generator behind the random-path directive: a fixed linear
// congruential sequence, so that the same input always gives the same path.
#pragma once

#include <cstdint>

// Starts the sequence again from `seed`; only a directive does this.
void setRandomSeed(std::uint32_t seed);
// Advances the state and returns |state as signed 32 bits| * 2^-31, in [0, 1].
long double randomUnit();

// The two halves of a draw, for a search that works on the states itself:
// the magnitude a state reads as, widened first because the state 2^31 reads
// as -2^31, and the draw that magnitude gives (the scaling is exact).
constexpr std::uint32_t drawMagnitude(std::uint32_t state) {
  const std::int64_t signedState = static_cast<std::int32_t>(state);
  return static_cast<std::uint32_t>(signedState < 0 ? -signedState : signedState);
}
constexpr long double drawFromMagnitude(std::uint32_t magnitude) {
  return static_cast<long double>(magnitude) * 0x1p-31L;
}

// The state itself, for a search that steps the same sequence in its own
// integer arithmetic and hands the state back afterwards: the draws count
// exactly as if randomUnit had made them.
constexpr std::uint32_t kRandomMultiplier = 134775813u;
constexpr std::uint32_t kRandomIncrement = 1u;
std::uint32_t randomState();
void setRandomState(std::uint32_t state);
