// The box around the kept part of a torus arc. POV-Ray draws the circle from
// the radius, centre and angles as the file writes them, so the extremes are
// taken on that circle, rebuilt here from the written numbers; only what the
// rebuilt circle cannot know is left to the margin.
//
// The margin. Let rho(v) = 5e-7 + 5e-18 |v| bound the error of v written
// with six decimals (half a millionth, or half a unit in the 18th digit
// where the six decimals go beyond 18 digits).
// - The circle here is POV-Ray's own up to arithmetic: its numbers are the
//   written ones, and where POV-Ray works in doubles and this in extended
//   precision, each side errs by a few units of 2^-53 of the magnitudes
//   involved, the centre's distance from the origin, the radius and the box
//   corners (POV-Ray also reads the corners and adds Minor_Radius*1.001 in
//   doubles). 2^-45, 256 such units, bounds all of it.
// - The kept arc ends where the written clipping plane through the written
//   start point cuts the circle, not at the point of the circle nearest the
//   start point, P, where the arc is taken to end here. Along the circle the
//   two lie apart by |(P - S') . n| / |t . n|, S' the written start point, n
//   the written plane's unit normal and t the circle's unit tangent at P. As
//   S - P is perpendicular to t, (P - S') . n = (P - S) . (n - t) + (S - S')
//   . n. The second term is at most |S - S'| <= sqrt(3) rho(|S|). In the
//   first, |P - S| is the distance the written numbers move the circle, and
//   |n - t| the angle between the written normal and the circle's tangent:
//   each written tangent has length 1 or more, so its rounding turns it by
//   at most 9e-7, and the written angles turn the circle by at most 2e-8;
//   their product stays below 2^-45 of the circle's size for every circle
//   whose centre and radius move by less than 10^7 times their own rounding,
//   as all do. |t . n| is 1 to within 1e-12. Every point of the stretch of
//   arc between the two ends lies within its length of P, so the kept arc
//   reaches at most sqrt(3) rho(|S|) + 2^-45 (circle) beyond the arc taken
//   here, and likewise at the end point.
// - lo and hi are themselves written with six decimals: rho(|corner|) more.
// The tube around the kept arc lies within its radius of the centre line,
// and where a clipping plane cuts it at the 9e-7 tilt above, within 1e-6
// times the radius more, which the box's Minor_Radius*1.001 covers.
#include "scene/arc_box.h"

#include <cmath>

#include "base/write_number.h"
#include "scene/degrees.h"

namespace {

constexpr long double kSqrt3 = 1.732050807568877293527446341505872367L;
constexpr long double kArithmetic = 0x1p-45L;

long double rounding(long double magnitude) { return 5e-7L + 5e-18L * magnitude; }

long double largestMagnitude(Vector v) {
  const long double x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
  const long double xy = x > y ? x : y;
  return xy > z ? xy : z;
}

// The turn by an angle as the file writes it, in degrees, from the turn by
// the angle itself: the two differ by d, at most 9e-9, so sin and cos of
// the written angle follow from the known ones to the precision at hand by
// sin d = d - d^3/6 and cos d = 1 - d^2/2 (the next terms are below 1e-33).
Turn writtenTurn(long double writtenDegrees, long double radians, Turn turn) {
  const long double d = writtenDegrees * kPi / 180 - radians;
  const long double sinD = d - d * d * d / 6;
  const long double cosD = 1 - d * d / 2;
  return {turn.sine * cosD + turn.cosine * sinD, turn.cosine * cosD - turn.sine * sinD};
}

// The circle as POV-Ray places it: the torus laid in the XY plane about the
// written centre, turned about Y by the written -angleY, then about X by the
// written angleX, so that its points are centre + radius (cos u U + sin u V).
struct WorldCircle {
  Vector centre;
  Vector u;
  Vector v;
  long double radius;
};

WorldCircle worldCircle(const ArcSegment& arc, const WrittenCircle& written) {
  // The file turns by -angleY: the same cosine, the sine negated.
  const Turn turnY =
      writtenTurn(written.degreesY, -arc.angleY, {-arc.turnY.sine, arc.turnY.cosine});
  const Turn turnX = writtenTurn(written.degreesX, arc.angleX, arc.turnX);
  const long double sy = turnY.sine, cy = turnY.cosine;
  const long double sx = turnX.sine, cx = turnX.cosine;
  const Vector c = written.centre;
  // Turned about Y, then about X, each by the right-handed matrix.
  const Vector turned{c.x * cy + c.z * sy, c.y, -c.x * sy + c.z * cy};
  return {{turned.x, turned.y * cx - turned.z * sx, turned.y * sx + turned.z * cx},
          {cy, sy * sx, -sy * cx},
          {0, cx, sx},
          written.radius};
}

// The direction in the circle's plane, as (cos, sin) of its angle, towards
// the circle point nearest p.
struct Direction {
  long double c;
  long double s;
};

Direction towards(const WorldCircle& circle, Vector p) {
  const Vector offset = subtract(p, circle.centre);
  const long double c = dot(offset, circle.u);
  const long double s = dot(offset, circle.v);
  const long double length = std::sqrt(c * c + s * s);
  if (length == 0) return {1, 0};
  return {c / length, s / length};
}

Vector pointAt(const WorldCircle& circle, Direction d) {
  return add(circle.centre, scale(add(scale(circle.u, d.c), scale(circle.v, d.s)), circle.radius));
}

long double cross(Direction a, Direction b) { return a.c * b.s - a.s * b.c; }

// The kept arc: from `from`, running round in the sense `sense` (+1 for
// rising angle), to `to`.
struct KeptArc {
  Direction from;
  Direction to;
  long double sense;
  bool lessThanHalf;
};

// Whether direction d lies on the kept arc, its ends included.
bool onArc(const KeptArc& arc, Direction d) {
  const bool afterFrom = cross(arc.from, d) * arc.sense >= 0;
  const bool beforeTo = cross(d, arc.to) * arc.sense >= 0;
  if (arc.lessThanHalf) return afterFrom && beforeTo;
  // A longer arc holds everything but the inside of the shorter one.
  const bool insideRest = cross(arc.to, d) * arc.sense > 0 && cross(d, arc.from) * arc.sense > 0;
  return !insideRest;
}

void include(long double& low, long double& high, long double value) {
  if (value < low) low = value;
  if (value > high) high = value;
}

void include(WorldBox& box, Vector p) {
  include(box.low.x, box.high.x, p.x);
  include(box.low.y, box.high.y, p.y);
  include(box.low.z, box.high.z, p.z);
}

}  // namespace

