// The three steps every control point goes through on its way into the path,
// and how a fitted arc becomes a piece of the tube: a torus arc, or a
// straight cylinder where the fit found no usable circle.
#include "path/path_state.h"

#include <cmath>

#include "base/write_number.h"
#include "geometry/arc_from_tangent.h"
#include "path/bad_input_stop.h"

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

// Below 10^10 the text is the value to within 5e-7 and the double the text
// to within 10^-15 of it: coordinates further apart than both roundings
// together are written apart.
bool surelyWrittenApart(long double a, long double b) {
  constexpr long double kSmall = 1e10L;
  const long double sizes = std::fabs(a) + std::fabs(b);
  return sizes < kSmall && std::fabs(a - b) > 2e-6L + 1e-15L * sizes;
}

// The file writes each coordinate with six decimals and POV-Ray reads it
// back into a double. Two ends that come back as one point make a cylinder
// without length, which POV-Ray refuses. Ends that come back apart lie at
// least about 2e-7 apart, far beyond POV-Ray's least length of 1e-10. (An
// arc so small POV-Ray takes: a torus of radius 0, planes through a point.)
bool onePointAsWritten(Vector a, Vector b) {
  if (surelyWrittenApart(a.x, b.x) || surelyWrittenApart(a.y, b.y) || surelyWrittenApart(a.z, b.z))
    return false;
  return doubleAsWritten(a.x) == doubleAsWritten(b.x) &&
         doubleAsWritten(a.y) == doubleAsWritten(b.y) &&
         doubleAsWritten(a.z) == doubleAsWritten(b.z);
}

// A point that draws nothing: the path moves on to it, heading as it was.
bool passOver(PathState& path, Vector end) {
  path.currentPoint = end;
  path.tangentShownAt = end;
  return true;
}

// The first piece drawn leaves the first path point: every one before it
// was a repeated point, which draws nothing.
void noteLeaving(PathState& path, Vector direction) {
  if (path.leftLoopStart) return;
  path.loopLeaving = normalize(direction);
  path.leftLoopStart = true;
}

// The straight-or-arc decision on a fit from `start`, leaving against
// `startTangent`, to `end`, `chord` away: true where it is drawn straight.
bool fitIsStraight(const ArcSegment& arc, Vector start, Vector startTangent, Vector end,
                   long double chord) {
  return isStraight(arc, chord) || nearlyParallel(startTangent, subtract(end, start));
}

}  // namespace

void appendControlPoint(PathState& path, const RunOptions& options, Vector point) {
  // Only the Points block reads the list, so a long path without it costs no memory.
  if (options.includePoints) path.points.push_back(point);
}

void echoPoint(TextSink& console, const RunOptions& options, std::string_view label, Vector point) {
  if (options.quiet) return;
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

bool emitArc(PathState& path, const RunOptions& options, PieceWriters writers,
             const ArcSegment& arc, Vector end) {
  const long double chord = distance(path.currentPoint, end);
  // A repeated point: nothing to draw, and the path goes on as it was heading.
  if (chord == 0) return passOver(path, end);
  if (fitIsStraight(arc, path.currentPoint, path.startTangent, end, chord))
    return emitStraight(path, writers, end);
  Piece piece;
  piece.kind = PieceKind::Arc;
  piece.start = path.currentPoint;
  piece.end = end;
  piece.arc = arc;
  piece.startTangent = arc.startTangent;
  piece.endTangent = arc.endTangent;
  piece.tangentShownAt = path.tangentShownAt;
  piece.sturm = arc.majorRadius >= kSturmRadiusPerTubeRadius * options.tubeRadius;
  if (!writePiece(writers, piece)) return false;
  noteLeaving(path, scale(arc.startTangent, -1));
  path.currentPoint = end;
  path.tangentShownAt = end;
  path.startTangent = scale(arc.endTangent, -1);
  return true;
}

bool emitStraight(PathState& path, PieceWriters writers, Vector end) {
  const Vector start = path.currentPoint;
  if (distance(start, end) == 0 || onePointAsWritten(start, end)) return passOver(path, end);
  const Vector backwards = subtract(start, end);
  Piece piece;
  piece.start = start;
  piece.end = end;
  piece.startTangent = backwards;
  piece.endTangent = subtract(end, start);
  piece.tangentShownAt = path.tangentShownAt;
  if (!writePiece(writers, piece)) return false;
  noteLeaving(path, subtract(end, start));
  path.currentPoint = end;
  path.tangentShownAt = end;
  path.startTangent = normalize(backwards);
  return true;
}

void joinPoint(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
               PieceWriters writers, Vector point) {
  const ArcSegment arc = fitArcFromTangent(path.currentPoint, path.startTangent, point);
  if (!emitArc(path, options, writers, arc, point))
    stopAtBadInput(input, console, writers, kCoordinatesTooLarge);
}

}  // namespace arcweave
