// The mesh as binary little-endian PLY: a text header with the counts, every
// vertex with its normal as float32, then every triangle as three indices.
#pragma once

#include <string>

#include "base/text_sink.h"
#include "mesh/mesh_sink.h"
#include "mesh/ring_table.h"

namespace arcweave {

class PlyFile final : public MeshSink {
 public:
  PlyFile(TextSink& out, std::string patchName, const RingTable& table)
      : out_(out), patchName_(std::move(patchName)), table_(table) {}

  // The vertices, then the triangles.
  int walks() const override { return 2; }
  void beginWalk(int walk, const MeshCounts& counts) override;
  void ring(const RingFrame& ring) override;
  void band(const Band& band) override;
  void cap(const Cap& cap) override;
  void endWalk() override {}

 private:
  TextSink& out_;
  std::string patchName_;
  const RingTable& table_;
  int walk_ = 0;
  VertexNumbering numbering_;
};

}  // namespace arcweave
