// Piece: one piece of the tube as the path hands it to every writer, a torus
// arc or a straight run, in the program's own extended precision.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

namespace arcweave {

enum class PieceKind { Arc, Straight };

struct Piece {
  PieceKind kind = PieceKind::Straight;
  Vector start;
  Vector end;
  // For an arc, its fit: the plane frame's angles, the centre in that frame,
  // the major radius, the two tangents and whether it turns less than half
  // a circle. Unused for a straight piece.
  ArcSegment arc;
  // Both point away from the piece, unnormalised: the tube leaves `start`
  // against startTangent and arrives at `end` along endTangent. For an arc
  // they are its fit's; for a straight piece start - end and end - start.
  Vector startTangent;
  Vector endTangent;
  // Where -c shows the start tangent: `start`, except for the first arc of a
  // -t start, whose tangent the first input point gave.
  Vector tangentShownAt;
  // An arc whose radius is large for the tube: POV-Ray's default torus
  // solver leaves specks on it, so it takes the slower, surer one.
  bool sturm = false;
};

}  // namespace arcweave