WorldBox unite(const WorldBox& a, const WorldBox& b) {
  WorldBox box = a;
  include(box, b.low);
  include(box, b.high);
  return box;
}

WrittenCircle writtenCircle(const ArcSegment& arc) {
  return {valueAsWritten(arc.majorRadius),
          {valueAsWritten(arc.centre.x), valueAsWritten(arc.centre.y), valueAsWritten(arc.centre.z)},
          valueAsWritten(degrees(-arc.angleY)),
          valueAsWritten(degrees(arc.angleX))};
}

long double arcBoxMargin(long double pointSize, long double circleSize, long double boxSize) {
  return kSqrt3 * rounding(pointSize) + rounding(boxSize) + kArithmetic * (circleSize + boxSize);
}

WorldBox keptArcBox(Vector start, Vector end, const ArcSegment& arc, const WrittenCircle& written) {
  const WorldCircle circle = worldCircle(arc, written);
  KeptArc kept{towards(circle, start), towards(circle, end), 1, true};
  // The arc leaves the start point against the start tangent.
  const Vector rising = add(scale(circle.u, -kept.from.s), scale(circle.v, kept.from.c));
  if (dot(rising, arc.startTangent) > 0) kept.sense = -1;
  kept.lessThanHalf = cross(kept.from, kept.to) * kept.sense > 0;

  const Vector startOnCircle = pointAt(circle, kept.from);
  WorldBox box{startOnCircle, startOnCircle};
  include(box, pointAt(circle, kept.to));
  // Along each axis the circle is extreme where its tangent is perpendicular
  // to the axis: in the direction (U_k, V_k), where it reaches radius |(U_k,
  // V_k)| beyond its centre, and in the opposite one.
  const long double centre[] = {circle.centre.x, circle.centre.y, circle.centre.z};
  const long double axisU[] = {circle.u.x, circle.u.y, circle.u.z};
  const long double axisV[] = {circle.v.x, circle.v.y, circle.v.z};
  long double* const lows[] = {&box.low.x, &box.low.y, &box.low.z};
  long double* const highs[] = {&box.high.x, &box.high.y, &box.high.z};
  for (int k = 0; k < 3; ++k) {
    const long double length = std::sqrt(axisU[k] * axisU[k] + axisV[k] * axisV[k]);
    if (length == 0) continue;
    const Direction highest{axisU[k] / length, axisV[k] / length};
    const long double reach = circle.radius * length;
    if (onArc(kept, highest)) include(*lows[k], *highs[k], centre[k] + reach);
    if (onArc(kept, {-highest.c, -highest.s})) include(*lows[k], *highs[k], centre[k] - reach);
  }

  const long double pointSize = std::fmax(largestMagnitude(start), largestMagnitude(end));
  const long double circleSize = largestMagnitude(circle.centre) * kSqrt3 + circle.radius;
  const long double boxSize = std::fmax(largestMagnitude(box.low), largestMagnitude(box.high));
  const long double margin = arcBoxMargin(pointSize, circleSize, boxSize);
  box.low = addScalar(box.low, -margin);
  box.high = addScalar(box.high, margin);
  return box;
}
