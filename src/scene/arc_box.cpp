// The box around the kept part of a torus arc, found on the circle POV-Ray
// draws from the file's own numbers and widened by a margin that covers the
// arithmetic and a steep cut: docs/world-box.md argues both.
#include "scene/arc_box.h"

#include <cmath>

#include "base/write_number.h"
#include "scene/degrees.h"

namespace arcweave {

namespace {

constexpr long double kSqrt3 = 1.732050807568877293527446341505872367L;
constexpr long double kArithmetic = 0x1p-45L;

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
// written angleX.
KeptArcShape worldCircle(const ArcSegment& arc, const WrittenArc& written) {
  // The file turns by -angleY: the same cosine, the sine negated.
  const Turn turnY =
      writtenTurn(written.degreesY, -arc.angleY, {-arc.turnY.sine, arc.turnY.cosine});
  const Turn turnX = writtenTurn(written.degreesX, arc.angleX, arc.turnX);
  const long double sy = turnY.sine, cy = turnY.cosine;
  const long double sx = turnX.sine, cx = turnX.cosine;
  const Vector c = written.centre;
  // Turned about Y, then about X, each by the right-handed matrix.
  const Vector turned{c.x * cy + c.z * sy, c.y, -c.x * sy + c.z * cy};
  KeptArcShape circle;
  circle.centre = {turned.x, turned.y * cx - turned.z * sx, turned.y * sx + turned.z * cx};
  circle.u = {cy, sy * sx, -sy * cx};
  circle.v = {0, cx, sx};
  circle.radius = written.radius;
  return circle;
}

using Direction = CircleDirection;

Vector pointAt(const KeptArcShape& circle, Direction d) {
  return add(circle.centre, scale(add(scale(circle.u, d.c), scale(circle.v, d.s)), circle.radius));
}

long double cross(Direction a, Direction b) { return a.c * b.s - a.s * b.c; }

// How far beyond what Minor_Radius*1.001 holds a plane cut aslant reaches,
// in tube radii: tan a - 0.001, or 0, for the angle a between the plane's
// normal and the circle's tangent at the direction d on it.
long double cutTiltBeyondTheBox(const KeptArcShape& circle, Direction d, Vector normal) {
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
Direction planeCut(const KeptArcShape& circle, Vector point, Vector normal) {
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

// Whether direction d lies on the kept arc, its ends included.
bool onArc(const KeptArcShape& arc, Direction d) {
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

// The circle's extremes along an axis, where its points read centre +
// radius (cos a along.c + sin a along.s): in the direction (along.c,
// along.s) it is greatest, radius |along| beyond the centre, in the opposite
// one least; each taken in where it lies on the kept arc.
void takeExtremes(const KeptArcShape& arc, long double centre, Direction along, long double& low,
                  long double& high) {
  const long double length = std::sqrt(along.c * along.c + along.s * along.s);
  if (length == 0) return;
  const Direction highest{along.c / length, along.s / length};
  const long double reach = arc.radius * length;
  if (onArc(arc, highest)) include(low, high, centre + reach);
  if (onArc(arc, {-highest.c, -highest.s})) include(low, high, centre - reach);
}

void include(WorldBox& box, Vector p) {
  include(box.low.x, box.high.x, p.x);
  include(box.low.y, box.high.y, p.y);
  include(box.low.z, box.high.z, p.z);
}

// A value beyond `value` (below it for direction -1, above for +1), at most
// two units of the last written digit beyond it, that the coordinate form
// writes exactly (below 10^11: whole millionths, one division each).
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

long double arcBoxMargin(long double pointSize, long double circleSize, long double boxSize) {
  return kArithmetic * (pointSize + circleSize + boxSize);
}

KeptArcShape keptArcShape(const ArcSegment& arc, const WrittenArc& written) {
  KeptArcShape kept = worldCircle(arc, written);
  kept.from = planeCut(kept, written.startPoint, written.startNormal);
  kept.to = planeCut(kept, written.endPoint, written.endNormal);
  // The arc leaves the start point against the start tangent.
  const Vector rising = add(scale(kept.u, -kept.from.s), scale(kept.v, kept.from.c));
  kept.sense = dot(rising, written.startNormal) > 0 ? -1 : 1;
  kept.lessThanHalf = cross(kept.from, kept.to) * kept.sense > 0;
  return kept;
}

ArcAlongAxis arcAlong(const KeptArcShape& arc, Vector axis) {
  return {dot(arc.centre, axis), dot(arc.u, axis), dot(arc.v, axis)};
}

void takeSpan(const KeptArcShape& arc, const ArcAlongAxis& along, long double& low,
              long double& high) {
  // The ends, centre + radius (cos a U + sin a V), along the axis.
  const auto end = [&](Direction d) {
    return along.centre + arc.radius * (d.c * along.u + d.s * along.v);
  };
  include(low, high, end(arc.from));
  include(low, high, end(arc.to));
  takeExtremes(arc, along.centre, {along.u, along.v}, low, high);
}

WorldBox keptArcBox(const ArcSegment& arc, const WrittenArc& written, long double tubeRadius) {
  const KeptArcShape kept = keptArcShape(arc, written);
  const Vector startOnCircle = pointAt(kept, kept.from);
  WorldBox box{startOnCircle, startOnCircle};
  include(box, pointAt(kept, kept.to));
  takeExtremes(kept, kept.centre.x, {kept.u.x, kept.v.x}, box.low.x, box.high.x);
  takeExtremes(kept, kept.centre.y, {kept.u.y, kept.v.y}, box.low.y, box.high.y);
  takeExtremes(kept, kept.centre.z, {kept.u.z, kept.v.z}, box.low.z, box.high.z);

  // A plane's test errs along its normal by a part of the distance from its
  // point, whatever the normal's length.
  const long double pointSize =
      std::fmax(largestMagnitude(written.startPoint), largestMagnitude(written.endPoint));
  const long double circleSize = largestMagnitude(kept.centre) * kSqrt3 + kept.radius;
  const long double boxSize = std::fmax(largestMagnitude(box.low), largestMagnitude(box.high));
  const long double startTilt = cutTiltBeyondTheBox(kept, kept.from, written.startNormal);
  const long double endTilt = cutTiltBeyondTheBox(kept, kept.to, written.endNormal);
  const long double margin = arcBoxMargin(pointSize, circleSize, boxSize) +
                             tubeRadius * (startTilt > endTilt ? startTilt : endTilt);
  return {writtenBeyond(addScalar(box.low, -margin), -1),
          writtenBeyond(addScalar(box.high, margin), +1)};
}

}  // namespace arcweave
