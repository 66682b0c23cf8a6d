// ArcSegment: one fitted arc of the path, as the fits hand it to the driver
// and the scene writers.
#pragma once

#include "geometry/vector.h"

struct ArcSegment {
  // Centre of the arc's circle in the arc's plane frame, not in the world.
  Vector centre;
  long double majorRadius = 0;
  // The plane frame goes back to the world by a turn about Y by -angleY,
  // then about X by +angleX. Both lie strictly between -pi/2 and pi/2.
  long double angleX = 0;
  long double angleY = 0;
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
