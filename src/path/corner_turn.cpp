// The turn at one corner. With unit directions a and b of the two runs,
// |a - b| = 2 sin(phi/2) and |a + b| = 2 cos(phi/2): their quotient is
// tan(phi/2) without the cancellation of 1 + a.b near a reversal, and exact
// for the quarter turns between axes that piping is made of.
#include "path/corner_turn.h"

#include <cmath>

#include "path/path_state.h"

namespace arcweave {

CornerRun runBetween(Vector from, Vector to) {
  return {normalize(subtract(to, from)), distance(from, to)};
}

CornerTurn turnAtCorner(const CornerRun& arriving, const CornerRun& leaving, long double radius) {
  CornerTurn turn;
  // The straight rule of every other piece, on unit directions, whose
  // products cannot overflow.
  if (nearlyParallel(arriving.unit, leaving.unit)) {
    turn.kind = dot(arriving.unit, leaving.unit) > 0 ? CornerTurn::Kind::InLine
                                                     : CornerTurn::Kind::StraightBack;
    return turn;
  }
  const Vector difference = subtract(arriving.unit, leaving.unit);
  const Vector sum = add(arriving.unit, leaving.unit);
  const long double twiceSine = std::sqrt(dot(difference, difference));
  const long double twiceCosine = std::sqrt(dot(sum, sum));
  turn.kind = CornerTurn::Kind::Bend;
  turn.setBack = radius * (twiceSine / twiceCosine);
  turn.angle = 2 * std::atan2(twiceSine, twiceCosine);
  return turn;
}

}  // namespace arcweave
