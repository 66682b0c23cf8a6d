// The generator's state lives here and only here: the one piece of state
// that outlives a call, hidden behind setRandomSeed and randomUnit.
#include "path/random_generator.h"

namespace {

std::uint32_t randomSeed = 0;

}  // namespace

void setRandomSeed(std::uint32_t seed) { randomSeed = seed; }

std::uint32_t randomState() { return randomSeed; }

void setRandomState(std::uint32_t state) { randomSeed = state; }

long double randomUnit() {
  randomSeed = randomSeed * kRandomMultiplier + kRandomIncrement;  // wraps mod 2^32
  return drawFromMagnitude(drawMagnitude(randomSeed));
}
