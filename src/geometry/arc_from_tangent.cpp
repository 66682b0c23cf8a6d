// Every later arc: the circle through a start and an end point that touches
// the given start tangent, found in the plane frame of tangent and chord.
#include "geometry/arc_from_tangent.h"

#include "geometry/plane_frame.h"
#include "geometry/slope.h"

namespace arcweave {

// One stand-in, kLevelSlope, for both level slopes: when tangent and chord
// are both level the slopes become equal and separateSlopes pulls them apart.

// The centre lies on the perpendicular to the tangent at s and on the
// perpendicular bisector of the chord se.
Vector centreFromTangent(Vector s, Vector e, Vector t) {
  const Perpendicular radius{s, slope(t.y, t.x)};
  const Perpendicular bisector{scale(add(s, e), 0.5L), slope(s.y - e.y, s.x - e.x)};
  return meetPerpendiculars(radius, kLevelSlope, bisector, kLevelSlope, s.z);
}

ArcSegment fitArcFromTangent(Vector start, Vector startTangent, Vector end) {
  const PlaneFrame frame = planeAngles(cross(startTangent, subtract(end, start)));
  const Vector q0 = toPlaneFrame(start, frame);
  const Vector q1 = toPlaneFrame(end, frame);
  const Vector tangent = toPlaneFrame(startTangent, frame);
  ArcSegment arc = circleInFrame(frame, centreFromTangent(q0, q1, tangent), q0);
  arc.startTangent = startTangent;

  const long double startCirculation = circulation(arc.centre, q0, tangent);
  const Vector endTangent =
      orientEndTangent(startCirculation, arc.centre, q1, planeTangent(arc.centre, q1));
  arc.endTangent = fromPlaneFrame(endTangent, frame);
  arc.minorArc = isMinorArc(start, end, startTangent);
  return arc;
}

}  // namespace arcweave
