// Vector: a point or a direction in space, and the operations on it. Every
// operation takes its inputs by value and returns its result, so a result may
// be stored over one of its own inputs.
#pragma once

#include "base/extended_real.h"

struct Vector {
  long double x = 0;
  long double y = 0;
  long double z = 0;
};

// The right-handed cross product a x b.
[[nodiscard]] Vector cross(Vector a, Vector b);
// a.x*b.x + a.y*b.y + a.z*b.z, summed in that order.
[[nodiscard]] long double dot(Vector a, Vector b);
// v divided by its length; a vector of length exactly zero comes back as it is.
[[nodiscard]] Vector normalize(Vector v);

// The sine and cosine of one angle, worked out once for every vector turned by it.
struct Turn {
  long double sine = 0;
  long double cosine = 1;
};
[[nodiscard]] Turn turnBy(long double angle);

// Turns v by -angle about X (the sense is the opposite of rotateY's).
[[nodiscard]] Vector rotateX(Vector v, Turn turn);
[[nodiscard]] Vector rotateX(Vector v, long double angle);
// Turns v by +angle about Y.
[[nodiscard]] Vector rotateY(Vector v, Turn turn);
[[nodiscard]] Vector rotateY(Vector v, long double angle);

[[nodiscard]] Vector add(Vector a, Vector b);
[[nodiscard]] Vector subtract(Vector a, Vector b);
[[nodiscard]] Vector scale(Vector v, long double factor);
// d added to every component.
[[nodiscard]] Vector addScalar(Vector v, long double d);
[[nodiscard]] long double distance(Vector a, Vector b);
