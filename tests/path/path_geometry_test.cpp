// Runs whole paths and checks the tube read back from the scene file as POV-Ray
// places it: through every point in order, smooth wherever the input is, and
// with -l closed back on its start without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/scene_reader.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// The file gives every number to six decimals, so a number read back lies
// within half a unit of the sixth decimal of the value the program held.
constexpr long double kHalfUnit = 5e-7L;
const long double kSqrt3 = std::sqrt(3.0L);
// A point read back, from the point the program held.
const long double kPointSlack = kSqrt3 * kHalfUnit;
// How far a straight piece may turn from the pieces beside it.
constexpr long double kStraightTurn = 1e-6L;
// How far the way a closed loop arrives back at its start may lie from the
// way it left, in the program's own numbers; the file adds the rounding of
// the two directions it writes.
constexpr long double kClosureTurn = 1e-6L;

// How far the direction of a vector read back may lie from the one written,
// each of its components being off by up to `roundings` half units.
long double directionSlack(Vec3 v, int roundings) {
  return roundings * kSqrt3 * kHalfUnit / length(v);
}

// How far a point of an arc's circle as read back may lie from the circle
// the program fitted: the radius and each component of the centre are off
// by up to half a unit, and each of the two angles by half a unit of a
// degree, which moves a point at distance r from the origin by r times that
// angle, r being at most |centre| + radius. Doubled for the fit's own
// rounding, which stays far below that.
long double circleSlack(const TorusArc& arc) {
  Vec3 centre;
  for (const Placement& p : arc.placements)
    if (!p.rotate) centre = centre + p.offset;
  return 2 * kHalfUnit * (1 + kSqrt3 + 2 * (kPi / 180) * (length(centre) + arc.majorRadius));
}

// And how far the circle's tangent at such a point may turn: by the two
// angles' rounding (doubled as above), and by the point's place on the
// circle being off by up to circleSlack, over the radius.
long double circleTangentSlack(const TorusArc& arc) {
  return 2 * 2 * kHalfUnit * (kPi / 180) + circleSlack(arc) / arc.majorRadius;
}

long double offCircle(const TorusArc& arc, Vec3 w) {
  return length(circlePoint(arc, circleAngle(arc, w)) - w);
}

// Checks that an arc's circle meets its end points, that its clip keeps the
// part leaving the start against the start tangent and arriving at the end
// along the end tangent, and that the clip is an intersection exactly when
// that part is less than half the circle. `pointSlack`: how far the end
// points given may lie from the ones the program held (0 where the input
// gave them, the console's rounding where only the console tells them).
void checkArc(const TorusArc& arc, long double minorRadius, Vec3 from, Vec3 to,
              long double pointSlack) {
  const long double slack = circleSlack(arc) + pointSlack;
  EXPECT_LE(offCircle(arc, from), slack) << "start point off the circle";
  EXPECT_LE(offCircle(arc, to), slack) << "end point off the circle";
  const long double a0 = circleAngle(arc, from), a1 = circleAngle(arc, to);
  const long double sense = dot(circleTangent(arc, a0), arc.startNormal) < 0 ? 1 : -1;
  const long double tangentSlack = circleTangentSlack(arc) + pointSlack / arc.majorRadius;
  EXPECT_LE(angleBetween(sense * circleTangent(arc, a0), -arc.startNormal),
            tangentSlack + directionSlack(arc.startNormal, 1))
      << "the start plane is not the circle's tangent plane at the start";
  EXPECT_LE(angleBetween(sense * circleTangent(arc, a1), arc.endNormal),
            tangentSlack + directionSlack(arc.endNormal, 1))
      << "the end plane is not the circle's tangent plane at the end, or faces the wrong way";
  long double span = sense * (a1 - a0);
  while (span <= 0) span += 2 * kPi;
  while (span > 2 * kPi) span -= 2 * kPi;
  if (std::abs(span - kPi) > 1e-6L) {
    EXPECT_EQ(arc.planesIntersect, span < kPi) << "span " << span;
  }
  // Every sampled point of that part is kept, every point of the rest clipped away.
  const int samples = 64;
  for (int i = 1; i < samples; ++i) {
    const long double t = span * i / samples;
    EXPECT_TRUE(keptByClip(arc, minorRadius, circlePoint(arc, a0 + sense * t)))
        << "kept arc clipped at " << t << " of " << span;
    const long double u = span + (2 * kPi - span) * i / samples;
    if (2 * kPi - span > 1e-3L) {
      EXPECT_FALSE(keptByClip(arc, minorRadius, circlePoint(arc, a0 + sense * u)))
          << "the rest of the circle kept at " << u;
    }
  }
}

