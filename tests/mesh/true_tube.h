// The tube a mesh stands for, rebuilt for the tests from the pieces the path
// handed its writers (each arc's circle from its plane frame and radius),
// and the measures the mesh tests take: the distance of a point from the
// tube's surface, points sampled densely on it, and the distance of a point
// from a triangle mesh.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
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

// Points on the surface: `around` about the centre line at every step of at
// most `step` along it, and on each cap rings of them out to the rim.
std::vector<Vector> surfaceSamples(const TrueTube& tube, int around, long double step);

// The distance from a point to the nearest of a mesh's triangles, where one
// lies within `reach` of it (infinity otherwise), found through a grid of
// cells that each list the triangles within `reach` of them.
class MeshDistance {
 public:
  MeshDistance(const std::vector<Vector>& vertices,
               const std::vector<std::array<std::uint64_t, 3>>& triangles, long double reach);
  long double operator()(Vector x) const;

 private:
  std::int64_t key(std::int64_t i, std::int64_t j, std::int64_t k) const;
  const std::vector<Vector>& vertices_;
  const std::vector<std::array<std::uint64_t, 3>>& triangles_;
  long double cell_ = 1;
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
};

}  // namespace arcweave::test
