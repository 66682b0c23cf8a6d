// The preview's frame, piece by piece: an arc by its kept part as the scene
// file's numbers place it, a straight piece by its end (its start is where
// the path stood already).
#include "scene/preview_framer.h"

#include "scene/torus_arc.h"

namespace arcweave {

void PreviewFramer::startPath(Vector firstPoint) { framePoint(frame_, firstPoint, tubeRadius_); }

void PreviewFramer::write(const Piece& piece) {
  if (piece.kind == PieceKind::Straight) return framePoint(frame_, piece.end, tubeRadius_);
  const WrittenArc written = writtenArc(piece.start, piece.end, piece.arc);
  frameArc(frame_, keptArcShape(piece.arc, written), tubeRadius_);
}

}  // namespace arcweave
