// Every later arc: the circle through a start and an end point that touches
// the given start tangent, found in the plane frame of tangent and chord.
#include "geometry/arc_from_tangent.h"

#include "geometry/plane_frame.h"
#include "geometry/slope.h"

namespace {
// One stand-in for both level slopes: when tangent and chord are both level
// the slopes become equal and separateSlopes pulls them apart.
constexpr long double kLevelSlope = 1.0e-10L;
}  // namespace

Vector centreFromTangent(Vector s, Vector e, Vector t) {
  const Vector m = scale(add(s, e), 0.5L);
  long double k1 = slope(t.y, t.x);
  long double k2 = slope(s.y - e.y, s.x - e.x);
  if (k1 == 0) k1 = kLevelSlope;
  if (k2 == 0) k2 = kLevelSlope;
  const long double divisor = separateSlopes(k1, k2);
  const long double x = (m.x / k2 - s.x / k1 + (m.y - s.y)) / divisor;
  const long double y = (-1 / k1) * (x - s.x) + s.y;
  return {x, y, s.z};
}

ArcSegment fitArcFromTangent(Vector start, Vector startTangent, Vector end) {
  const PlaneFrame frame = planeAngles(cross(startTangent, subtract(end, start)));
  const Vector q0 = toPlaneFrame(start, frame);
  const Vector q1 = toPlaneFrame(end, frame);
  const Vector tangent = toPlaneFrame(startTangent, frame);
  ArcSegment arc;
  arc.angleX = frame.angleX;
  arc.angleY = frame.angleY;
  arc.centre = centreFromTangent(q0, q1, tangent);
  arc.majorRadius = distance(q0, arc.centre);
  arc.startTangent = startTangent;

  const long double startCirculation = circulation(arc.centre, q0, tangent);
  const Vector endTangent =
      orientEndTangent(startCirculation, arc.centre, q1, planeTangent(arc.centre, q1));
  arc.endTangent = fromPlaneFrame(endTangent, frame);
  arc.minorArc = isMinorArc(start, end, startTangent);
  return arc;
}