// What the tube does at one point of the input. Where only the console tells
// a point (a random one, or one of a loop's closing), the fit decides what
// its piece is: an arc, a straight piece where the arc is straight, or
// nothing where the point is the one the tube stands at.
enum class Ends { Nothing, Arc, Straight, Fitted };
struct PlannedPoint {
  Vec3 at;                     // as the input file gives it
  Ends ends = Ends::Nothing;   // the piece that ends here
  bool turnsBack = false;      // that piece leaves against the way the tube arrived
  // Not empty: in place of a point line, the lines of a random-path
  // directive, whose points the console echoes.
  std::string directive = {};
};
struct PlannedPath {
  std::vector<PlannedPoint> points;
  bool tangentStart = false;
  bool closeLoop = false;  // -l
  // With -l, how many closing points the console shows, where the plan knows.
  int closingPoints = -1;
};

std::string inputText(const PlannedPath& plan) {
  std::string text;
  char line[160];
  for (const PlannedPoint& p : plan.points) {
    if (!p.directive.empty()) {
      text += p.directive;
      continue;
    }
    std::snprintf(line, sizeof line, "%.6Lf %.6Lf %.6Lf\r\n", p.at.x, p.at.y, p.at.z);
    text += line;
  }
  return text;
}

// The point as the input file will say it.
Vec3 asWritten(Vec3 v) {
  const auto round = [](long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6Lf", x);
    return std::strtold(text, nullptr);
  };
  return {round(v.x), round(v.y), round(v.z)};
}

Vec3 fromVector(Vector v) { return {v.x, v.y, v.z}; }

// What one run leaves: its two outputs, and where the path ends and how it
// arrives there, next to its first point and how it left that, as the
// program held them.
struct PathRun {
  std::string scene, console;
  bool leftStart = false;
  Vec3 end, arriving, start, leaving;
};

PathRun runPath(const PlannedPath& plan, bool tangentCylinders) {
  RunOptions options;
  options.tangentStart = plan.tangentStart;
  options.tangentCylinders = tangentCylinders;
  options.closeLoop = plan.closeLoop;
  InputFile file = inputFromText("path", inputText(plan));
  TextSink console = memorySink("console");
  TextSink scene = memorySink("scene");
  PathState path;
  runFirstSegment(path, options, file, console, scene);
  runPathLoop(path, options, file, console, scene);
  completeScene(path, options, scene);
  return {std::string(sinkText(scene)), std::string(sinkText(console)), path.leftLoopStart,
          fromVector(path.currentPoint), fromVector(normalize(scale(path.startTangent, -1))),
          fromVector(path.loopStart), fromVector(path.loopLeaving)};
}

// A console line that echoes a point: its label (what comes before " x:",
// after the dots of a random search), and the point to six decimals.
struct Echo {
  std::string label;
  Vec3 at;
};

std::vector<Echo> echoesOf(const std::string& console) {
  std::vector<Echo> echoes;
  std::size_t begin = 0;
  while (begin < console.size()) {
    std::size_t end = console.find('\n', begin);
    if (end == std::string::npos) end = console.size();
    const std::string line = console.substr(begin, end - begin);
    begin = end + 1;
    const std::size_t x = line.find(" x:"), y = line.find(" y:"), z = line.find(" z:");
    if (x == std::string::npos || y == std::string::npos || z == std::string::npos) continue;
    const std::size_t label = line.find_first_not_of('.');
    echoes.push_back({line.substr(label, x - label),
                      {std::strtold(line.c_str() + x + 3, nullptr),
                       std::strtold(line.c_str() + y + 3, nullptr),
                       std::strtold(line.c_str() + z + 3, nullptr)}});
  }
  return echoes;
}

