// Handing pieces to every writer of the run, all or none.
#include "geometry/piece_writer.h"

namespace arcweave {

bool startPath(PieceWriters writers, Vector firstPoint) {
  for (PieceWriter* writer : writers)
    if (!writer->canStart(firstPoint)) return false;
  for (PieceWriter* writer : writers) writer->startPath(firstPoint);
  return true;
}

bool writePiece(PieceWriters writers, const Piece& piece) {
  for (PieceWriter* writer : writers)
    if (!writer->canWrite(piece)) return false;
  for (PieceWriter* writer : writers) writer->write(piece);
  return true;
}

void stopPath(PieceWriters writers) {
  for (PieceWriter* writer : writers) writer->stopPath();
}

}  // namespace arcweave
