// Vertex records and triangle indices shared by PLY and glTF.
#include "mesh/mesh_vertices.h"

#include <algorithm>
#include <cstring>

#include "mesh/mesh_bytes.h"

namespace arcweave {

namespace {

// Packs rings, caps and bands into binary records: 24-byte vertices of six float32 values, and
// triangles of three uint32 indices behind an optional prefix. Ring vertices and band triangles
// are gathered in a stack buffer and reach the sink in batches, while cap records go one by one.
// Nothing is kept between calls, so the indices match the vertices only if the caller writes rings
// and caps in the order VertexNumbering counts them.
constexpr std::size_t kVertexSize = 24;
// Bytes are gathered this many vertices or quads at a time before they go to
// the file: copied one record at a time, each copy would wait on the stores
// that just made the record.
constexpr std::uint32_t kBatch = 64;

char* putVertex(char* p, Vector position, Vector normal) {
  return putFloat3(putFloat3(p, toFloat3(position)), toFloat3(normal));
}

void putVertex(TextSink& out, Vector position, Vector normal) {
  char bytes[kVertexSize];
  putVertex(bytes, position, normal);
  writeText(out, std::string_view(bytes, sizeof bytes));
}

char* putTriangle(char* p, std::string_view prefix, std::uint64_t a, std::uint64_t b,
                  std::uint64_t c) {
  // An empty prefix may have no bytes at all to copy from.
  if (!prefix.empty()) std::memcpy(p, prefix.data(), prefix.size());
  p += prefix.size();
  // Narrowing loses nothing as long as the vertex count fits 32 bits, which MeshWriter::finish
  // checks before it starts a walk.
  p = putUint32(p, static_cast<std::uint32_t>(a));
  p = putUint32(p, static_cast<std::uint32_t>(b));
  return putUint32(p, static_cast<std::uint32_t>(c));
}

void putTriangle(TextSink& out, std::string_view prefix, std::uint64_t a, std::uint64_t b,
                 std::uint64_t c) {
  // Room for three 4-byte indices and a prefix of at most 4 bytes; a one-byte prefix makes 13.
  char bytes[16];
  const char* end = putTriangle(bytes, prefix, a, b, c);
  writeText(out, std::string_view(bytes, static_cast<std::size_t>(end - bytes)));
}

}  // namespace

void writeRingVertices(TextSink& out, const RingTable& table, const RingFrame& ring) {
  char bytes[kBatch * kVertexSize];
  for (std::uint32_t first = 0; first < table.sides; first += kBatch) {
    char* p = bytes;
    // The last batch may be short: 100 sides go out as 64 vertices, then 36.
    const std::uint32_t end = std::min(table.sides, first + kBatch);
    for (std::uint32_t k = first; k < end; ++k) {
      const Vector normal = ringNormal(table, ring, k);
      p = putVertex(p, add(ring.centre, scale(normal, table.radius)), normal);
    }
    writeText(out, std::string_view(bytes, static_cast<std::size_t>(p - bytes)));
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
  // Indexed by a corner's `ring`, 0 or 1. A closed tube's last band has `to` 0, which joins it
  // back to ring 0.
  const std::uint64_t base[2] = {numbering.ring(band.from), numbering.ring(band.to)};
  const auto sides = static_cast<std::uint32_t>(numbering.sides);
  char bytes[kBatch * 2 * 16];
  for (std::uint32_t first = 0; first < sides; first += kBatch) {
    char* p = bytes;
    const std::uint32_t end = std::min(sides, first + kBatch);
    for (std::uint32_t k = first; k < end; ++k) {
      const QuadTriangles quad = quadTriangles(band, k, sides);
      for (const auto& t : quad.corners)
        p = putTriangle(p, prefix, base[t[0].ring] + t[0].vertex, base[t[1].ring] + t[1].vertex,
                        base[t[2].ring] + t[2].vertex);
    }
    writeText(out, std::string_view(bytes, static_cast<std::size_t>(p - bytes)));
  }
  flushIfFull(out);
}

void writeCapIndices(TextSink& out, const VertexNumbering& numbering, const Cap& cap,
                     std::string_view prefix) {
  const std::uint64_t centre = numbering.cap(cap.atStart);
  const std::uint64_t sides = numbering.sides;
  for (std::uint64_t k = 0; k < sides; ++k) {
    // The rim copies directly follow the centre: with 4 sides the start cap's centre is 4 and its
    // rim 5 to 8, the last triangle wrapping from 8 to 5.
    const std::uint64_t rim = centre + 1 + k;
    const std::uint64_t next = centre + 1 + (k + 1 == sides ? 0 : k + 1);
    // The start cap faces against the walk's direction, so its corners are swapped to stay
    // counter-clockwise from outside.
    if (cap.atStart)
      putTriangle(out, prefix, centre, next, rim);
    else
      putTriangle(out, prefix, centre, rim, next);
  }
}

}  // namespace arcweave
