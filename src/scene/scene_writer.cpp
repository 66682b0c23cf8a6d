// The scene file, piece by piece: every number of a piece is looked at before
// a byte of it is written, so a piece the file cannot hold is left out whole.
#include "scene/scene_writer.h"

#include <cmath>

#include "scene/degrees.h"
#include "scene/scene_layout.h"
#include "scene/straight_piece.h"
#include "scene/tangent_cylinders.h"
#include "scene/torus_arc.h"

namespace arcweave {

namespace {

bool canHold(Vector v) { return sceneCanHold(v.x) && sceneCanHold(v.y) && sceneCanHold(v.z); }

// The numbers the torus arc object writes, as writeTorusArc computes them.
bool torusNumbersFit(const Piece& piece, bool tightBox) {
  const ArcSegment& arc = piece.arc;
  if (!tightBox &&
      !(sceneCanHold((-arc.majorRadius) * 1.001L) && sceneCanHold(arc.majorRadius * 1.001L)))
    return false;
  return sceneCanHold(arc.majorRadius) && canHold(arc.centre) &&
         sceneCanHold(degrees(-arc.angleY)) && sceneCanHold(degrees(arc.angleX)) &&
         canHold(arc.startTangent) && canHold(piece.start) && canHold(arc.endTangent) &&
         canHold(piece.end);
}

// The numbers writeTangentCylinders writes for the piece.
bool cylinderNumbersFit(const Piece& piece) {
  return canHold(piece.tangentShownAt) && canHold(normalize(piece.startTangent)) &&
         canHold(piece.end) && canHold(normalize(piece.endTangent));
}

}  // namespace

bool sceneCanHold(long double value) { return std::isfinite(value); }

void SceneWriter::startPath(Vector) {
  writeSceneHeader(scene_, {options_.patchName, options_.tubeRadiusText, options_.includePoints,
                            options_.tangentCylinders, options_.tubeRadiusGiven});
}

bool SceneWriter::canWrite(const Piece& piece) {
  if (options_.tangentCylinders && !cylinderNumbersFit(piece)) return false;
  if (piece.kind == PieceKind::Straight) return canHold(piece.start) && canHold(piece.end);
  if (!torusNumbersFit(piece, options_.tightBounds)) return false;
  if (!options_.tightBounds) return true;
  // The box is found on the arc as POV-Ray draws it from the written numbers.
  tightBox_ =
      keptArcBox(piece.arc, writtenArc(piece.start, piece.end, piece.arc), options_.tubeRadius);
  return canHold(tightBox_.low) && canHold(tightBox_.high);
}

void SceneWriter::write(const Piece& piece) {
  // Under -b the patch union gives the texture once to all its pieces.
  const std::string_view texture =
      options_.tightBounds ? std::string_view() : std::string_view(options_.patchName);
  if (piece.kind == PieceKind::Straight) {
    writeStraightPiece(scene_, piece.start, piece.end, texture);
  } else {
    writeTorusArc(scene_, piece.start, piece.end, piece.arc,
                  {texture, piece.sturm, options_.tightBounds ? &tightBox_ : nullptr});
  }
  if (options_.tangentCylinders)
    writeTangentCylinders(scene_, piece.tangentShownAt, piece.startTangent, piece.end,
                          piece.endTangent);
  flushIfFull(scene_);
}

void SceneWriter::stopPath() { closeText(scene_); }

void SceneWriter::finish(const std::deque<Vector>& points) {
  writePatchClosing(
      scene_, options_.tightBounds ? std::string_view(options_.patchName) : std::string_view());
  if (options_.includePoints) writePointsBlock(scene_, points);
  closeText(scene_);
}

}  // namespace arcweave
