// Vector arithmetic in extended precision, each formula in its defining order.
#include "geometry/vector.h"

#include <cmath>

Vector cross(Vector a, Vector b) {
  return {a.y * b.z - b.y * a.z, -(a.x * b.z - b.x * a.z), a.x * b.y - b.x * a.y};
}

long double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector normalize(Vector v) {
  const long double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  if (length == 0) return v;
  return {v.x / length, v.y / length, v.z / length};
}

Turn turnBy(long double angle) { return {std::sin(angle), std::cos(angle)}; }

Vector rotateX(Vector v, Turn turn) {
  const long double s = turn.sine;
  const long double c = turn.cosine;
  return {v.x, v.y * c + v.z * s, -v.y * s + v.z * c};
}

Vector rotateX(Vector v, long double angle) { return rotateX(v, turnBy(angle)); }

Vector rotateY(Vector v, Turn turn) {
  const long double s = turn.sine;
  const long double c = turn.cosine;
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

Vector rotateY(Vector v, long double angle) { return rotateY(v, turnBy(angle)); }

Vector add(Vector a, Vector b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

Vector subtract(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Vector scale(Vector v, long double factor) { return {v.x * factor, v.y * factor, v.z * factor}; }

Vector addScalar(Vector v, long double d) { return {v.x + d, v.y + d, v.z + d}; }

long double distance(Vector a, Vector b) {
  const long double dx = a.x - b.x;
  const long double dy = a.y - b.y;
  const long double dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