const std::string kRandomLabel = "Random control point: ";
const std::string kClosingLabel = "Closing control point: ";

// A point the tube is to run through, in the order it is to run through them.
struct TubePoint {
  PlannedPoint planned;
  bool echoed = false;  // known only to the console's six decimals
  std::string what;     // for the messages
};

TubePoint echoedPoint(Vec3 at, std::string what) {
  TubePoint point;
  point.planned.at = at;
  point.planned.ends = Ends::Fitted;
  point.echoed = true;
  point.what = std::move(what);
  return point;
}

// The plan's points with each directive replaced by the random points the
// console echoes for it, and then the closing points: every other point the
// console echoes must be the plan's, in the plan's order.
std::vector<TubePoint> tubePoints(const PlannedPath& plan, const std::vector<Echo>& echoes) {
  std::vector<TubePoint> points;
  std::size_t e = 0;
  for (std::size_t i = 0; i < plan.points.size(); ++i) {
    const PlannedPoint& p = plan.points[i];
    if (!p.directive.empty()) {
      const std::size_t before = points.size();
      for (; e < echoes.size() && echoes[e].label == kRandomLabel; ++e)
        points.push_back(echoedPoint(echoes[e].at, "random point " +
                                                       std::to_string(points.size() - before) +
                                                       " of the directive at point " +
                                                       std::to_string(i)));
      EXPECT_GT(points.size(), before) << "no random points for the directive at point " << i;
      continue;
    }
    if (e == echoes.size()) {
      ADD_FAILURE() << "point " << i << " is not echoed";
      continue;
    }
    const Echo& echo = echoes[e++];
    EXPECT_TRUE(echo.label != kRandomLabel && echo.label != kClosingLabel)
        << "point " << i << " echoed as \"" << echo.label << "\"";
    EXPECT_LE(length(echo.at - p.at), kPointSlack) << "point " << i << " echoed elsewhere";
    TubePoint point;
    point.planned = p;
    point.what = "point " + std::to_string(i);
    points.push_back(point);
  }
  int closing = 0;
  for (; e < echoes.size(); ++e) {
    EXPECT_EQ(echoes[e].label, kClosingLabel) << "an echo after the data: " << echoes[e].label;
    points.push_back(echoedPoint(echoes[e].at, "closing point " + std::to_string(closing++)));
  }
  if (!plan.closeLoop) {
    EXPECT_EQ(closing, 0);
  } else if (plan.closingPoints >= 0) {
    EXPECT_EQ(closing, plan.closingPoints) << "closing points";
  } else {
    EXPECT_LE(closing, 4) << "closing points";
  }
  if (closing > 0) {
    const Vec3 start = plan.points[plan.tangentStart ? 1 : 0].at;
    EXPECT_LE(length(points.back().planned.at - start), kPointSlack)
        << "the last closing point is not the first path point";
  }
  return points;
}

// Where a piece starts and ends, the way it leaves its start and arrives at
// its end, and how many roundings each of those directions carries.
struct PieceEnds {
  Vec3 from, to, leaving, arriving;
  int leavingRoundings = 1, arrivingRoundings = 1;
};
PieceEnds endsOf(const TubePiece& piece) {
  if (piece.straight) {
    const Vec3 along = piece.line.to - piece.line.from;
    return {piece.line.from, piece.line.to, along, along, 2, 2};
  }
  return {piece.arc.startPoint, piece.arc.endPoint, -piece.arc.startNormal, piece.arc.endNormal};
}

