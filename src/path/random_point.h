// The candidate search of the random-path directive: a point drawn in a box,
// preferably within a given distance of the point the path stands at.
#pragma once

#include "geometry/vector.h"

namespace arcweave {

// Draws a point between the corners; when `reference` lies strictly inside
// the box widened by `limit`, draws again (up to 10000 times) until a point
// lies within `limit` of it, else takes one more draw untested. Each point
// costs three draws, the first one's included even when it is not returned.
Vector randomPointNear(Vector corner1, Vector corner2, Vector reference, long double limit);

}  // namespace arcweave
