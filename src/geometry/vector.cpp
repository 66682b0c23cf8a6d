// Vector arithmetic in extended precision, each formula in its defining order.
#include "geometry/vector.h"

#include <cmath>

namespace arcweave {

Vector normalize(Vector v) {
  const long double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Dividing by a zero length would make every component a NaN.
  if (length == 0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

Turn turnBy(long double angle) { return {std::sin(angle), std::cos(angle)}; }

// An angle of pi/2 takes +y to -z, within rounding; each call recomputes sine and cosine, so share
// one Turn across many vectors.
Vector rotateX(Vector v, long double angle) { return rotateX(v, turnBy(angle)); }

Vector rotateY(Vector v, long double angle) { return rotateY(v, turnBy(angle)); }

// Swapping a and b gives the same result, since squaring drops the signs.
long double distance(Vector a, Vector b) {
  const long double dx = a.x - b.x;
  const long double dy = a.y - b.y;
  const long double dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace arcweave
