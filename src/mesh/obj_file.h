// The mesh as Wavefront OBJ text: one object named after the patch, each
// vertex as a `v` line with its normal as a `vn` line, each triangle as
// `f v//vn`. A cap reuses its ring's vertices with the cap's own normal.
#pragma once

#include <string>

#include "base/text_sink.h"
#include "mesh/mesh_sink.h"
#include "mesh/ring_table.h"

namespace arcweave {

class ObjFile final : public MeshSink {
 public:
  ObjFile(TextSink& out, std::string patchName, const RingTable& table)
      : out_(out), patchName_(std::move(patchName)), table_(table) {}

  void beginWalk(int walk, const MeshCounts& counts) override;
  void ring(const RingFrame& ring) override;
  void band(const Band& band) override;
  void cap(const Cap& cap) override;
  void endWalk() override {}

 private:
  // The number of ring `ring`'s vertex 0 (from 1, as OBJ counts).
  std::uint64_t base(std::uint64_t ring) const;

  TextSink& out_;
  std::string patchName_;
  const RingTable& table_;
  std::uint64_t vertices_ = 0;  // written so far
  std::uint64_t rings_ = 0;
  std::uint64_t firstBase_ = 0, previousBase_ = 0, currentBase_ = 0;
};

}  // namespace arcweave
