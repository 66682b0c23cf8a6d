// Every later arc: the circle through a start and an end point that touches
// the path's tangent at the start point.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

namespace arcweave {

// Centre of the circle through plane-frame points s and e touching direction
// t at s, from their x and y; its z is s's.
Vector centreFromTangent(Vector s, Vector e, Vector t);
// The arc that leaves `start` against `startTangent` (which it keeps as its
// own) and ends at `end`. A tangent along the chord, or end equal to start,
// still gives finite values: a huge radius or one of 0.
ArcSegment fitArcFromTangent(Vector start, Vector startTangent, Vector end);

}  // namespace arcweave
