// Vertex records and triangle indices shared by PLY and glTF.
#include "mesh/mesh_vertices.h"

#include <cstring>

#include "mesh/mesh_bytes.h"

namespace arcweave {

namespace {

constexpr std::size_t kVertexSize = 24;

void putVertex(TextSink& out, Vector position, Vector normal) {
  char bytes[kVertexSize];
  putFloat3(putFloat3(bytes, toFloat3(position)), toFloat3(normal));
  writeText(out, std::string_view(bytes, sizeof bytes));
}

void putTriangle(TextSink& out, std::string_view prefix, std::uint64_t a, std::uint64_t b,
                 std::uint64_t c) {
  char bytes[16];
  std::memcpy(bytes, prefix.data(), prefix.size());
  char* p = bytes + prefix.size();
  p = putUint32(
      putUint32(putUint32(p, static_cast<std::uint32_t>(a)), static_cast<std::uint32_t>(b)),
      static_cast<std::uint32_t>(c));
  writeText(out, std::string_view(bytes, static_cast<std::size_t>(p - bytes)));
}

}  // namespace

void writeRingVertices(TextSink& out, const RingTable& table, const RingFrame& ring) {
  for (std::uint32_t k = 0; k < table.sides; ++k) {
    const Vector normal = ringNormal(table, ring, k);
    putVertex(out, add(ring.centre, scale(normal, table.radius)), normal);
  }
  flushIfFull(out);
}

void writeCapVertices(TextSink& out, const RingTable& table, const Cap& cap) {
  putVertex(out, cap.centre, cap.normal);
  for (std::uint32_t k = 0; k < table.sides; ++k)
    putVertex(out, ringVertex(table, cap.rim, k), cap.normal);
}

void writeBandIndices(TextSink& out, const VertexNumbering& numbering, const Band& band,
                      std::string_view prefix) {
  const std::uint64_t base[2] = {numbering.ring(band.from), numbering.ring(band.to)};
  const auto sides = static_cast<std::uint32_t>(numbering.sides);
  for (std::uint32_t k = 0; k < sides; ++k) {
    const QuadTriangles quad = quadTriangles(band, k, sides);
    for (const auto& t : quad.corners)
      putTriangle(out, prefix, base[t[0].ring] + t[0].vertex, base[t[1].ring] + t[1].vertex,
                  base[t[2].ring] + t[2].vertex);
  }
  flushIfFull(out);
}

void writeCapIndices(TextSink& out, const VertexNumbering& numbering, const Cap& cap,
                     std::string_view prefix) {
  const std::uint64_t centre = numbering.cap(cap.atStart);
  const std::uint64_t sides = numbering.sides;
  for (std::uint64_t k = 0; k < sides; ++k) {
    const std::uint64_t rim = centre + 1 + k;
    const std::uint64_t next = centre + 1 + (k + 1 == sides ? 0 : k + 1);
    if (cap.atStart)
      putTriangle(out, prefix, centre, next, rim);
    else
      putTriangle(out, prefix, centre, rim, next);
  }
}

}  // namespace arcweave
