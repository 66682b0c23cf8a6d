// The three steps every control point goes through on its way into the path,
// and how a fitted arc becomes a piece of the tube: a torus arc, or a
// straight cylinder where the fit found no usable circle.
#include "path/path_state.h"

#include <cmath>

#include "base/write_number.h"
#include "geometry/arc_from_tangent.h"
#include "path/bad_input_stop.h"
#include "scene/straight_piece.h"
#include "scene/tangent_cylinders.h"
#include "scene/torus_arc.h"

namespace arcweave {

namespace {

// Beyond a million chords the arc strays from its chord by less than
// chord / 8,000,000, below the file's sixth decimal at any usual scale.
constexpr long double kStraightRadiusPerChord = 1e6L;
// The same width seen from the input: a circle of radius R through a chord c
// meets the chord's ends at the angle asin(c / 2R) to it, so R >= 10^6 c
// where the chord and the tangent (or the two chords of three points) are
// parallel to within a sine of 1 / (2 * 10^6).
constexpr long double kStraightSine = 5e-7L;
// No circle has a chord longer than its diameter; a fit that reports one
// found no circle (a radius of 0 for points along z). 4 rather than 2 keeps
// a half circle, whose chord equals its diameter up to rounding, an arc.
constexpr long double kMostChordPerRadius = 4;
// POV-Ray's default torus solver leaves dark specks on a thin torus of large
// major radius (one in a thousand pixels of the tube at 3,000 tube radii, a
// tube covered in them at 100,000); its Sturm solver does not, at about half
// as much again of the trace time, so only such tori get it.
constexpr long double kSturmRadiusPerTubeRadius = 4000;

// Remembers where the next object begins, so that it can be taken back.
std::size_t beginObject(TextSink& scene) {
  scene.nonFiniteWritten = false;
  return scene.pending.size;
}

// False, with the object taken back out of the buffer, when it holds a number
// POV-Ray cannot read. Nothing is flushed between the two calls, so the whole
// object is still in the buffer.
bool finishObject(TextSink& scene, std::size_t begin) {
  if (scene.nonFiniteWritten) {
    scene.pending.size = begin;
    return false;
  }
  flushIfFull(scene);
  return true;
}

// The first piece drawn leaves the first path point: every one before it
// was a repeated point, which draws nothing.
void noteLeaving(PathState& path, Vector direction) {
  if (path.leftLoopStart) return;
  path.loopLeaving = normalize(direction);
  path.leftLoopStart = true;
}

}  // namespace

std::string_view pieceTexture(const RunOptions& options) {
  return options.tightBounds ? std::string_view() : std::string_view(options.patchName);
}

void appendControlPoint(PathState& path, const RunOptions& options, Vector point) {
  // Only the Points block reads the list, so a long path without it costs no memory.
  if (options.includePoints) path.points.push_back(point);
}

void echoPoint(TextSink& console, std::string_view label, Vector point) {
  writeText(console, label);
  writeText(console, " x:");
  writeNumber(console, point.x, 12, 6);
  writeText(console, " y:");
  writeNumber(console, point.y, 12, 6);
  writeText(console, " z:");
  writeNumber(console, point.z, 12, 6);
  endLine(console);
  flushIfFull(console);
}

bool isStraight(const ArcSegment& arc, long double chord) {
  return arc.majorRadius >= kStraightRadiusPerChord * chord ||
         kMostChordPerRadius * arc.majorRadius < chord;
}

bool nearlyParallel(Vector a, Vector b) {
  const Vector normal = cross(a, b);
  return std::sqrt(dot(normal, normal)) <=
         kStraightSine * std::sqrt(dot(a, a)) * std::sqrt(dot(b, b));
}

bool emitArc(PathState& path, const RunOptions& options, TextSink& scene, const ArcSegment& arc,
             Vector end) {
  const long double chord = distance(path.currentPoint, end);
  if (chord == 0) {
    // A repeated point: nothing to draw, and the path goes on as it was heading.
    path.currentPoint = end;
    path.tangentShownAt = end;
    return true;
  }
  if (isStraight(arc, chord) || nearlyParallel(path.startTangent, subtract(end, path.currentPoint)))
    return emitStraight(path, options, scene, end);
  const std::size_t begin = beginObject(scene);
  const TorusArcForm form{pieceTexture(options),
                          arc.majorRadius >= kSturmRadiusPerTubeRadius * options.tubeRadius,
                          options.tightBounds, options.tubeRadius};
  WrittenArc written;
  writeTorusArc(scene, path.currentPoint, end, arc, form, &written);
  if (options.tangentCylinders)
    writeTangentCylinders(scene, path.tangentShownAt, arc.startTangent, end, arc.endTangent);
  if (!finishObject(scene, begin)) return false;
  if (options.writePreview) frameArc(path.frame, keptArcShape(arc, written), options.tubeRadius);
  noteLeaving(path, scale(arc.startTangent, -1));
  path.currentPoint = end;
  path.tangentShownAt = end;
  path.startTangent = scale(arc.endTangent, -1);
  return true;
}

bool emitStraight(PathState& path, const RunOptions& options, TextSink& scene, Vector end) {
  const Vector start = path.currentPoint;
  if (distance(start, end) == 0) {
    path.currentPoint = end;
    path.tangentShownAt = end;
    return true;
  }
  const std::size_t begin = beginObject(scene);
  writeStraightPiece(scene, start, end, pieceTexture(options));
  const Vector backwards = subtract(start, end);
  if (options.tangentCylinders)
    writeTangentCylinders(scene, path.tangentShownAt, backwards, end, subtract(end, start));
  if (!finishObject(scene, begin)) return false;
  if (options.writePreview) framePoint(path.frame, end, options.tubeRadius);
  noteLeaving(path, subtract(end, start));
  path.currentPoint = end;
  path.tangentShownAt = end;
  path.startTangent = normalize(backwards);
  return true;
}

void joinPoint(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
               TextSink& scene, Vector point) {
  const ArcSegment arc = fitArcFromTangent(path.currentPoint, path.startTangent, point);
  if (!emitArc(path, options, scene, arc, point))
    stopAtBadInput(input, console, scene, kCoordinatesTooLarge);
}

}  // namespace arcweave