// With -c: a cylinder along the tangent at the start (pointing back) and one
// along the tangent at the end, each of unit direction.
void checkTangentCylinders(const TubePiece& piece, const PieceEnds& ends, Vec3 shownAt,
                           bool tangentCylinders) {
  if (!tangentCylinders) {
    EXPECT_TRUE(piece.tangents.empty());
    return;
  }
  ASSERT_EQ(piece.tangents.size(), 2u);
  const TangentCylinder& in = piece.tangents[0];
  const TangentCylinder& out = piece.tangents[1];
  EXPECT_FALSE(in.outgoing);
  EXPECT_TRUE(out.outgoing);
  EXPECT_LE(length(in.point - shownAt), kPointSlack);
  EXPECT_LE(length(out.point - ends.to), kPointSlack);
  EXPECT_LE(std::abs(length(in.direction) - 1), kPointSlack);
  EXPECT_LE(std::abs(length(out.direction) - 1), kPointSlack);
  EXPECT_LE(angleBetween(in.direction, -ends.leaving),
            directionSlack(in.direction, 1) + directionSlack(ends.leaving, ends.leavingRoundings));
  EXPECT_LE(angleBetween(out.direction, ends.arriving),
            directionSlack(out.direction, 1) +
                directionSlack(ends.arriving, ends.arrivingRoundings));
}

// Walks the tube's points and its pieces together: each point that draws
// something is the end of the next piece, which starts where the tube last
// ended and leaves in the direction it arrived there (or straight back,
// where the input turns back). With -l the walk goes on through the closing
// points, and the last piece ends at the first path point arriving the way
// the first piece left it.
void checkTube(const PlannedPath& plan, bool tangentCylinders) {
  const PathRun run = runPath(plan, tangentCylinders);
  const SceneTube tube = readSceneTube(run.scene);
  const std::vector<TubePoint> points = tubePoints(plan, echoesOf(run.console));
  const std::size_t first = plan.tangentStart ? 2 : 1;
  ASSERT_GE(points.size(), first + 1);
  Vec3 at = points[first - 1].planned.at;
  long double atSlack = 0;  // how far `at` may lie from the point the program held
  // Under -t the first two points give the way the tube arrives at the second.
  bool arrived = plan.tangentStart;
  Vec3 arriving = points[1].planned.at - points[0].planned.at;
  int arrivingRoundings = 0;
  PieceEnds firstEnds;
  std::size_t next = 0;
  for (std::size_t i = first; i < points.size(); ++i) {
    const PlannedPoint& point = points[i].planned;
    if (point.ends == Ends::Nothing) continue;
    SCOPED_TRACE("the piece ending at " + points[i].what);
    const long double pointSlack = points[i].echoed ? kPointSlack : 0;
    if (point.ends == Ends::Fitted &&
        (next == tube.pieces.size() ||
         length(endsOf(tube.pieces[next]).to - point.at) > kPointSlack + pointSlack)) {
      // No piece ends here: the point must be the one the tube stands at.
      EXPECT_LE(length(point.at - at), atSlack + pointSlack) << "no piece ends at this point";
      continue;
    }
    ASSERT_LT(next, tube.pieces.size()) << "no piece ends at this point";
    const TubePiece& piece = tube.pieces[next++];
    // Checked as drawn even when of the wrong kind, to show how the tube breaks.
    if (point.ends != Ends::Fitted) {
      EXPECT_EQ(piece.straight, point.ends == Ends::Straight)
          << (piece.straight ? "a straight piece where a curve was due"
                             : "an arc where a straight piece was due");
    }
    const PieceEnds ends = endsOf(piece);
    if (next == 1) firstEnds = ends;
    EXPECT_LE(length(ends.from - at), kPointSlack + atSlack) << "the piece starts elsewhere";
    EXPECT_LE(length(ends.to - point.at), kPointSlack + pointSlack) << "the piece ends elsewhere";
    if (piece.straight) {
      EXPECT_GT(length(ends.to - ends.from), 0) << "a cylinder whose two ends are written alike";
    } else {
      checkArc(piece.arc, tube.minorRadius, at, point.at, std::max(atSlack, pointSlack));
    }
    if (arrived) {
      const long double slack = kStraightTurn + directionSlack(arriving, arrivingRoundings) +
                                directionSlack(ends.leaving, ends.leavingRoundings);
      const Vec3 wanted = point.turnsBack ? -arriving : arriving;
      EXPECT_LE(angleBetween(ends.leaving, wanted), slack)
          << (point.turnsBack ? "does not turn straight back" : "a kink where it starts");
    }
    // The tangent shown first under -t is where the first point gave it.
    const Vec3 shownAt = plan.tangentStart && i == 2 ? points[0].planned.at : at;
    checkTangentCylinders(piece, ends, shownAt, tangentCylinders);
    at = point.at;
    atSlack = pointSlack;
    arrived = true;
    arriving = ends.arriving;
    arrivingRoundings = ends.arrivingRoundings;
  }
  EXPECT_EQ(next, tube.pieces.size()) << "pieces beyond the last point";
  if (!plan.tangentStart && points[1].planned.ends == Ends::Nothing &&
      points[2].planned.ends == Ends::Arc) {
    // A curved start: its arc runs through the second point on the way to the third.
    const TorusArc& arc = tube.pieces.at(0).arc;
    const Vec3 second = points[1].planned.at;
    EXPECT_LE(offCircle(arc, second), circleSlack(arc)) << "the first arc misses point 1";
    EXPECT_TRUE(keptByClip(arc, tube.minorRadius, second)) << "point 1 clipped away";
  }
  if (!plan.closeLoop || tube.pieces.empty()) return;
  SCOPED_TRACE("the loop's closure");
  const Vec3 start = points[first - 1].planned.at;
  EXPECT_LE(length(endsOf(tube.pieces.back()).to - start), kPointSlack)
      << "the last piece ends elsewhere than the first path point";
  EXPECT_LE(angleBetween(arriving, firstEnds.leaving),
            kClosureTurn + directionSlack(arriving, arrivingRoundings) +
                directionSlack(firstEnds.leaving, firstEnds.leavingRoundings))
      << "the loop arrives back at its start otherwise than it left";
  // The same in the program's own numbers, where the file's rounding plays no part.
  ASSERT_TRUE(run.leftStart);
  EXPECT_EQ(length(run.end - run.start), 0) << "the path ends elsewhere than its first point";
  EXPECT_LE(angleBetween(run.arriving, run.leaving), kClosureTurn)
      << "the path arrives back at its start otherwise than it left";
}

