// The ring's angles and the quads' normals.
#include "mesh/ring_table.h"

#include <cmath>

#include "mesh/tube_frame.h"

namespace arcweave {

// Tabulates the cosines and sines that place a ring's vertices and quad normals, and averages a
// band's two ring frames.
RingTable ringTable(std::uint32_t sides, long double radius) {
  RingTable table;
  table.sides = sides;
  table.radius = radius;
  for (std::uint32_t k = 0; k < sides; ++k) {
    const long double a = 2 * kHalfTurn * k / sides;
    // With 4 sides, k = 1 gives 135 degrees, midway between the vertices at 90 and 180.
    const long double mid = 2 * kHalfTurn * (2 * k + 1) / (2 * static_cast<long double>(sides));
    table.cosines.push_back(std::cos(a));
    table.sines.push_back(std::sin(a));
    table.midCosines.push_back(std::cos(mid));
    table.midSines.push_back(std::sin(mid));
  }
  return table;
}

QuadFrame quadFrame(const Band& band) {
  return {normalize(add(band.fromFrame.first, band.toFrame.first)),
          normalize(add(band.fromFrame.second, band.toFrame.second))};
}

}  // namespace arcweave
