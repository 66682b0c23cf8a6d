// PathState: the path driver's state for the whole run, and the three steps
// that every new control point goes through: append, echo, emit its arc.
#pragma once

#include <string_view>

#include "geometry/arc_segment.h"
#include "geometry/vector.h"
#include "path/control_point_list.h"
#include "base/run_options.h"
#include "base/text_sink.h"

struct PathState {
  Vector currentPoint;  // end of the last arc written; the next arc starts here
  ArcSegment arc;       // before a fit, arc.startTangent holds the tangent at currentPoint
  ControlPointList points;
};

// Stores the point only when the Points block will need it.
void appendControlPoint(PathState& path, const RunOptions& options, Vector point);
// One console line: the label as given, then " x:", " y:", " z:" and the coordinates.
void echoPoint(TextSink& console, std::string_view label, Vector point);
// Writes the fitted arc from `start` to `end` (and, with -c, its tangent
// cylinders, the first one standing at `cylinderPoint`), then moves the path
// to `end` with the negated end tangent as the next start tangent.
void emitArc(PathState& path, const RunOptions& options, TextSink& scene, Vector start, Vector end,
             Vector cylinderPoint);
