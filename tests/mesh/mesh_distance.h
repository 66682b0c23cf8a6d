// How far the true tube's surface strays from a triangle mesh: the distance
// of a point from the nearest triangle, and the point of the tube's sides
// farthest from the mesh.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/vector.h"
#include "mesh/true_tube.h"

namespace arcweave::test {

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
  // Each triangle's bounding sphere, which passes over most triangles cheaply.
  std::vector<Vector> centres_;
  std::vector<long double> radii_;
  long double cell_ = 1;
  std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
};

struct FarthestPoint {
  Vector point;
  long double distance = 0;
};

// The point of the tube's sides farthest from the mesh of `sides` a ring
// made for `deviation`: a sweep at half a side around and, along an arc, a
// quarter of the longest segment the deviation allows, then a climb from
// the sweep's highest points on each piece to the top of their bump.
FarthestPoint farthestSidePoint(const TrueTube& tube, const MeshDistance& toMesh,
                                std::uint32_t sides, long double deviation);

}  // namespace arcweave::test
