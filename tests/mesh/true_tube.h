// The tube a mesh stands for, rebuilt for the tests from the pieces the path
// handed its writers (each arc's circle from its plane frame and radius):
// the distance of a point from the tube's surface, and points on it.
#pragma once

#include <vector>

#include "geometry/piece.h"
#include "geometry/vector.h"

namespace arcweave::test {

struct TruePiece {
  bool arc = false;
  Vector start, end;
  Vector centre, axis;  // the arc turns counter-clockwise about the axis
  Vector u, v;          // the unit radius at the start, and axis x u
  long double radius = 0, angle = 0, length = 0;
  Vector direction;  // a straight piece's unit direction
};

struct TrueTube {
  std::vector<TruePiece> pieces;
  long double radius = 0;
  bool closed = false;  // no caps
};

TrueTube trueTube(const std::vector<Piece>& pieces, long double radius, bool closed);

// The centre line at arc length t along the piece, and its unit tangent.
Vector centreAt(const TruePiece& piece, long double t);
Vector tangentAt(const TruePiece& piece, long double t);
// Where along the piece the centre line comes nearest to a point on it.
long double lengthAt(const TruePiece& piece, Vector onIt);

// The distance from the surface: the side of every piece, and the flat caps
// of an open tube.
long double surfaceDistance(const TrueTube& tube, Vector x);

// The point on the side of the piece at arc length t along it, at `angle`
// about the centre line from a direction that the tangent there alone fixes.
Vector sidePoint(const TruePiece& piece, long double radius, long double t, long double angle);

// Points on the flat caps of an open tube: rings of `around` each, from the
// centre out to the rim.
std::vector<Vector> capSamples(const TrueTube& tube, int around);

}  // namespace arcweave::test
