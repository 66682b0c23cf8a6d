// PreviewFramer: the preview's writer of pieces. It writes nothing; it takes
// in the extent of the tube as POV-Ray will draw it, which the preview (-s)
// frames once the path is complete.
#pragma once

#include "geometry/piece_writer.h"
#include "scene/preview_views.h"

namespace arcweave {

class PreviewFramer final : public PieceWriter {
 public:
  // The views stand on the floor of the up axis: 0, 1 or 2 for x, y or z.
  PreviewFramer(long double tubeRadius, int upAxis) : tubeRadius_(tubeRadius) {
    frame_.upAxis = upAxis;
  }

  void startPath(Vector firstPoint) override;
  bool canWrite(const Piece&) override { return true; }
  void write(const Piece& piece) override;
  void stopPath() override {}

  // The tube so far with its radius, from the path's first point on.
  const PreviewFrame& frame() const { return frame_; }

 private:
  long double tubeRadius_;
  PreviewFrame frame_;
};

}  // namespace arcweave
