// The captured mesh: rings' vertices as the formats compute them, a cap's
// centre as one more vertex with the rim shared.
#include "mesh/mesh_capture.h"

namespace arcweave {

void MeshCapture::ring(const RingFrame& ring) {
  rings.push_back({ring.centre, ring.first, vertices.size()});
  for (std::uint32_t k = 0; k < table.sides; ++k) vertices.push_back(ringVertex(table, ring, k));
}

void MeshCapture::band(const Band& band) {
  bands.push_back(band);
  const std::uint64_t base[2] = {rings.at(band.from).base, rings.at(band.to).base};
  for (std::uint32_t k = 0; k < table.sides; ++k)
    for (const auto& t : quadTriangles(band, k, table.sides).corners)
      triangles.push_back({base[t[0].ring] + t[0].vertex, base[t[1].ring] + t[1].vertex,
                           base[t[2].ring] + t[2].vertex});
}

void MeshCapture::cap(const Cap& cap) {
  ++caps;
  const std::uint64_t centre = vertices.size();
  vertices.push_back(cap.centre);
  const std::uint64_t rim = rings.at(cap.ring).base;
  for (std::uint32_t k = 0; k < table.sides; ++k) {
    const std::uint64_t next = rim + (k + 1 == table.sides ? 0 : k + 1);
    if (cap.atStart)
      triangles.push_back({centre, next, rim + k});
    else
      triangles.push_back({centre, rim + k, next});
  }
}

}  // namespace arcweave
