// Every later arc: the circle through a start and an end point that touches
// the path's tangent at the start point.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

// Centre of the circle through plane-frame points s and e touching direction
// t at s, from their x and y; its z is s's.
Vector centreFromTangent(Vector s, Vector e, Vector t);
// Reads arc.startTangent; sets centre, majorRadius, angleX, angleY, endTangent.
void fitArcFromTangent(Vector start, Vector end, ArcSegment& arc);
