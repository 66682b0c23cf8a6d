// A point as the reports on standard error quote it.
#pragma once

#include <string>

#include "geometry/vector.h"

namespace arcweave {

// "(x, y, z)", each coordinate in the console's form without its padding.
std::string quotedPoint(Vector p);

}  // namespace arcweave
