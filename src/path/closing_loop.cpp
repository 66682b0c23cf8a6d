// The closing biarc. Two arcs that meet tangentially at a junction J join the
// end of the path P0, arriving along t0, to the first path point P1, leaving
// along t1: with A = P0 + d t0 and B = P1 - d t1, the arcs touch the lines
// P0A, AB and BP1, and meet at J, the midpoint of AB, when |AB| = 2d, that
// is 2 (1 - t0.t1) d^2 + 2 v.(t0 + t1) d - v.v = 0, v = P1 - P0. Each arc is
// fitted like any other, from the tangent the path arrives with, so every
// joint of the loop keeps its direction, the closing one included.
#include "path/closing_loop.h"

#include <cmath>

#include "geometry/arc_from_tangent.h"
#include "path/bad_input_stop.h"

namespace {

// The next piece of the closing, to `point`, as any further point joins the path.
void closeTo(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
             TextSink& scene, Vector point) {
  echoPoint(console, "Closing control point: ", point);
  const ArcSegment arc = fitArcFromTangent(path.currentPoint, path.startTangent, point);
  if (!emitArc(path, options, scene, arc, point))
    stopAtBadInput(input, console, scene, kCoordinatesTooLarge);
}

// The direction in which the path arrives where it stands.
Vector arriving(const PathState& path) { return normalize(scale(path.startTangent, -1)); }

// A unit direction perpendicular to the unit direction t: towards `towards`
// where that has a part across t, else across the axis t is least along.
Vector across(Vector t, Vector towards) {
  const Vector side = subtract(towards, scale(t, dot(towards, t)));
  if (dot(side, side) > 0) return normalize(side);
  const long double x = std::fabs(t.x), y = std::fabs(t.y), z = std::fabs(t.z);
  const Vector axis = x <= y && x <= z ? Vector{1, 0, 0} : (y <= z ? Vector{0, 1, 0} : Vector{0, 0, 1});
  return normalize(subtract(axis, scale(t, dot(axis, t))));
}

}  // namespace

bool biarcJunction(Vector from, Vector leaving, Vector to, Vector arriving, Vector& junction) {
  const Vector v = subtract(to, from);
  const long double c = dot(v, v);
  const long double b = 2 * dot(v, add(leaving, arriving));
  const long double cosine = dot(leaving, arriving);
  long double d = 0;
  if (cosine >= 1) {
    // Equal directions: the quadratic is linear, b d = c.
    if (!(b > 0)) return false;
    d = c / b;
  } else {
    // One root is positive, as the product of the two, -c/a, is negative;
    // taken in the form that subtracts nothing alike.
    const long double a = 2 * (1 - cosine);
    const long double root = std::sqrt(b * b + 4 * a * c);
    d = b >= 0 ? 2 * c / (b + root) : (root - b) / (2 * a);
  }
  if (!(d > 0) || !std::isfinite(d)) return false;
  junction = scale(add(add(from, scale(leaving, d)), subtract(to, scale(arriving, d))), 0.5L);
  return true;
}

void closeTheLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                  TextSink& scene) {
  // A tube that never left its first point, or already ends at it, closes nothing.
  if (!path.leftLoopStart || distance(path.currentPoint, path.loopStart) == 0) return;
  const Vector start = path.loopStart;
  const Vector leaving = path.loopLeaving;
  Vector junction;
  if (biarcJunction(path.currentPoint, arriving(path), start, leaving, junction)) {
    closeTo(path, options, input, console, scene, junction);
    closeTo(path, options, input, console, scene, start);
    return;
  }
  // Heading the way the loop begins, with its start behind or beside: no
  // two arcs turn the tube about, so the closing goes on ahead and comes
  // back through a turning point off the line it heads along, heading back
  // there: a biarc to it and one on from it.
  const Vector from = path.currentPoint;
  const Vector ahead = arriving(path);
  const long double reach = distance(from, start) / 2;
  const Vector side = across(ahead, subtract(start, from));
  const Vector turn = add(add(from, scale(ahead, reach)), scale(side, reach));
  const Vector back = scale(ahead, -1);
  Vector first, second;
  if (!biarcJunction(from, ahead, turn, back, first)) return;
  closeTo(path, options, input, console, scene, first);
  closeTo(path, options, input, console, scene, turn);
  if (!biarcJunction(turn, back, start, leaving, second)) return;
  closeTo(path, options, input, console, scene, second);
  closeTo(path, options, input, console, scene, start);
}
