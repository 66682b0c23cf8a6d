// PieceWriter: what takes the tube's pieces in path order, one writer for each
// output (the scene file, the preview's framing, a mesh). The path knows only
// this interface; the program decides which writers a run has.
#pragma once

#include <span>

#include "geometry/piece.h"
#include "geometry/vector.h"

namespace arcweave {

struct PieceWriter {
  // Whether the writer's output can hold the path's first point, where it
  // holds it apart from any piece (the scene file's Points block). Asked of
  // every writer before any starts.
  virtual bool canStart(Vector) { return true; }
  // Once the first points are read, before any piece: the path's first point.
  virtual void startPath(Vector firstPoint) = 0;
  // Whether every number the writer would write for the piece is one its
  // output can hold. The path asks every writer before any of them writes
  // the piece, so a piece is written by all or by none.
  virtual bool canWrite(const Piece& piece) = 0;
  // Writes the piece canWrite has just accepted. May throw RunStop (a failed write).
  virtual void write(const Piece& piece) = 0;
  // The run stops on input it cannot use: what was written stays as far as it
  // got. May throw RunStop (a failed write).
  virtual void stopPath() = 0;

 protected:
  ~PieceWriter() = default;
};

using PieceWriters = std::span<PieceWriter* const>;

// False, with nothing written, where a writer cannot hold the first point;
// otherwise the path starts at `firstPoint` for every writer.
[[nodiscard]] bool startPath(PieceWriters writers, Vector firstPoint);
// False, with nothing written, where a writer cannot write the piece;
// otherwise every writer writes it, in order. May throw RunStop.
[[nodiscard]] bool writePiece(PieceWriters writers, const Piece& piece);
// Every writer keeps what it has as the run stops. May throw RunStop.
void stopPath(PieceWriters writers);

}  // namespace arcweave
