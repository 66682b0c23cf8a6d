// How finely the mesh follows the tube: the sides of every ring and the
// segments of every arc that keep it within the deviation the run allows
// (docs/mesh-deviation.md derives the split).
#pragma once

#include <cstdint>

namespace arcweave {

struct MeshBudget {
  long double radius = 0;  // the tube's
  // Sides of every ring; 0 where more than a 32-bit count could hold.
  std::uint32_t sides = 0;
  // What the sides leave of the deviation for the arcs' segments.
  long double along = 0;
};

// `deviation` as the run gives it, less `rounding`, the most that storing a
// vertex can move it (at most half the deviation is given to that).
MeshBudget meshBudget(long double radius, long double deviation, long double rounding);

// The fewest segments of an arc of radius `arcRadius` turning through
// `angle` radians that keep the budget, each turning at most a quarter turn.
// Saturates at 2^32.
std::uint64_t arcSegments(const MeshBudget& budget, long double arcRadius, long double angle);

// How far the chord of an arc of radius `radius` turning through `angle`
// lies from it at its middle: radius (1 - cos(angle / 2)).
long double sagitta(long double radius, long double angle);

}  // namespace arcweave
