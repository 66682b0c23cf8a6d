// The bend's circle: its centre lies the radius away from the start, across
// the arriving run towards the leaving one.
#include "geometry/bend_arc.h"

#include "geometry/plane_frame.h"

namespace arcweave {

ArcSegment bendArc(Vector start, Vector arriving, Vector end, Vector leaving, long double radius) {
  const Vector startTangent = scale(arriving, -1);
  const PlaneFrame frame = planeAngles(cross(startTangent, leaving));
  // The part of the leaving direction across the arriving one points to the centre.
  const Vector inward = normalize(subtract(leaving, scale(arriving, dot(arriving, leaving))));
  const Vector q0 = toPlaneFrame(start, frame);
  Vector centre = toPlaneFrame(add(start, scale(inward, radius)), frame);
  centre.z = q0.z;  // in the arc's plane, where both fits put it
  ArcSegment arc = circleInFrame(frame, centre, q0);
  arc.startTangent = startTangent;
  arc.endTangent = leaving;
  arc.minorArc = isMinorArc(start, end, startTangent);
  return arc;
}

}  // namespace arcweave
