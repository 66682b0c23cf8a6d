// The turns that carry a frame along the tube's centre line: about a circle's
// axis along an arc, the least turn from one direction to another at a
// junction, and the signed angle between two frames about their tangent.
#pragma once

#include "geometry/vector.h"

namespace arcweave {

inline constexpr long double kHalfTurn = 3.141592653589793238462643383279502884L;  // pi

// v turned about the unit axis by the angle whose sine and cosine `turn`
// holds, counter-clockwise as seen from the axis's tip.
[[nodiscard]] Vector turnAbout(Vector v, Vector axis, Turn turn);

// v carried by the least turn that takes the unit direction `from` to the unit
// direction `to` (about their cross product). The two may not be opposite.
[[nodiscard]] Vector leastTurn(Vector v, Vector from, Vector to);

// The angle, in (-pi, pi], that turns `from` into `to` about the unit axis,
// both taken in the plane across the axis.
[[nodiscard]] long double angleAbout(Vector from, Vector to, Vector axis);

// A unit vector across the unit tangent: the world axis the tangent is least
// along, with its part along the tangent taken away. Where the tube's frame
// starts.
[[nodiscard]] Vector firstFrame(Vector tangent);

}  // namespace arcweave