// A wandering path whose steps turn by moderate angles, so no arc is nearly straight.
PlannedPath randomWalk(unsigned seed, int count, bool tangentStart) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(-2.0, 2.0);
  PlannedPath plan;
  plan.tangentStart = tangentStart;
  Vec3 at;
  for (int i = 0; i < count; ++i) {
    plan.points.push_back({at, i >= 2 ? Ends::Arc : Ends::Nothing, false});
    at = asWritten(at + Vec3{step(random), step(random), step(random)});
  }
  return plan;
}

// Integer directions of one squared length: 1 along the axes, 2 and 3 along
// the face and space diagonals, 5 and 9 along steeper ones. Points a whole
// number of them apart lie exactly on one line, in decimal input as well.
std::vector<Vec3> directionsOfSquaredLength(int squared) {
  std::vector<Vec3> all;
  for (int x = -3; x <= 3; ++x)
    for (int y = -3; y <= 3; ++y)
      for (int z = -3; z <= 3; ++z)
        if (x * x + y * y + z * z == squared) all.push_back({1.0L * x, 1.0L * y, 1.0L * z});
  return all;
}

// Builds a path that mixes straight runs with curves. While `exact` holds,
// the tube heads exactly along `heading`, an integer direction, so a point a
// whole number of headings on (or back) lies exactly on its line.
struct Planner {
  std::mt19937 random;
  PlannedPath plan;
  Vec3 at;
  bool exact = true;
  Vec3 heading;
};

int whole(Planner& p, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(p.random);
}
bool chance(Planner& p, double probability) {
  return std::uniform_real_distribution<double>(0, 1)(p.random) < probability;
}

void add(Planner& p, Vec3 at, Ends ends, bool turnsBack = false) {
  p.plan.points.push_back({at, ends, turnsBack});
  p.at = at;
}

Vec3 pick(Planner& p, const std::vector<Vec3>& from) {
  return from[static_cast<std::size_t>(whole(p, 0, static_cast<int>(from.size()) - 1))];
}

Vec3 anyDirection(Planner& p) {
  static const int kSquared[] = {1, 2, 3, 5, 9};
  std::vector<Vec3> all;
  for (Vec3 d : directionsOfSquaredLength(kSquared[whole(p, 0, 4)]))
    all.push_back(d);
  return pick(p, all);
}

