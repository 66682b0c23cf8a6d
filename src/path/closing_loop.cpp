// The closing of a loop: a biarc, two arcs meeting tangentially, from the
// end of the path back to its first point (docs/closing-loop.md derives its
// junction), or two biarcs through a turning point where that one will not do.
#include "path/closing_loop.h"

#include <cmath>

namespace arcweave {

namespace {

// The next piece of the closing, to `point`, as any further point joins the path.
void closeTo(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
             PieceWriters writers, Vector point) {
  echoPoint(console, options, "Closing control point: ", point);
  joinPoint(path, options, input, console, writers, point);
}

// The direction in which the path arrives where it stands.
Vector arriving(const PathState& path) { return normalize(scale(path.startTangent, -1)); }

// A unit direction across the unit direction `line`: along the part of
// `preferred` across it, where that part is clear of rounding, else across
// the axis the line is least along.
Vector across(Vector line, Vector preferred) {
  const Vector side = subtract(preferred, scale(line, dot(preferred, line)));
  if (dot(side, side) > 1e-12L * dot(preferred, preferred)) return normalize(side);
  const long double x = std::fabs(line.x), y = std::fabs(line.y), z = std::fabs(line.z);
  const Vector axis =
      x <= y && x <= z ? Vector{1, 0, 0} : (y <= z ? Vector{0, 1, 0} : Vector{0, 0, 1});
  return normalize(subtract(axis, scale(line, dot(axis, line))));
}

// The closing biarc's junction where the biarc is one a user would take for
// a closing: it exists, it does not reach out further than twice the gap it
// closes (near-equal directions with the start behind would send it out
// without bound), and its junction is clear of both ends (where it falls on
// one, one of its arcs is a whole turn, which no arc fit can draw).
bool closingJunction(Vector from, Vector leaving, Vector to, Vector arriving, Vector& junction) {
  constexpr long double kFurthestReach = 2;
  constexpr long double kClearOfTheEnds = 1e-9L;
  long double reach = 0;
  if (!biarcJunction(from, leaving, to, arriving, junction, &reach)) return false;
  const long double gap = distance(from, to);
  return reach <= kFurthestReach * gap && distance(from, junction) > kClearOfTheEnds * gap &&
         distance(to, junction) > kClearOfTheEnds * gap;
}

}  // namespace

bool biarcJunction(Vector from, Vector leaving, Vector to, Vector arriving, Vector& junction,
                   long double* distanceOut) {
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
  if (distanceOut) *distanceOut = d;
  junction = scale(add(add(from, scale(leaving, d)), subtract(to, scale(arriving, d))), 0.5L);
  return true;
}

void closeTheLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                  PieceWriters writers) {
  // A tube that never left its first point, or already ends at it, closes nothing.
  if (!path.leftLoopStart || distance(path.currentPoint, path.loopStart) == 0) return;
  const Vector from = path.currentPoint;
  const Vector ahead = arriving(path);
  const Vector start = path.loopStart;
  const Vector leaving = path.loopLeaving;
  Vector junction;
  if (closingJunction(from, ahead, start, leaving, junction)) {
    closeTo(path, options, input, console, writers, junction);
    closeTo(path, options, input, console, writers, start);
    return;
  }
  // Where no such biarc closes the loop (heading about the way it begins,
  // with its start behind or beside, or a junction on an end), it closes
  // through a turning point off to the side of the gap, passed heading from
  // the end to the start: one biarc to it and one on from it. Of a few such
  // points, near and far, on either side, the first for which both biarcs
  // are closings a user would take.
  constexpr long double kSides[] = {1, -1, 0.5L, -0.5L, 2, -2};
  const Vector heading = normalize(subtract(start, from));
  const Vector side = across(heading, ahead);
  const Vector middle = scale(add(from, start), 0.5L);
  const long double half = distance(from, start) / 2;
  Vector turn, first, second;
  bool found = false;
  for (const long double s : kSides) {
    turn = add(middle, scale(side, s * half));
    if (closingJunction(from, ahead, turn, heading, first) &&
        closingJunction(turn, heading, start, leaving, second)) {
      found = true;
      break;
    }
  }
  if (!found) {
    turn = add(middle, scale(side, half));
    if (!biarcJunction(from, ahead, turn, heading, first) ||
        !biarcJunction(turn, heading, start, leaving, second))
      return;
  }
  closeTo(path, options, input, console, writers, first);
  closeTo(path, options, input, console, writers, turn);
  closeTo(path, options, input, console, writers, second);
  closeTo(path, options, input, console, writers, start);
}

}  // namespace arcweave
