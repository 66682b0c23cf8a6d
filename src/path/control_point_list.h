// ControlPointList: every control point on the path, in input order. Kept in
// chunks so that a long path never has to be copied as it grows.
#pragma once

#include <deque>

#include "geometry/vector.h"

namespace arcweave {

using ControlPointList = std::deque<Vector>;

}  // namespace arcweave
