// MeshPlan: the tube as the mesh keeps it until the path is complete, a small
// record a piece, and the shape of each piece worked out again from it.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "geometry/piece.h"
#include "geometry/vector.h"

namespace arcweave {

// One piece in 96 bytes: where it ends and, for an arc, its circle's centre
// in the world. The rest follows from where the piece before it ended and
// the way it arrived, since every piece leaves the end of the one before in
// the direction that one arrived (or, straight, along its own line).
struct MeshPiece {
  Vector end;
  Vector centre;
};

struct MeshPlan {
  std::deque<MeshPiece> pieces;  // a deque grows without moving what it holds
  std::vector<bool> arcs;        // which pieces are arcs
  Vector start;                  // where the first piece starts
  Vector startDirection;         // the unit direction it leaves in
  // The largest coordinate magnitude a vertex of the mesh can have.
  long double reach = 0;
};

// A piece as the walk along the tube uses it.
struct PieceShape {
  bool arc = false;
  Vector start;
  Vector end;
  Vector centre;  // an arc's circle: its centre, unit axis and radius
  Vector axis;    // the arc turns counter-clockwise about it
  long double radius = 0;
  long double angle = 0;  // what the arc turns through, in [0, 2 pi)
  long double length = 0;
  Vector startDirection;  // unit, the way the tube leaves `start`
  Vector endDirection;    // unit, the way it arrives at `end`
};

// The world centre of the arc's circle.
Vector worldCentre(const ArcSegment& arc);

// The largest coordinate magnitude of the tube around the piece; `centre`
// is the arc's world centre, unused for a straight piece.
long double pieceReach(const Piece& piece, Vector centre, long double tubeRadius);

// Keeps the piece; `centre` as above.
void keepPiece(MeshPlan& plan, const Piece& piece, Vector centre, long double tubeRadius);

// The shape of piece `index`, which starts at `start`, where the tube
// arrived along the unit direction `arriving`.
PieceShape shapeOf(const MeshPlan& plan, std::size_t index, Vector start, Vector arriving);

}  // namespace arcweave
