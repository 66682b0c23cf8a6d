// The mesh as binary STL: an 80-byte header, the triangle count, and each
// triangle as its facet normal, three corners and a zero attribute.
#pragma once

#include <string>
#include <vector>

#include "base/text_sink.h"
#include "mesh/mesh_bytes.h"
#include "mesh/mesh_sink.h"
#include "mesh/ring_table.h"

namespace arcweave {

class StlFile final : public MeshSink {
 public:
  StlFile(TextSink& out, std::string patchName, const RingTable& table)
      : out_(out), patchName_(std::move(patchName)), table_(table) {}

  void beginWalk(int walk, const MeshCounts& counts) override;
  void ring(const RingFrame& ring) override;
  void band(const Band& band) override;
  void cap(const Cap& cap) override;
  void endWalk() override;

 private:
  const std::vector<Float3>& corners(std::uint64_t ring) const;

  TextSink& out_;
  std::string patchName_;
  const RingTable& table_;
  // The corners of ring 0, and of the last two rings, which every band and cap uses.
  std::vector<Float3> first_, previous_, current_;
  std::uint64_t rings_ = 0;
  std::vector<char> bytes_;  // a band's triangles
};

}  // namespace arcweave
