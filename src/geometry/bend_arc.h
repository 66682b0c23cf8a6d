// The arc of a bend between two straight runs, made from what it is: the
// circle of a given radius that touches both runs, rather than one fitted
// through its ends, whose slope stand-ins move a circle between runs along
// the axes by some 1e-9 of its radius.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

namespace arcweave {

// The arc of `radius` that leaves `start` along the unit `arriving` and
// turns towards the unit `leaving` until, at `end`, it runs along that:
// laid out as the fits lay out theirs, in the plane frame of its start
// tangent (-arriving) and its end tangent (`leaving`), which is the plane of
// its tangent and chord too, but not lost in rounding where the chord is
// short beside the coordinates.
ArcSegment bendArc(Vector start, Vector arriving, Vector end, Vector leaving, long double radius);

}  // namespace arcweave
