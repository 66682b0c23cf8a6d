// Placeholder until this piece lands.
#include "geometry/arc_through_points.h"
Vector centreThroughPoints(Vector a, Vector, Vector) { return a; }
void fitArcThroughPoints(Vector, Vector, Vector, ArcSegment&) {}
