// SceneWriter: the scene file's writer of pieces. It writes the header when
// the path starts, each piece as a torus arc or an open cylinder (with -c its
// tangent cylinders, with -b clipped by its world box), and the closing.
#pragma once

#include <deque>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "geometry/piece_writer.h"
#include "scene/arc_box.h"

namespace arcweave {

class SceneWriter final : public PieceWriter {
 public:
  SceneWriter(TextSink& scene, const RunOptions& options);

  bool canStart(Vector firstPoint) override;
  void startPath(Vector firstPoint) override;
  bool canWrite(const Piece& piece) override;
  void write(const Piece& piece) override;
  void stopPath() override;

  // Closes the patch union, adds the Points block of `points` when -p asks
  // for it, and closes the file. May throw RunStop.
  void finish(const std::deque<Vector>& points);

 private:
  TextSink& scene_;
  const RunOptions& options_;
  // Minor_Radius as POV-Ray reads it, and Minor_Radius*1.001, which widens
  // the boxes.
  double radius_;
  double boxWidening_;
  // Tangent_Length as POV-Ray works it out: 1, or with -r Minor_Radius*20.
  double tangentLength_;
  WorldBox tightBox_;  // with -b, the box canWrite found for the piece
};

}  // namespace arcweave
