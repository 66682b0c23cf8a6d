// One corner of a pipe given by its corners: how the path turns there, and
// how far before and after the corner the bend of a given radius meets the
// two straight runs.
#pragma once

#include "geometry/vector.h"

namespace arcweave {

// The straight run from one corner to the next.
struct CornerRun {
  Vector unit;  // its direction, of length 1
  long double length = 0;
};

CornerRun runBetween(Vector from, Vector to);

struct CornerTurn {
  // In line and straight back: the runs are parallel to within the
  // straight-run sine, heading the same way or opposite ways.
  enum class Kind { InLine, Bend, StraightBack };
  Kind kind = Kind::InLine;
  // How far back along the arriving run the bend starts, and on along the
  // leaving run it ends: R tan(phi / 2). 0 in line.
  long double setBack = 0;
  // The angle phi between the two runs, in radians; 0 in line.
  long double angle = 0;
};

// The turn from `arriving` to `leaving` for bends of `radius`.
CornerTurn turnAtCorner(const CornerRun& arriving, const CornerRun& leaving, long double radius);

}  // namespace arcweave
