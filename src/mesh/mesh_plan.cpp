// The mesh's record of each piece, and the piece's circle worked out again
// from it: the axis from the way the tube arrives, the angle from the ends.
#include "mesh/mesh_plan.h"

#include <cmath>

#include "mesh/tube_frame.h"

namespace arcweave {

Vector worldCentre(const ArcSegment& arc) {
  // Back from the plane frame: about Y by -angleY, then about X by -angleX.
  const Vector turned = rotateY(arc.centre, Turn{-arc.turnY.sine, arc.turnY.cosine});
  return rotateX(turned, Turn{-arc.turnX.sine, arc.turnX.cosine});
}

long double pieceReach(const Piece& piece, Vector centre, long double tubeRadius) {
  if (piece.kind == PieceKind::Straight)
    return std::fmax(largestMagnitude(piece.start), largestMagnitude(piece.end)) + tubeRadius;
  return largestMagnitude(centre) + distance(piece.start, centre) + tubeRadius;
}

void keepPiece(MeshPlan& plan, const Piece& piece, Vector centre, long double tubeRadius) {
  if (plan.pieces.empty()) {
    plan.start = piece.start;
    plan.startDirection = normalize(scale(piece.startTangent, -1));
  }
  const bool arc = piece.kind == PieceKind::Arc;
  plan.pieces.push_back({piece.end, arc ? centre : Vector{}});
  plan.arcs.push_back(arc);
  plan.reach = std::fmax(plan.reach, pieceReach(piece, centre, tubeRadius));
}

PieceShape shapeOf(const MeshPlan& plan, std::size_t index, Vector start, Vector arriving) {
  const MeshPiece& kept = plan.pieces[index];
  PieceShape shape;
  shape.start = start;
  shape.end = kept.end;
  if (!plan.arcs[index]) {
    shape.length = distance(start, kept.end);
    shape.startDirection = normalize(subtract(kept.end, start));
    shape.endDirection = shape.startDirection;
    return shape;
  }
  shape.arc = true;
  shape.centre = kept.centre;
  const Vector fromCentre = subtract(start, kept.centre);
  const Vector toEnd = subtract(kept.end, kept.centre);
  shape.radius = std::sqrt(dot(fromCentre, fromCentre));
  shape.axis = normalize(cross(fromCentre, arriving));
  long double angle = angleAbout(fromCentre, toEnd, shape.axis);
  if (angle < 0) angle += 2 * kHalfTurn;
  shape.angle = angle;
  shape.length = shape.radius * angle;
  shape.startDirection = arriving;
  shape.endDirection = turnAbout(arriving, shape.axis, turnBy(angle));
  return shape;
}

}  // namespace arcweave
