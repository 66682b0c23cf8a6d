// Slope separation for the two centre constructions: equal slopes, and slopes
// so close that their reciprocals round to one value, are treated alike.
#include "geometry/slope.h"

#include <cmath>

namespace arcweave {

namespace {
constexpr long double kNudge = 1.000000001L;
// A nudge moves 1/k1 by about 1e-9 of itself, far more than the rounding of
// a reciprocal, so the second pass is never needed for finite slopes; the
// bound only keeps the loop finite whatever comes in.
constexpr int kMostNudges = 4;
}  // namespace

long double separateSlopes(long double& k1, long double k2) {
  if (k1 == k2) k1 = k1 * kNudge;
  long double divisor = 1 / k2 - 1 / k1;
  // Slopes a few units in the last place apart can have equal reciprocals;
  // left alone, the intersection would divide by zero.
  for (int nudge = 0; divisor == 0 && nudge < kMostNudges; ++nudge) {
    k1 = k1 * kNudge;
    divisor = 1 / k2 - 1 / k1;
  }
  return divisor;
}

Vector meetPerpendiculars(Perpendicular first, long double firstLevel, Perpendicular second,
                          long double secondLevel, long double z) {
  long double k1 = first.normalSlope == 0 ? firstLevel : first.normalSlope;
  const long double k2 = second.normalSlope == 0 ? secondLevel : second.normalSlope;
  const long double divisor = separateSlopes(k1, k2);
  const Vector& a = first.point;
  const Vector& b = second.point;
  const long double x = (b.x / k2 - a.x / k1 + (b.y - a.y)) / divisor;
  // y is read off the first line, whose own slope is -1 / k1, so an error e
  // in x becomes e / k1 in y. Where k1 is nearer level than the level
  // stand-in, left over from rounding (an arc that arrived along an axis
  // leaves a tangent 10^-19 off it), that would put the centre nowhere near
  // the circle; the second line, less steep, then gives y instead.
  if (std::fabs(k1) < kLevelSlope && std::fabs(k2) > std::fabs(k1))
    return {x, (-1 / k2) * (x - b.x) + b.y, z};
  const long double y = (-1 / k1) * (x - a.x) + a.y;
  return {x, y, z};
}

}  // namespace arcweave
