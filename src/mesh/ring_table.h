// The angles round a ring, worked out once for the whole mesh, and the
// vertices, normals and index numbering every format shares.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh_sink.h"

namespace arcweave {

struct RingTable {
  std::uint32_t sides = 0;
  long double radius = 0;
  // cos and sin of 2 pi k / sides, and of the angle halfway to the next vertex.
  std::vector<long double> cosines, sines, midCosines, midSines;
};

RingTable ringTable(std::uint32_t sides, long double radius);

inline Vector ringNormal(const RingTable& table, const RingFrame& ring, std::uint32_t k) {
  return add(scale(ring.first, table.cosines[k]), scale(ring.second, table.sines[k]));
}

inline Vector ringVertex(const RingTable& table, const RingFrame& ring, std::uint32_t k) {
  return add(ring.centre, scale(ringNormal(table, ring, k), table.radius));
}

// Where the band's from-ring vertex k is in the ring's own numbering.
inline std::uint32_t fromVertex(const Band& band, std::uint32_t k, std::uint32_t sides) {
  return band.reversed ? (sides - k) % sides : k;
}

// The two triangles of quad k of a band, as (ring, vertex) pairs: 0 for the
// from-ring, 1 for the to-ring; counter-clockwise seen from outside.
struct QuadCorner {
  int ring;
  std::uint32_t vertex;
};
struct QuadTriangles {
  QuadCorner corners[2][3];
};
inline QuadTriangles quadTriangles(const Band& band, std::uint32_t k, std::uint32_t sides) {
  const std::uint32_t next = k + 1 == sides ? 0 : k + 1;
  const std::uint32_t a = fromVertex(band, k, sides), a1 = fromVertex(band, next, sides);
  if (band.turnedForwards) return {{{{0, a}, {0, a1}, {1, k}}, {{0, a1}, {1, next}, {1, k}}}};
  return {{{{0, a}, {0, a1}, {1, next}}, {{0, a}, {1, next}, {1, k}}}};
}

// The frame halfway along a band: the mean of its two rings' frames.
struct QuadFrame {
  Vector first;
  Vector second;
};
QuadFrame quadFrame(const Band& band);
// The unit normal of quad k, the tube's normal halfway between its rings and
// its vertices: that of the quad's plane where the band is not turned.
inline Vector quadNormal(const RingTable& table, const QuadFrame& frame, std::uint32_t k) {
  return add(scale(frame.first, table.midCosines[k]), scale(frame.second, table.midSines[k]));
}

// Vertex numbering for formats that tie a normal to each vertex: ring 0,
// then for an open tube the start cap's centre and rim copies, the other
// rings, the end cap's centre and rim copies.
struct VertexNumbering {
  std::uint64_t sides = 0;
  std::uint64_t rings = 0;
  bool open = false;
  std::uint64_t capBlock() const { return sides + 1; }
  std::uint64_t ring(std::uint64_t i) const { return i * sides + (open && i > 0 ? capBlock() : 0); }
  std::uint64_t cap(bool atStart) const { return atStart ? sides : rings * sides + capBlock(); }
  std::uint64_t count() const { return rings * sides + (open ? 2 * capBlock() : 0); }
};

inline VertexNumbering vertexNumbering(const MeshCounts& counts) {
  return {counts.sides, counts.rings, !counts.closed && counts.rings > 0};
}

}  // namespace arcweave
