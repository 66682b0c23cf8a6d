// The first arc of a path: the circle through three control points, and the
// arc on it from the first point through the second to the third.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

// Centre of the circle through three plane-frame points, from their x and y;
// its z is a's.
Vector centreThroughPoints(Vector a, Vector b, Vector c);
// Sets centre, majorRadius, angleX, angleY, startTangent and endTangent.
void fitArcThroughPoints(Vector p0, Vector p1, Vector p2, ArcSegment& arc);
