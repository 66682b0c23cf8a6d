// The first arc of a path: the circle through three control points, found in
// the plane frame from the perpendicular bisectors of two chords.
#include "geometry/arc_through_points.h"

#include "geometry/plane_frame.h"
#include "geometry/slope_separation.h"

namespace {
constexpr long double kSteepSlope = 1e10L;
// Two different stand-ins for level chords, so that three collinear level
// points still give two bisectors that meet (far away).
constexpr long double kLevelSlopeFirst = 1.0e-10L;
constexpr long double kLevelSlopeSecond = 1.01e-10L;

long double chordSlope(Vector from, Vector to) {
  const long double dx = from.x - to.x;
  const long double dy = from.y - to.y;
  return dx != 0 ? dy / dx : dy * kSteepSlope;
}
}  // namespace

Vector centreThroughPoints(Vector a, Vector b, Vector c) {
  Vector m1 = add(a, b);
  scale(m1, 0.5L);
  Vector m2 = add(b, c);
  scale(m2, 0.5L);
  long double k1 = chordSlope(a, b);
  long double k2 = chordSlope(b, c);
  if (k1 == 0) k1 = kLevelSlopeFirst;
  if (k2 == 0) k2 = kLevelSlopeSecond;
  const long double divisor = separateSlopes(k1, k2);
  const long double x = (m2.x / k2 - m1.x / k1 + (m2.y - m1.y)) / divisor;
  const long double y = (-1 / k1) * (x - m1.x) + m1.y;
  return {x, y, a.z};
}

void fitArcThroughPoints(Vector p0, Vector p1, Vector p2, ArcSegment& arc) {
  const Vector normal = cross(subtract(p1, p0), subtract(p2, p1));
  const PlaneAngles angles = planeAngles(normal);
  arc.angleX = angles.angleX;
  arc.angleY = angles.angleY;

  const PlaneFrame frame = planeFrame(angles);
  const Vector q0 = toPlaneFrame(p0, frame);
  const Vector q1 = toPlaneFrame(p1, frame);
  const Vector q2 = toPlaneFrame(p2, frame);
  const Vector centre = centreThroughPoints(q0, q1, q2);
  arc.centre = centre;
  arc.majorRadius = distance(q0, centre);

  Vector startTangent = planeTangent(centre, q0);
  long double startCirculation = circulation(centre, q0, startTangent);
  // The kept arc leaves the first point against the start tangent. For it to
  // be the arc through the middle point it must run round the circle in the
  // sense of the three points, so a tangent circulating with them is turned.
  const long double turn = (q1.x - q0.x) * (q2.y - q0.y) - (q1.y - q0.y) * (q2.x - q0.x);
  if (turn != 0 && startCirculation != 0 && (turn > 0) == (startCirculation > 0)) {
    scale(startTangent, -1);
    startCirculation = -startCirculation;
  }
  arc.startTangent = fromPlaneFrame(startTangent, angles.angleX, angles.angleY);

  Vector endTangent = planeTangent(centre, q2);
  orientEndTangent(startCirculation, centre, q2, endTangent);
  arc.endTangent = fromPlaneFrame(endTangent, angles.angleX, angles.angleY);
}
