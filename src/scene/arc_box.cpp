// The box around the kept part of a torus arc. POV-Ray draws the circle from
// the radius, centre and angles as the file writes them, and keeps the part
// of it that the written planes leave, so the extremes are taken on that
// circle between those planes, all rebuilt here from the written numbers.
//
// The margin. What is left between this box and POV-Ray's drawing is
// arithmetic: POV-Ray reads the numbers into doubles and places the torus,
// tests the planes and reads the box in double arithmetic; this works in
// extended precision. Each side errs by a few units of 2^-53 of the
// magnitudes involved: the circle's centre and radius, the plane points,
// the corners. 2^-45, 256 such units, bounds all of it. The
// corners are then moved outwards to the next number the file writes
// exactly, so that writing them with six decimals loses nothing; that adds
// at most one unit of their last written digit.
//
// The tube around the kept arc lies within its radius r of the centre line,
// but where a clipping plane cuts it aslant, at an angle a to the circle's
// cross-section, the part of the tube it keeps reaches r tan a further along
// the circle. The written normal lies within 1e-6 of the tangent of the
// circle it was found on, but the circle as written may have moved (its
// angles are written to a millionth of a degree, which moves a circle far
// from the origin by more than its own size allows for), so a is measured
// on the written circle. The box's Minor_Radius*1.001 holds r tan a up to
// tan a = 0.001; beyond, the box is widened by the rest, for the tube's
// radius as the run gives it.
#include "scene/arc_box.h"

#include <cmath>

#include "base/write_number.h"
#include "scene/degrees.h"

