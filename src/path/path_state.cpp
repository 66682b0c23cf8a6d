// The three steps every control point goes through on its way into the path.
#include "path/path_state.h"

#include "scene/tangent_cylinders.h"
#include "scene/torus_arc.h"
#include "base/write_number.h"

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

void emitArc(PathState& path, const RunOptions& options, TextSink& scene, Vector start, Vector end,
             Vector cylinderPoint) {
  ArcSegment& arc = path.arc;
  // With tangents pointing away from the kept arc, the end lies behind the
  // start plane exactly when the arc turns through less than half a circle.
  const Vector chord = subtract(end, start);
  const long double along =
      chord.x * arc.startTangent.x + chord.y * arc.startTangent.y + chord.z * arc.startTangent.z;
  arc.minorArc = along < 0;
  writeTorusArc(scene, start, end, arc, options.patchName);
  if (options.tangentCylinders)
    writeTangentCylinders(scene, cylinderPoint, arc.startTangent, end, arc.endTangent);
  flushIfFull(scene);
  path.currentPoint = end;
  arc.startTangent = arc.endTangent;
  scale(arc.startTangent, -1);
}
