// Every later arc: the circle through a start and an end point that touches
// the given start tangent, found in the plane frame of tangent and chord.
#include "geometry/arc_from_tangent.h"

#include "geometry/plane_frame.h"
#include "geometry/slope_separation.h"

namespace {
constexpr long double kSteepSlope = 1e10L;
// One stand-in for both level slopes: when tangent and chord are both level
// the slopes become equal and separateSlopes pulls them apart.
constexpr long double kLevelSlope = 1.0e-10L;
}  // namespace

Vector centreFromTangent(Vector s, Vector e, Vector t) {
  Vector m = add(s, e);
  scale(m, 0.5L);
  long double k1 = t.x != 0 ? t.y / t.x : t.y * kSteepSlope;
  const long double chordX = s.x - e.x;
  long double k2 = chordX != 0 ? (s.y - e.y) / chordX : (s.y - e.y) * kSteepSlope;
  if (k1 == 0) k1 = kLevelSlope;
  if (k2 == 0) k2 = kLevelSlope;
  const long double divisor = separateSlopes(k1, k2);
  const long double x = (m.x / k2 - s.x / k1 + (m.y - s.y)) / divisor;
  const long double y = (-1 / k1) * (x - s.x) + s.y;
  return {x, y, s.z};
}

void fitArcFromTangent(Vector start, Vector end, ArcSegment& arc) {
  const Vector normal = cross(arc.startTangent, subtract(end, start));
  const PlaneAngles angles = planeAngles(normal);
  arc.angleX = angles.angleX;
  arc.angleY = angles.angleY;

  const PlaneFrame frame = planeFrame(angles);
  const Vector q0 = toPlaneFrame(start, frame);
  const Vector q1 = toPlaneFrame(end, frame);
  const Vector tangent = toPlaneFrame(arc.startTangent, frame);
  const Vector centre = centreFromTangent(q0, q1, tangent);
  arc.centre = centre;
  arc.majorRadius = distance(q0, centre);

  const long double startCirculation = circulation(centre, q0, tangent);
  Vector endTangent = planeTangent(centre, q1);
  orientEndTangent(startCirculation, centre, q1, endTangent);
  arc.endTangent = fromPlaneFrame(endTangent, angles.angleX, angles.angleY);
}
