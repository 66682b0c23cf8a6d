// The first arc of a path: the circle through three control points, found in
// the plane frame from the perpendicular bisectors of two chords.
#include "geometry/arc_through_points.h"

#include "geometry/plane_frame.h"
#include "geometry/slope.h"

namespace arcweave {

namespace {
// Two different stand-ins for level chords, so that three collinear level
// points still give two bisectors that meet (far away).
constexpr long double kLevelSlopeFirst = kLevelSlope;
constexpr long double kLevelSlopeSecond = 1.01e-10L;
}  // namespace

// The perpendicular bisectors of the chords ab and bc meet at the centre.
Vector centreThroughPoints(Vector a, Vector b, Vector c) {
  const Perpendicular first{scale(add(a, b), 0.5L), slope(a.y - b.y, a.x - b.x)};
  const Perpendicular second{scale(add(b, c), 0.5L), slope(b.y - c.y, b.x - c.x)};
  return meetPerpendiculars(first, kLevelSlopeFirst, second, kLevelSlopeSecond, a.z);
}

ArcSegment fitArcThroughPoints(Vector p0, Vector p1, Vector p2) {
  const PlaneFrame frame = planeAngles(cross(subtract(p1, p0), subtract(p2, p1)));
  const Vector q0 = toPlaneFrame(p0, frame);
  const Vector q1 = toPlaneFrame(p1, frame);
  const Vector q2 = toPlaneFrame(p2, frame);
  ArcSegment arc = circleInFrame(frame, centreThroughPoints(q0, q1, q2), q0);

  Vector startTangent = planeTangent(arc.centre, q0);
  long double startCirculation = circulation(arc.centre, q0, startTangent);
  // The kept arc leaves the first point against the start tangent. For it to
  // be the arc through the middle point it must run round the circle in the
  // sense of the three points, so a tangent circulating with them is turned.
  const long double turn = (q1.x - q0.x) * (q2.y - q0.y) - (q1.y - q0.y) * (q2.x - q0.x);
  if (turn != 0 && startCirculation != 0 && (turn > 0) == (startCirculation > 0)) {
    startTangent = scale(startTangent, -1);
    startCirculation = -startCirculation;
  }
  arc.startTangent = fromPlaneFrame(startTangent, frame);
  const Vector endTangent =
      orientEndTangent(startCirculation, arc.centre, q2, planeTangent(arc.centre, q2));
  arc.endTangent = fromPlaneFrame(endTangent, frame);
  arc.minorArc = isMinorArc(p0, p2, arc.startTangent);
  return arc;
}

}  // namespace arcweave
