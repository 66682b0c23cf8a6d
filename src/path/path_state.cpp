// The three steps every control point goes through on its way into the path.
#include "path/path_state.h"

#include "base/write_number.h"
#include "scene/tangent_cylinders.h"
#include "scene/torus_arc.h"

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

void emitArc(PathState& path, const RunOptions& options, TextSink& scene, const ArcSegment& arc,
             Vector end) {
  writeTorusArc(scene, path.currentPoint, end, arc, options.patchName);
  if (options.tangentCylinders)
    writeTangentCylinders(scene, path.tangentShownAt, arc.startTangent, end, arc.endTangent);
  flushIfFull(scene);
  path.currentPoint = end;
  path.tangentShownAt = end;
  path.startTangent = scale(arc.endTangent, -1);
}
