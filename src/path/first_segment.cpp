// The start of the path: the first three point lines, passing over anything
// else, give the first arc; then the scene header and that arc are written.
#include "path/first_segment.h"

#include <string>

#include "geometry/arc_from_tangent.h"
#include "geometry/arc_through_points.h"
#include "input/point_line.h"
#include "path/bad_input_stop.h"
#include "scene/scene_layout.h"

namespace {

// Passes over lines until a point line; false if the data ends first.
bool readNextPoint(InputFile& input, Vector& point, std::string& lineText) {
  for (;;) {
    if (readPointLine(input, point, lineText)) return true;
    if (atEndOfData(input)) return false;
  }
}

}  // namespace

void runFirstSegment(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                     TextSink& scene) {
  writeLine(console, "Joining points:");
  Vector first, second, third;
  std::string lineText;
  for (Vector* point : {&first, &second, &third}) {
    // A path needs three points; the origin in place of a missing one would
    // be a tube nobody asked for.
    if (!readNextPoint(input, *point, lineText))
      stopAtBadInput(input, console, scene, "ERROR: fewer than three control points.");
  }

  Vector start, end;
  if (options.tangentStart) {
    // The first point only aims the path: it is no control point of it.
    appendControlPoint(path, options, second);
    appendControlPoint(path, options, third);
    echoPoint(console, "Initial tangent control point: ", first);
    echoPoint(console, "Initial tangent at: ", second);
    echoPoint(console, "Initial control point", third);
    path.arc.startTangent = subtract(first, second);
    fitArcFromTangent(second, third, path.arc);
    start = second;
    end = third;
  } else {
    for (const Vector& point : {first, second, third}) {
      appendControlPoint(path, options, point);
      echoPoint(console, "Initial control point", point);
    }
    fitArcThroughPoints(first, second, third, path.arc);
    start = first;
    end = third;
  }

  writeSceneHeader(scene, options);
  emitArc(path, options, scene, start, end, first);
}
