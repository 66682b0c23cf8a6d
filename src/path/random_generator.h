// The random generator behind the random-path directive: a fixed linear
// congruential sequence, so that the same input always gives the same path.
#pragma once

#include <cstdint>

namespace arcweave {

// The generator's state: a directive sets it from its seed, and a search
// that stepped the sequence in its own arithmetic hands back where it ended.
void setRandomState(std::uint32_t state);
std::uint32_t randomState();
// Advances the state and returns |state as signed 32 bits| * 2^-31, in [0, 1].
long double randomUnit();

// One step of the sequence, mod 2^32.
constexpr std::uint32_t nextRandomState(std::uint32_t state) { return state * 134775813u + 1u; }

// The two halves of a draw: the magnitude a state reads as (widened first,
// because the state 2^31 reads as -2^31), and the draw that magnitude gives;
// the scaling is exact.
constexpr std::uint32_t drawMagnitude(std::uint32_t state) {
  const std::int64_t signedState = static_cast<std::int32_t>(state);
  return static_cast<std::uint32_t>(signedState < 0 ? -signedState : signedState);
}
constexpr long double drawFromMagnitude(std::uint32_t magnitude) {
  return static_cast<long double>(magnitude) * 0x1p-31L;
}

}  // namespace arcweave
