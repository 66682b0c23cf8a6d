// MeshWriter: the mesh's writer of pieces. It keeps a small record of each
// piece as the path makes it; once the path is complete, `finish` walks the
// whole tube into the mesh file in the run's format.
#pragma once

#include <cstdint>
#include <string>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "geometry/piece_writer.h"
#include "mesh/mesh_budget.h"
#include "mesh/mesh_plan.h"
#include "mesh/tube_walk.h"

namespace arcweave {

struct MeshSettings {
  MeshFormat format = MeshFormat::Obj;
  long double tubeRadius = 0;
  long double deviation = 0;
  std::string patchName;
};

// What a finished mesh tells the run.
struct MeshReport {
  std::uint64_t triangles = 0;
  std::uint64_t turnsBack = 0;  // places where the tube turns straight back
  Vector firstTurnBack;
};

class MeshWriter final : public PieceWriter {
 public:
  explicit MeshWriter(MeshSettings settings) : settings_(std::move(settings)) {}

  void startPath(Vector) override {}
  // The float32 formats hold coordinates up to FLT_MAX, OBJ's doubles up to DBL_MAX.
  bool canWrite(const Piece& piece) override;
  void write(const Piece& piece) override;
  void stopPath() override {}

  // The whole mesh into `file`, then closed. Where the mesh would need more
  // than its format can count, says so on the console and throws RunStop;
  // a failed write throws it too.
  MeshReport finish(TextSink& file, TextSink& console);

  const MeshPlan& plan() const { return plan_; }
  // How finely the mesh follows the tube, for the tube kept so far.
  MeshBudget budget() const;

 private:
  MeshSettings settings_;
  MeshPlan plan_;
  Vector centre_;  // the arc's world centre, from canWrite
};

}  // namespace arcweave