// Leaving along d, an arc to a point c (d + w) away, with w as long as d,
// arrives along w: its chord halves the angle between d and w.
void turn(Planner& p) {
  std::vector<Vec3> others;
  for (Vec3 w : directionsOfSquaredLength(static_cast<int>(dot(p.heading, p.heading))))
    if (length(w - p.heading) != 0 && length(w + p.heading) != 0)
      others.push_back(w);
  const Vec3 w = pick(p, others);
  add(p, p.at + static_cast<long double>(whole(p, 1, 2)) * (p.heading + w), Ends::Arc);
  p.heading = w;
}

void straightOn(Planner& p) {
  add(p, p.at + static_cast<long double>(whole(p, 1, 3)) * p.heading, Ends::Straight);
}

// A step of no particular direction, after which the heading is the fit's own.
void wander(Planner& p) {
  std::uniform_real_distribution<double> step(-2.0, 2.0);
  Vec3 by;
  while (length(by) < 0.5L) by = {step(p.random), step(p.random), step(p.random)};
  add(p, asWritten(p.at + by), Ends::Arc);
  p.exact = false;
}

// The first three points, one kind of start for each value of `kind`.
void start(Planner& p, unsigned kind) {
  const Vec3 origin{1.0L * whole(p, -5, 5), 1.0L * whole(p, -5, 5), 1.0L * whole(p, -5, 5)};
  const Vec3 d = anyDirection(p);
  const long double a = whole(p, 1, 3), b = whole(p, 1, 3);
  p.heading = d;
  add(p, origin, Ends::Nothing);
  switch (kind) {
    case 0:  // three points on a line, in order
      add(p, origin + a * d, Ends::Straight);
      add(p, p.at + b * d, Ends::Straight);
      break;
    case 1:  // on a line, turning back at the second: to between, to the first, or beyond it
      add(p, origin + a * d, Ends::Straight);
      add(p, p.at - static_cast<long double>(whole(p, 1, static_cast<int>(a) + 1)) * d,
          Ends::Straight, true);
      p.heading = -d;
      break;
    case 2:  // on a line, the first or the second point repeated
      if (chance(p, 0.5)) {
        add(p, origin, Ends::Nothing);
        add(p, origin + b * d, Ends::Straight);
      } else {
        add(p, origin + a * d, Ends::Straight);
        add(p, p.at, Ends::Nothing);
      }
      break;
    case 3:  // -t, aimed straight at the third point
      p.plan.tangentStart = true;
      add(p, origin + a * d, Ends::Nothing);
      add(p, p.at + b * d, Ends::Straight);
      break;
    case 4:  // -t, the third point behind the second
      p.plan.tangentStart = true;
      add(p, origin + a * d, Ends::Nothing);
      add(p, p.at - b * d, Ends::Straight, true);
      p.heading = -d;
      break;
    case 5:  // -t, then a turn into another integer direction
      p.plan.tangentStart = true;
      add(p, origin + a * d, Ends::Nothing);
      turn(p);
      break;
    case 6:  // -t, the third point repeating the second
      p.plan.tangentStart = true;
      add(p, origin + a * d, Ends::Nothing);
      add(p, p.at, Ends::Nothing);
      break;
    case 7:  // a curve through three points
      add(p, origin + a * d, Ends::Nothing);
      wander(p);
      break;
    default:  // three equal points: the tube starts with the fourth
      add(p, origin, Ends::Nothing);
      add(p, origin, Ends::Nothing);
      p.exact = false;
      break;
  }
}

// Straight runs, turns back, repeated points and turns between integer
// directions, until a step of no particular direction ends the exact part.
PlannedPath mixedPath(unsigned seed, int count) {
  Planner p{std::mt19937(seed), {}, {}, true, {}};
  start(p, seed % 9);
  while (static_cast<int>(p.plan.points.size()) < count) {
    if (!p.exact) {
      if (chance(p, 0.1)) add(p, p.at, Ends::Nothing);
      else wander(p);
      continue;
    }
    const double r = std::uniform_real_distribution<double>(0, 1)(p.random);
    if (r < 0.35) {
      straightOn(p);
    } else if (r < 0.40) {
      add(p, p.at - static_cast<long double>(whole(p, 1, 2)) * p.heading, Ends::Straight, true);
      p.heading = -p.heading;
    } else if (r < 0.48) {
      add(p, p.at, Ends::Nothing);
    } else if (r < 0.96) {
      turn(p);
    } else {
      wander(p);
    }
  }
  return p.plan;
}

}  // namespace

