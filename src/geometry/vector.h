// Vector: a point or a direction in space, and the nine operations on it.
// Every operation reads all of its inputs before it writes, so a result may
// overwrite one of its own inputs.
#pragma once

#include "base/extended_real.h"

struct Vector {
  long double x = 0;
  long double y = 0;
  long double z = 0;
};

// The right-handed cross product a x b.
Vector cross(Vector a, Vector b);
// Divides by the length; a vector of length exactly zero stays as it is.
void normalize(Vector& v);
// The sine and cosine of one angle, worked out once for every vector turned by it.
struct Turn {
  long double sine = 0;
  long double cosine = 1;
};
Turn turnBy(long double angle);

// Turns v by -angle about X (the sense is the opposite of rotateY's).
Vector rotateX(Vector v, long double angle);
Vector rotateX(Vector v, Turn turn);
// Turns v by +angle about Y.
Vector rotateY(Vector v, long double angle);
Vector rotateY(Vector v, Turn turn);
Vector add(Vector a, Vector b);
Vector subtract(Vector a, Vector b);
void scale(Vector& v, long double factor);
void addScalar(Vector& v, long double d);
long double distance(Vector a, Vector b);
