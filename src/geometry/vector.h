// Vector: a point or a direction in space, and the operations on it. Every
// operation takes its inputs by value and returns its result, so a result may
// be stored over one of its own inputs.
#pragma once

#include <cmath>

#include "base/extended_real.h"

namespace arcweave {

struct Vector {
  long double x = 0;
  long double y = 0;
  long double z = 0;
};

// The small operations are inline: the fits and the writers run them for
// every arc of paths that may hold millions.

// The right-handed cross product a x b.
[[nodiscard]] inline Vector cross(Vector a, Vector b) {
  return {a.y * b.z - b.y * a.z, -(a.x * b.z - b.x * a.z), a.x * b.y - b.x * a.y};
}
// a.x*b.x + a.y*b.y + a.z*b.z, summed in that order.
[[nodiscard]] inline long double dot(Vector a, Vector b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// v divided by its length; a vector of length exactly zero comes back as it is.
[[nodiscard]] Vector normalize(Vector v);

// The sine and cosine of one angle, worked out once for every vector turned by it.
struct Turn {
  long double sine = 0;
  long double cosine = 1;
};
[[nodiscard]] Turn turnBy(long double angle);

// Turns v by -angle about X (the sense is the opposite of rotateY's).
[[nodiscard]] inline Vector rotateX(Vector v, Turn turn) {
  const long double s = turn.sine;
  const long double c = turn.cosine;
  return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}
[[nodiscard]] Vector rotateX(Vector v, long double angle);
// Turns v by +angle about Y.
[[nodiscard]] inline Vector rotateY(Vector v, Turn turn) {
  const long double s = turn.sine;
  const long double c = turn.cosine;
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
[[nodiscard]] Vector rotateY(Vector v, long double angle);

[[nodiscard]] inline Vector add(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
[[nodiscard]] inline Vector subtract(Vector a, Vector b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
[[nodiscard]] inline Vector scale(Vector v, long double factor) {
  return {v.x * factor, v.y * factor, v.z * factor};
}
// d added to every component.
[[nodiscard]] inline Vector addScalar(Vector v, long double d) {
  return {v.x + d, v.y + d, v.z + d};
}
[[nodiscard]] long double distance(Vector a, Vector b);
// Equal component by component, as the numbers compare (0 and -0 alike).
[[nodiscard]] inline bool sameVector(Vector a, Vector b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}
// The largest of |x|, |y| and |z|, for finite components.
[[nodiscard]] inline long double largestMagnitude(Vector v) {
  const long double x = std::fabs(v.x), y = std::fabs(v.y), z = std::fabs(v.z);
  const long double xy = x > y ? x : y;
  return xy > z ? xy : z;
}

}  // namespace arcweave
