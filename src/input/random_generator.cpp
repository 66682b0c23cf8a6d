// The generator's state lives here and only here: the one piece of state
// that outlives a call, hidden behind setRandomSeed and randomUnit.
#include "input/random_generator.h"

namespace {

std::uint32_t randomSeed = 0;

}  // namespace

void setRandomSeed(std::uint32_t seed) { randomSeed = seed; }

std::uint32_t randomState() { return randomSeed; }

void setRandomState(std::uint32_t state) { randomSeed = state; }

long double randomUnit() {
  randomSeed = randomSeed * kRandomMultiplier + kRandomIncrement;  // wraps mod 2^32
  // Widened first: the state 2^31 reads as -2^31, whose magnitude has no 32-bit form.
  const std::int64_t signedState = static_cast<std::int32_t>(randomSeed);
  const std::int64_t magnitude = signedState < 0 ? -signedState : signedState;
  return static_cast<long double>(magnitude) * 0x1p-31L;  // exact: a power of two
}