namespace {

constexpr long double kSqrt3 = 1.732050807568877293527446341505872367L;
constexpr long double kArithmetic = 0x1p-45L;

long double largestMagnitude(Vector v) {
  const long double x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
  const long double xy = x > y ? x : y;
  return xy > z ? xy : z;
}

Vector asWritten(Vector v) {
  return {valueAsWritten(v.x), valueAsWritten(v.y), valueAsWritten(v.z)};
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

WorldCircle worldCircle(const ArcSegment& arc, const WrittenArc& written) {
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

// A direction in the circle's plane, as (cos, sin) of its angle.
struct Direction {
  long double c;
  long double s;
};

Vector pointAt(const WorldCircle& circle, Direction d) {
  return add(circle.centre, scale(add(scale(circle.u, d.c), scale(circle.v, d.s)), circle.radius));
}

long double cross(Direction a, Direction b) { return a.c * b.s - a.s * b.c; }

// How far beyond what Minor_Radius*1.001 holds a plane cut aslant reaches,
// in tube radii: tan a - 0.001, or 0, for the angle a between the plane's
// normal and the circle's tangent at the direction d on it.
long double cutTiltBeyondTheBox(const WorldCircle& circle, Direction d, Vector normal) {
  constexpr long double kTiltTheBoxHolds = 0.001L;
  // cos a at or above this has tan a below the tilt the box holds.
  constexpr long double kCosineHeld = 0.9999995000003750L;
  const Vector tangent = add(scale(circle.u, -d.s), scale(circle.v, d.c));
  const long double length = std::sqrt(dot(normal, normal));
  if (!(length > 0)) return 0;
  const long double along = std::fabs(dot(normal, tangent)) / length;
  if (along >= kCosineHeld) return 0;
  if (!(along > 0)) return 1 / kTiltTheBoxHolds;
  return std::sqrt(1 - along * along) / along - kTiltTheBoxHolds;
}

// Where the plane through `point` with normal `normal` cuts the circle: of
// the two places (the plane holds the circle's centre but for rounding), the
// one nearer `point`. On the circle, n . p = n . point reads
// a cos u + b sin u = k, with a = radius (n . U), b = radius (n . V).
Direction planeCut(const WorldCircle& circle, Vector point, Vector normal) {
  const long double a = circle.radius * dot(normal, circle.u);
  const long double b = circle.radius * dot(normal, circle.v);
  const long double k = dot(normal, subtract(point, circle.centre));
  const long double length = std::sqrt(a * a + b * b);
  const Vector offset = subtract(point, circle.centre);
  const Direction nearest{dot(offset, circle.u), dot(offset, circle.v)};
  if (!(length > 0)) return nearest;
  const Direction across{a / length, b / length};
  long double along = k / length;
  along = along > 1 ? 1 : (along < -1 ? -1 : along);
  const long double aside = std::sqrt(1 - along * along);
  const Direction one{along * across.c - aside * across.s, along * across.s + aside * across.c};
  const Direction other{along * across.c + aside * across.s, along * across.s - aside * across.c};
  return one.c * nearest.c + one.s * nearest.s >= other.c * nearest.c + other.s * nearest.s ? one
                                                                                            : other;
}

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

// A value beyond `value` (below it for direction -1, above for +1), at most
// two units of the last written digit beyond it, that the coordinate form
// writes exactly. Below 10^11 the sixth decimal is the last digit: the
// product's floor or ceiling in millionths, one further where the product's
// rounding put it on the wrong side, divided once; such a quotient's 18
// digits are the millionths' own.
long double writtenBeyond(long double value, int direction) {
  if (std::fabs(value) < 1e11L) {
    const long double millionths = value * 1e6L;
    if (direction < 0) {
      const long double below = std::floor(millionths);
      const long double written = below / 1e6L;
      return written <= value ? written : (below - 1) / 1e6L;
    }
    const long double above = std::ceil(millionths);
    const long double written = above / 1e6L;
    return written >= value ? written : (above + 1) / 1e6L;
  }
  // Beyond 18 digits, one unit of the 18th at a time.
  const long double unit = std::pow(10.0L, std::floor(std::log10(std::fabs(value))) - 17);
  long double written = valueAsWritten(value);
  for (int step = 1; step < 8 && (direction < 0 ? written > value : written < value); ++step)
    written = valueAsWritten(written + direction * unit * step);
  return written;
}

Vector writtenBeyond(Vector v, int direction) {
  return {writtenBeyond(v.x, direction), writtenBeyond(v.y, direction),
          writtenBeyond(v.z, direction)};
}

}  // namespace

WorldBox unite(const WorldBox& a, const WorldBox& b) {
  WorldBox box = a;
  include(box, b.low);
  include(box, b.high);
  return box;
}

WrittenArc writtenArc(Vector start, Vector end, const ArcSegment& arc) {
  return {valueAsWritten(arc.majorRadius),
          asWritten(arc.centre),
          valueAsWritten(degrees(-arc.angleY)),
          valueAsWritten(degrees(arc.angleX)),
          asWritten(arc.startTangent),
          asWritten(start),
          asWritten(arc.endTangent),
          asWritten(end)};
}

long double arcBoxMargin(long double pointSize, long double circleSize, long double boxSize) {
  return kArithmetic * (pointSize + circleSize + boxSize);
}

WorldBox keptArcBox(const ArcSegment& arc, const WrittenArc& written, long double tubeRadius) {
  const WorldCircle circle = worldCircle(arc, written);
  KeptArc kept{planeCut(circle, written.startPoint, written.startNormal),
               planeCut(circle, written.endPoint, written.endNormal), 1, true};
  // The arc leaves the start point against the start tangent.
  const Vector rising = add(scale(circle.u, -kept.from.s), scale(circle.v, kept.from.c));
  if (dot(rising, written.startNormal) > 0) kept.sense = -1;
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

  // A plane's test errs along its normal by a part of the distance from its
  // point, whatever the normal's length.
  const long double pointSize =
      std::fmax(largestMagnitude(written.startPoint), largestMagnitude(written.endPoint));
  const long double circleSize = largestMagnitude(circle.centre) * kSqrt3 + circle.radius;
  const long double boxSize = std::fmax(largestMagnitude(box.low), largestMagnitude(box.high));
  const long double startTilt = cutTiltBeyondTheBox(circle, kept.from, written.startNormal);
  const long double endTilt = cutTiltBeyondTheBox(circle, kept.to, written.endNormal);
  const long double margin = arcBoxMargin(pointSize, circleSize, boxSize) +
                             tubeRadius * (startTilt > endTilt ? startTilt : endTilt);
  return {writtenBeyond(addScalar(box.low, -margin), -1),
          writtenBeyond(addScalar(box.high, margin), +1)};
}
