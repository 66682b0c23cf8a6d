// PathState: the path driver's state for the whole run, and the three steps
// that every new control point goes through: append, echo, emit its piece.
#pragma once

#include <string_view>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "geometry/arc_segment.h"
#include "geometry/piece_writer.h"
#include "geometry/vector.h"
#include "input/input_file.h"
#include "path/control_point_list.h"

namespace arcweave {

struct PathState {
  Vector currentPoint;  // end of the last arc written; the next arc starts here
  // The tangent at currentPoint, pointing back along the path: the next arc
  // leaves against it.
  Vector startTangent;
  // Where -c shows that tangent: at currentPoint, except for the first arc of
  // a -t start, whose tangent the first point gave.
  Vector tangentShownAt;
  ControlPointList points;  // kept only when the Points block needs them
  // The first path point, and the unit direction in which the first piece
  // leaves it (set once a piece has been drawn), where -l closes the loop.
  Vector loopStart;
  Vector loopLeaving;
  bool leftLoopStart = false;
};

// Stores the point only when the Points block will need it.
void appendControlPoint(PathState& path, const RunOptions& options, Vector point);
// One console line, left out with -q: the label as given, then " x:", " y:",
// " z:" and the coordinates.
void echoPoint(TextSink& console, const RunOptions& options, std::string_view label, Vector point);
// The pieces below go to every writer or to none: where a writer's output
// cannot hold a number of one (coordinates beyond what the file can hold),
// false is returned, the path standing as it was.

// A fit too flat to draw as a torus (a radius of a million chords or more),
// or one that found no circle (a chord of more than four radii).
bool isStraight(const ArcSegment& arc, long double chord);
// Two directions parallel (or opposite) to within the angle at which a
// circle is a million chords wide: where the fit, left without a plane,
// cannot tell its radius, the input still says the piece is straight.
bool nearlyParallel(Vector a, Vector b);
// Hands the writers the piece fitted from currentPoint to `end` and moves the
// path to `end`: a torus arc, whose negated end tangent becomes the next start
// tangent; a straight piece where the fit is straight; nothing where `end` is
// the current point, the start tangent then staying as it was. May throw
// RunStop (a writer's failed write).
[[nodiscard]] bool emitArc(PathState& path, const RunOptions& options, PieceWriters writers,
                           const ArcSegment& arc, Vector end);
// A straight piece from currentPoint to `end`, after which the path heads on
// along it; nothing where the two points are one, or the scene file would
// write them as one. May throw RunStop.
[[nodiscard]] bool emitStraight(PathState& path, PieceWriters writers, Vector end);
// The arc fitted from where the path stands, along its start tangent, to
// `point`, handed over by emitArc; throws RunStop where its numbers cannot be
// written, or a write fails.
void joinPoint(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
               PieceWriters writers, Vector point);

}  // namespace arcweave
