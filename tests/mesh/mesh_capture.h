// A mesh sink for tests that keeps the whole mesh in extended precision: the
// rings (centre and vertices), every vertex and every triangle, with vertex
// numbers shared as the file formats share them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "mesh/mesh_sink.h"
#include "mesh/ring_table.h"

namespace arcweave {

struct CapturedRing {
  Vector centre;
  Vector first;            // vertex 0's direction from the centre
  std::uint64_t base = 0;  // the number of its vertex 0
};

struct MeshCapture final : MeshSink {
  explicit MeshCapture(const RingTable& ringTable) : table(ringTable) {}

  void beginWalk(int, const MeshCounts& meshCounts) override { counts = meshCounts; }
  void ring(const RingFrame& ring) override;
  void band(const Band& band) override;
  void cap(const Cap& cap) override;
  void endWalk() override {}

  const RingTable& table;
  MeshCounts counts;
  std::vector<CapturedRing> rings;
  std::vector<Vector> vertices;
  std::vector<std::array<std::uint64_t, 3>> triangles;
  std::vector<Band> bands;
  int caps = 0;
};

}  // namespace arcweave
