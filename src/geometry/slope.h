// Slopes of lines in the plane frame, as both arc fits and the plane frame
// take them: dy/dx, with a fixed stand-in where dx is exactly zero; and where
// two perpendiculars meet, the step both fits find a circle's centre by.
#pragma once

#include "geometry/vector.h"

namespace arcweave {

// Stands in for a quotient whose divisor is exactly zero.
inline constexpr long double kSteepSlope = 1e10L;

// dy / dx, or dy * 10^10 when dx is exactly zero.
inline long double slope(long double dy, long double dx) {
  return dx != 0 ? dy / dx : dy * kSteepSlope;
}

// Nudges k1 (by the factor 1.000000001) when it equals k2, and again, a few
// times at most, while 1/k2 - 1/k1 still comes out as exactly zero; returns
// that divisor. One nudge separates the reciprocals of any two finite slopes.
long double separateSlopes(long double& k1, long double k2);

// A line in the plane frame's XY plane, through `point`, perpendicular to the
// direction of slope `normalSlope` (so its own slope is -1 / normalSlope).
struct Perpendicular {
  Vector point;
  long double normalSlope;
};

// The stand-in for a level slope.
inline constexpr long double kLevelSlope = 1.0e-10L;

// Where two perpendiculars meet, in x and y, at height z. A normal slope of
// exactly zero takes the caller's stand-in, and equal slopes are pulled apart
// (separateSlopes), so the two always meet, if far away.
Vector meetPerpendiculars(Perpendicular first, long double firstLevel, Perpendicular second,
                          long double secondLevel, long double z);

}  // namespace arcweave
