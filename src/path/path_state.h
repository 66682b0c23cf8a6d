// PathState: the path driver's state for the whole run, and the three steps
// that every new control point goes through: append, echo, emit its piece.
#pragma once

#include <string_view>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "geometry/arc_segment.h"
#include "geometry/vector.h"
#include "input/input_file.h"
#include "path/control_point_list.h"
#include "scene/preview_scene.h"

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
  // With -s: what the preview frames, the tube so far with its radius, from
  // the path's first point on.
  PreviewFrame frame;
};

// The texture each piece names: the patch's, except under -b, where the
// patch union gives it once to them all.
std::string_view pieceTexture(const RunOptions& options);

// Stores the point only when the Points block will need it.
void appendControlPoint(PathState& path, const RunOptions& options, Vector point);
// One console line: the label as given, then " x:", " y:", " z:" and the coordinates.
void echoPoint(TextSink& console, std::string_view label, Vector point);
// The pieces below are written whole or not at all: when a number of one
// would be written as INF or NAN (coordinates beyond the extended range), it
// is left out of the file and false is returned, the path standing as it was.

// A fit too flat to draw as a torus (a radius of a million chords or more),
// or one that found no circle (a chord of more than four radii).
bool isStraight(const ArcSegment& arc, long double chord);
// Two directions parallel (or opposite) to within the angle at which a
// circle is a million chords wide: where the fit, left without a plane,
// cannot tell its radius, the input still says the piece is straight.
bool nearlyParallel(Vector a, Vector b);
// Writes the piece fitted from currentPoint to `end` (and, with -c, its
// tangent cylinders) and moves the path to `end`: a torus arc, whose negated
// end tangent becomes the next start tangent; a straight piece where the fit
// is straight; nothing where `end` is the current point, the start tangent
// then staying as it was.
[[nodiscard]] bool emitArc(PathState& path, const RunOptions& options, TextSink& scene,
                           const ArcSegment& arc, Vector end);
// A straight piece from currentPoint to `end`, after which the path heads on
// along it; nothing is written where the two points are one.
[[nodiscard]] bool emitStraight(PathState& path, const RunOptions& options, TextSink& scene,
                                Vector end);
// The arc fitted from where the path stands, along its start tangent, to
// `point`, written by emitArc; the run stops where its numbers cannot be.
void joinPoint(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
               TextSink& scene, Vector point);

}  // namespace arcweave
