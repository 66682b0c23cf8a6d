// The first arc of a path: the circle through three control points, and the
// arc on it from the first point through the second to the third.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

namespace arcweave {

// Centre of the circle through three plane-frame points, from their x and y;
// its z is a's.
Vector centreThroughPoints(Vector a, Vector b, Vector c);
// The arc from p0 to p2 on the circle through all three points. Coincident
// or collinear points still give finite values: a radius of 0 or a huge one.
ArcSegment fitArcThroughPoints(Vector p0, Vector p1, Vector p2);

}  // namespace arcweave
