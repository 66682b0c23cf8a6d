// A writer for tests that keeps every piece it is handed, to show what the
// other writers of the same run were given and in which order.
#pragma once

#include <vector>

#include "geometry/piece_writer.h"

namespace arcweave {

struct RecordingWriter final : PieceWriter {
  void startPath(Vector point) override { firstPoint = point; }
  bool canWrite(const Piece&) override { return true; }
  void write(const Piece& piece) override { pieces.push_back(piece); }
  void stopPath() override { stopped = true; }

  Vector firstPoint;
  std::vector<Piece> pieces;
  bool stopped = false;
};

}  // namespace arcweave