TEST(PathGeometry, CurvedRandomPathsAreSmoothTubesThroughTheirPoints) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    for (bool tangentStart : {false, true}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + (tangentStart ? " -t" : ""));
      checkTube(randomWalk(seed, 300, tangentStart), seed % 2 == 0);
    }
  }
}

TEST(PathGeometry, PathsWithStraightRunsAreSmoothTubesThroughTheirPoints) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    checkTube(mixedPath(seed, 80), seed % 2 == 1);
  }
}

// Inputs on which the tube once broke: runs along z away from its axis (the
// fit has no plane and its radius means nothing), starts with a repeated
// point, and bends right after an arc that arrived along an axis (whose
// tangent is then level but for rounding). Each case gives what the tube
// must do at each point.
TEST(PathGeometry, InputsThatOnceBrokeTheTube) {
  const Ends N = Ends::Nothing, A = Ends::Arc, S = Ends::Straight;
  struct Case {
    const char* what;
    bool tangentStart;
    std::vector<PlannedPoint> points;
  };
  const Case cases[] = {
      {"straight on along z, away from the z axis: a torus that misses its end", true,
       {{{3, 12, 0}, N}, {{3, 12, 1}, N}, {{3, 12, 3}, S}}},
      {"the same after a straight start along z", false,
       {{{3, 12, 0}, N}, {{3, 12, 1}, S}, {{3, 12, 3}, S}, {{3, 12, 4}, S}}},
      {"a bend right after a bend that arrives along x: drawn straight, a kink", false,
       {{{0, 0, 0}, N}, {{1, 0, 0}, S}, {{2, 0, 0}, S}, {{3, 1, 0}, A}, {{4, 2, 0}, A},
        {{5, 2, 1}, A}}},
      {"the same under -t: a circle of radius 7.5 for one of 5", true,
       {{{2, 2, 1}, N}, {{0, 0, 0}, N}, {{-5, -2, -1}, A}, {{-2, -1, -1}, A}}},
      {"a start whose first two points are one: a torus that misses the third", false,
       {{{1, 4, 4}, N}, {{1, 4, 4}, N}, {{7, 7, 10}, S}}},
      {"a start whose last two points are one: a torus that misses them", false,
       {{{-1, 4, 4}, N}, {{5, 10, 7}, S}, {{5, 10, 7}, N}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    checkTube({c.points, c.tangentStart}, false);
  }
}

// Closed loops (-l) by hand, one for each way a loop closes: by two arcs;
// in place of a last point that repeats the first, or through one that
// comes back to it on the way; under -t; straight on to a start that lies
// ahead on the line the path arrives along; and through a turning point
// where the path arrives heading the way it began, its start behind or
// beside (along each axis, as the side it turns to is found differently).
TEST(PathGeometry, LoopsThatCloseEachWay) {
  const Ends N = Ends::Nothing, A = Ends::Arc, S = Ends::Straight;
  struct Case {
    const char* what;
    bool tangentStart;
    int closingPoints;
    std::vector<PlannedPoint> points;
  };
  const Case cases[] = {
      {"two arcs", false, 2, {{{0, 0, 0}, N}, {{2, 0, 0}, N}, {{2, 2, 0}, A}, {{0, 2, 1}, A}}},
      {"the last point repeats the first", false, 2,
       {{{0, 0, 0}, N}, {{2, 0, 0}, N}, {{2, 2, 0}, A}, {{0, 2, 1}, A}, {{0, 0, 0}, N}}},
      {"the last two points repeat the first", false, 2,
       {{{0, 0, 0}, N}, {{2, 0, 0}, N}, {{2, 2, 0}, A}, {{0, 2, 1}, A}, {{0, 0, 0}, N},
        {{0, 0, 0}, N}}},
      {"back through the first point on the way", false, 2,
       {{{0, 0, 0}, N}, {{2, 0, 0}, N}, {{2, 2, 0}, A}, {{0, 0, 0}, A}, {{0, 2, 1}, A}}},
      {"-t", true, 2, {{{-1, 0, 0}, N}, {{0, 0, 0}, N}, {{2, 1, 0}, A}, {{1, 3, 2}, A}}},
      {"-t, the last point repeating the second", true, 2,
       {{{-1, 0, 0}, N}, {{0, 0, 0}, N}, {{2, 1, 0}, A}, {{1, 3, 2}, A}, {{0, 0, 0}, N}}},
      {"the start straight ahead", false, 2,
       {{{0, 0, 0}, N}, {{1, 0, 0}, S}, {{2, 0, 0}, S}, {{3, 1, 0}, A}, {{2, 2, 0}, A},
        {{-2, 2, 0}, S}, {{-3, 1, 0}, A}, {{-2, 0, 0}, A}}},
      {"heading along x with the start behind on the line", false, 4,
       {{{0, 0, 0}, N}, {{1, 0, 0}, S}, {{2, 0, 0}, S}, {{3, 0, 0}, S}}},
      {"heading along x with the start behind and beside", false, 4,
       {{{0, 0, 0}, N}, {{1, 0, 0}, S}, {{2, 0, 0}, S}, {{3, 1, 0}, A}, {{2, 2, 0}, A},
        {{1, 3, 0}, A}, {{2, 4, 0}, A}, {{4, 4, 0}, S}}},
      {"heading along y with the start behind on the line", false, 4,
       {{{0, 0, 0}, N}, {{0, 1, 0}, S}, {{0, 2, 0}, S}, {{0, 4, 0}, S}}},
      {"heading along z with the start behind on the line, under -t", true, 4,
       {{{0, 0, -1}, N}, {{0, 0, 0}, N}, {{0, 0, 3}, S}, {{0, 0, 5}, S}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlannedPath plan{c.points, c.tangentStart, true, c.closingPoints};
    checkTube(plan, false);
    checkTube(plan, true);
  }
}

// Loops that do not close today, kept out of the run until the closing
// handles them (run with --gtest_also_run_disabled_tests to see them fail).
TEST(PathGeometry, DISABLED_LoopsThatDoNotCloseToday) {
  const Ends N = Ends::Nothing, S = Ends::Straight;
  struct Case {
    const char* what;
    std::vector<PlannedPoint> points;
  };
  const Case cases[] = {
      // The side to turn to is found from what is left of the way back to
      // the start once its part along the heading is taken off: on the line,
      // nothing but rounding, whose direction may be the heading itself. The
      // tube runs on to (6, 6, 0), straight back over itself and arrives at
      // its start against the way it left, by way of a cylinder from
      // <-0.000000, -0.000000, 0.000000> to <0.000000, 0.000000, 0.000000>,
      // on which POV-Ray stops: "Degenerate cylinder, base point = apex point".
      {"heading along (1, 1, 0) with the start behind on the line",
       {{{0, 0, 0}, N}, {{1, 1, 0}, S}, {{2, 2, 0}, S}, {{3, 3, 0}, S}}},
      // The two directions differ in the last bit only (their cosine is
      // 1 - 2^-64), so the quadratic has a positive root of about 10^21, and
      // the junction, the midpoint moved by that times the rounding in
      // t0 - t1, lies at (-32, -16, -16): the closing arrives at the start
      // some 42 degrees off the way the tube left it.
      {"heading along (-3, -2, -2) with the start behind on the line",
       {{{0, 0, 0}, N}, {{-15, -10, -10}, S}, {{-18, -12, -12}, S}, {{-21, -14, -14}, S}}},
      // The three points run out and back: the path ends at its start, so
      // nothing is added, and it arrives there against the way it left.
      {"out to a point and straight back to the start",
       {{{0, 0, 0}, N}, {{1, 0, 0}, S}, {{0, 0, 0}, S, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    checkTube({c.points, false, true, -1}, false);
  }
}
