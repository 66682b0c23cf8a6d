// The scene file, piece by piece: every number of a piece is looked at before
// a byte of it is written, as POV-Ray will read it, so a piece the file
// cannot hold is left out whole.
#include "scene/scene_writer.h"

#include <cstdlib>

#include "scene/degrees.h"
#include "scene/povray_numbers.h"
#include "scene/scene_layout.h"
#include "scene/straight_piece.h"
#include "scene/tangent_cylinders.h"
#include "scene/torus_arc.h"

namespace arcweave {

namespace {

// The numbers the torus arc object writes, as writeTorusArc computes them,
// and the sums its bounding box makes of them.
bool torusNumbersFit(const Piece& piece, bool tightBox, double radius) {
  const ArcSegment& arc = piece.arc;
  if (!tightBox) {
    const long double boxLow = (-arc.majorRadius) * 1.001L;
    const long double boxHigh = arc.majorRadius * 1.001L;
    if (!(readsAsFinite(boxLow) && readsAsFinite(boxHigh) && sumReadsAsFinite(boxLow, -radius) &&
          sumReadsAsFinite(boxHigh, radius)))
      return false;
  }
  return readsAsFinite(arc.majorRadius) && readsAsFinite(arc.centre) &&
         readsAsFinite(degrees(-arc.angleY)) && readsAsFinite(degrees(arc.angleX)) &&
         readsAsFinite(arc.startTangent) && readsAsFinite(piece.start) &&
         readsAsFinite(arc.endTangent) && readsAsFinite(piece.end) &&
         planeNormalUsable(arc.startTangent) && planeNormalUsable(arc.endTangent);
}

// The numbers writeTangentCylinders writes for the piece, and the cylinders
// POV-Ray makes of them, `tangentLength` long.
bool tangentCylindersFit(const Piece& piece, double tangentLength) {
  const Vector startDirection = normalize(piece.startTangent);
  const Vector endDirection = normalize(piece.endTangent);
  return readsAsFinite(piece.tangentShownAt) && readsAsFinite(startDirection) &&
         readsAsFinite(piece.end) && readsAsFinite(endDirection) &&
         !tangentCylinderCollapses(piece.tangentShownAt, startDirection, tangentLength) &&
         !tangentCylinderCollapses(piece.end, endDirection, tangentLength);
}

// -b's world box, each corner widened by Minor_Radius*1.001.
bool worldBoxFits(const WorldBox& box, double widening) {
  const long double lows[] = {box.low.x, box.low.y, box.low.z};
  const long double highs[] = {box.high.x, box.high.y, box.high.z};
  for (int k = 0; k < 3; ++k)
    if (!(readsAsFinite(lows[k]) && readsAsFinite(highs[k]) &&
          sumReadsAsFinite(lows[k], -widening) && sumReadsAsFinite(highs[k], widening)))
      return false;
  return true;
}

}  // namespace

SceneWriter::SceneWriter(TextSink& scene, const RunOptions& options)
    : scene_(scene),
      options_(options),
      radius_(std::strtod(options.tubeRadiusText.c_str(), nullptr)),
      boxWidening_(radius_ * 1.001),
      tangentLength_(options.tubeRadiusGiven ? radius_ * 20 : 1) {}

// The Points block holds the first point even where no piece leaves it.
bool SceneWriter::canStart(Vector firstPoint) {
  return !options_.includePoints || readsAsFinite(firstPoint);
}

void SceneWriter::startPath(Vector) {
  writeSceneHeader(scene_, {options_.patchName, options_.tubeRadiusText, options_.includePoints,
                            options_.tangentCylinders, options_.tubeRadiusGiven});
}

bool SceneWriter::canWrite(const Piece& piece) {
  if (options_.tangentCylinders && !tangentCylindersFit(piece, tangentLength_)) return false;
  if (piece.kind == PieceKind::Straight)
    return readsAsFinite(piece.start) && readsAsFinite(piece.end);
  if (!torusNumbersFit(piece, options_.tightBounds, radius_)) return false;
  if (!options_.tightBounds) return true;
  // The box is found on the arc as POV-Ray draws it from the written numbers.
  tightBox_ =
      keptArcBox(piece.arc, writtenArc(piece.start, piece.end, piece.arc), options_.tubeRadius);
  return worldBoxFits(tightBox_, boxWidening_);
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
