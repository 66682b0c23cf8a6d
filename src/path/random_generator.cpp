// The generator's state lives here and only here: the one piece of state
// that outlives a call, kept behind these functions.
#include "path/random_generator.h"

namespace arcweave {

namespace {

std::uint32_t state = 0;

}  // namespace

void setRandomState(std::uint32_t newState) { state = newState; }

std::uint32_t randomState() { return state; }

long double randomUnit() {
  state = nextRandomState(state);
  return drawFromMagnitude(drawMagnitude(state));
}

}  // namespace arcweave
