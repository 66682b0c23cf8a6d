// The start of the path: the first three point lines, passing over anything
// else, give the first arc; then the path starts for every writer and that arc
// is handed over.
#include "path/first_segment.h"

#include <string>

#include "geometry/arc_from_tangent.h"
#include "geometry/arc_through_points.h"
#include "input/point_line.h"
#include "path/bad_input_stop.h"

namespace arcweave {

namespace {

constexpr long double kShortestTangent = 0.000001L;

// Passes over lines until a point line; false if the data ends first.
bool readNextPoint(InputFile& input, Vector& point, std::string& lineText) {
  for (;;) {
    if (readPointLine(input, point, lineText)) return true;
    if (atEndOfData(input)) return false;
  }
}

}  // namespace

void runFirstSegment(PathState& path, const RunOptions& options, InputFile& input,
                     TextSink& console, PieceWriters writers) {
  if (!options.quiet) writeLine(console, "Joining points:");
  Vector first, second, third;
  std::string lineText;
  for (Vector* point : {&first, &second, &third}) {
    // A path needs three points; the origin in place of a missing one would
    // be a tube nobody asked for.
    if (!readNextPoint(input, *point, lineText))
      stopAtBadInput(input, console, writers, "ERROR: fewer than three control points.");
  }

  if (options.tangentStart) {
    // The first point only aims the path: it is no control point of it.
    appendControlPoint(path, options, second);
    appendControlPoint(path, options, third);
    echoPoint(console, options, "Initial tangent control point: ", first);
    echoPoint(console, options, "Initial tangent at: ", second);
    echoPoint(console, options, "Initial control point", third);
    // Closer than the file's last decimal, the two points give no direction
    // the scene could show: its first clipping plane would have none.
    if (distance(first, second) < kShortestTangent)
      stopAtBadInput(input, console, writers,
                     "ERROR: the first two points are too close to give a direction.");
    path.currentPoint = second;
    path.loopStart = second;
    path.startTangent = subtract(first, second);
    path.tangentShownAt = first;
    const ArcSegment arc = fitArcFromTangent(second, path.startTangent, third);
    if (!startPath(writers, second) || !emitArc(path, options, writers, arc, third))
      stopAtBadInput(input, console, writers, kCoordinatesTooLarge);
    return;
  }

  for (const Vector& point : {first, second, third}) {
    appendControlPoint(path, options, point);
    echoPoint(console, options, "Initial control point", point);
  }
  const ArcSegment arc = fitArcThroughPoints(first, second, third);
  path.currentPoint = first;
  path.loopStart = first;
  path.tangentShownAt = first;
  // Kept when nothing is drawn: the three points are one.
  path.startTangent = arc.startTangent;
  if (!startPath(writers, first)) stopAtBadInput(input, console, writers, kCoordinatesTooLarge);
  if (isStraight(arc, distance(first, third)) ||
      nearlyParallel(subtract(second, first), subtract(third, second))) {
    // On a line the tube runs to every point in turn, whatever their order.
    if (!emitStraight(path, writers, second) || !emitStraight(path, writers, third))
      stopAtBadInput(input, console, writers, kCoordinatesTooLarge);
  } else if (!emitArc(path, options, writers, arc, third)) {
    stopAtBadInput(input, console, writers, kCoordinatesTooLarge);
  }
}

}  // namespace arcweave
