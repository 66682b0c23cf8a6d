// Placeholder until this piece lands.
#include "geometry/arc_from_tangent.h"
Vector centreFromTangent(Vector s, Vector, Vector) { return s; }
void fitArcFromTangent(Vector, Vector, ArcSegment&) {}
