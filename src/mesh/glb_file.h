// The mesh as binary glTF 2.0 (.glb): one mesh of one triangle primitive,
// positions and normals interleaved as float32, unsigned-int indices, one
// node, and a material of the tube's green named after the patch's texture.
#pragma once

#include <string>

#include "base/text_sink.h"
#include "mesh/mesh_bytes.h"
#include "mesh/mesh_sink.h"
#include "mesh/ring_table.h"

namespace arcweave {

class GlbFile final : public MeshSink {
 public:
  GlbFile(TextSink& out, std::string patchName, const RingTable& table)
      : out_(out), patchName_(std::move(patchName)), table_(table) {}

  // The positions' bounds, which the header holds; the vertices; the indices.
  int walks() const override { return 3; }
  void beginWalk(int walk, const MeshCounts& counts) override;
  void ring(const RingFrame& ring) override;
  void band(const Band& band) override;
  void cap(const Cap& cap) override;
  void endWalk() override {}

  // The file's size for these counts, which its header holds in 32 bits.
  static std::uint64_t fileSize(const MeshCounts& counts, const std::string& patchName);

 private:
  void include(Vector position);

  TextSink& out_;
  std::string patchName_;
  const RingTable& table_;
  int walk_ = 0;
  VertexNumbering numbering_;
  Float3 low_, high_;
  bool bounded_ = false;
};

}  // namespace arcweave
