// ArcSegment: one fitted arc of the path, as the fits hand it to the driver
// and the scene writers.
#pragma once

#include "geometry/plane_frame.h"
#include "geometry/vector.h"

namespace arcweave {

struct ArcSegment {
  // Centre of the arc's circle in the arc's plane frame, not in the world.
  Vector centre;
  long double majorRadius = 0;
  // The plane frame goes back to the world by a turn about Y by -angleY,
  // then about X by +angleX. Both lie strictly between -pi/2 and pi/2.
  long double angleX = 0;
  long double angleY = 0;
  // Their sines and cosines, as the fit worked them out.
  Turn turnX;
  Turn turnY;
  // World-frame tangents, not normalised, both pointing away from the arc
  // that remains after clipping: it leaves its start point against
  // startTangent and arrives at its end point along endTangent.
  Vector startTangent;
  Vector endTangent;
  // The kept arc spans less than half a turn.
  bool minorArc = false;
};

// With tangents pointing away from the kept arc, the end lies behind the
// start plane exactly when the arc turns through less than half a circle.
inline bool isMinorArc(Vector start, Vector end, Vector startTangent) {
  return dot(subtract(end, start), startTangent) < 0;
}

// An arc's circle as both fits find it: the frame's angles, the plane-frame
// centre, and the radius measured from the plane-frame start point.
inline ArcSegment circleInFrame(const PlaneFrame& frame, Vector centre, Vector planeStart) {
  ArcSegment arc;
  arc.angleX = frame.angleX;
  arc.angleY = frame.angleY;
  arc.turnX = frame.intoX;
  arc.turnY = frame.intoY;
  arc.centre = centre;
  arc.majorRadius = distance(planeStart, centre);
  return arc;
}

}  // namespace arcweave
