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
#include "path/memory_scene.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/recording_writer.h"
#include "path/scene_reader.h"
#include "pi.h"

namespace arcweave {

namespace {

using test::kPi;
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
  Vec3 at;                    // as the input file gives it
  Ends ends = Ends::Nothing;  // the piece that ends here
  bool turnsBack = false;     // that piece leaves against the way the tube arrived
  // Not empty: in place of a point line, the lines of a random-path
  // directive asking for `randomPoints` points, which the console echoes.
  std::string directive = {};
  int randomPoints = 0;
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

Vec3 fromVector(Vector v) { return {v.x, v.y, v.z}; }

// What one run leaves: its two outputs, and where the path ends and how it
// arrives there, next to its first point and how it left that, as the
// program held them.
struct PathRun {
  std::string scene, console;
  bool leftStart = false;
  Vec3 end, arriving, start, leaving;
  std::vector<Piece> pieces;  // as a second writer beside the scene's was handed them
};

PathRun runPath(const PlannedPath& plan, bool tangentCylinders) {
  RunOptions options;
  options.tangentStart = plan.tangentStart;
  options.tangentCylinders = tangentCylinders;
  options.closeLoop = plan.closeLoop;
  InputFile file = inputFromText("path", inputText(plan));
  TextSink console = memorySink("console");
  MemoryScene scene(options);
  RecordingWriter recorder;
  scene.list.push_back(&recorder);
  PathState path;
  runFirstSegment(path, options, file, console, scene.writers());
  runPathLoop(path, options, file, console, scene.writers());
  scene.writer.finish(path.points);
  return {scene.text(),
          std::string(sinkText(console)),
          path.leftLoopStart,
          fromVector(path.currentPoint),
          fromVector(normalize(scale(path.startTangent, -1))),
          fromVector(path.loopStart),
          fromVector(path.loopLeaving),
          recorder.pieces};
}

// Every writer is handed the same pieces in the same order: the scene file
// holds one object for each piece another writer recorded, of its kind,
// between its two ends as the file writes them.
void checkSamePieces(const std::vector<Piece>& recorded, const SceneTube& tube) {
  ASSERT_EQ(recorded.size(), tube.pieces.size()) << "the writers were handed different pieces";
  for (std::size_t k = 0; k < recorded.size(); ++k) {
    const Piece& piece = recorded[k];
    const TubePiece& drawn = tube.pieces[k];
    const Vec3 from = drawn.straight ? drawn.line.from : drawn.arc.startPoint;
    const Vec3 to = drawn.straight ? drawn.line.to : drawn.arc.endPoint;
    SCOPED_TRACE("piece " + std::to_string(k));
    EXPECT_EQ(drawn.straight, piece.kind == PieceKind::Straight);
    EXPECT_LE(length(from - fromVector(piece.start)), kPointSlack);
    EXPECT_LE(length(to - fromVector(piece.end)), kPointSlack);
  }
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
    echoes.push_back(
        {line.substr(label, x - label),
         {std::strtold(line.c_str() + x + 3, nullptr), std::strtold(line.c_str() + y + 3, nullptr),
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
      for (int k = 0; k < p.randomPoints; ++k, ++e) {
        if (e == echoes.size() || echoes[e].label != kRandomLabel) {
          ADD_FAILURE() << "random point " << k << " of the directive at point " << i
                        << " is not echoed";
          break;
        }
        points.push_back(echoedPoint(echoes[e].at, "random point " + std::to_string(k) +
                                                       " of the directive at point " +
                                                       std::to_string(i)));
      }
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
// along the tangent at the end, each of unit direction. `pointSlack`: how far
// `shownAt` and the piece's end as planned may lie from the program's points.
void checkTangentCylinders(const TubePiece& piece, const PieceEnds& ends, Vec3 shownAt, Vec3 end,
                           long double pointSlack, bool tangentCylinders) {
  if (!tangentCylinders) {
    EXPECT_TRUE(piece.tangents.empty());
    return;
  }
  ASSERT_EQ(piece.tangents.size(), 2u);
  const TangentCylinder& in = piece.tangents[0];
  const TangentCylinder& out = piece.tangents[1];
  EXPECT_FALSE(in.outgoing);
  EXPECT_TRUE(out.outgoing);
  EXPECT_LE(length(in.point - shownAt), kPointSlack + pointSlack);
  EXPECT_LE(length(out.point - end), kPointSlack + pointSlack);
  EXPECT_LE(std::abs(length(in.direction) - 1), kPointSlack);
  EXPECT_LE(std::abs(length(out.direction) - 1), kPointSlack);
  EXPECT_LE(angleBetween(in.direction, -ends.leaving),
            directionSlack(in.direction, 1) + directionSlack(ends.leaving, ends.leavingRoundings));
  EXPECT_LE(
      angleBetween(out.direction, ends.arriving),
      directionSlack(out.direction, 1) + directionSlack(ends.arriving, ends.arrivingRoundings));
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
  checkSamePieces(run.pieces, tube);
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
    checkTangentCylinders(piece, ends, shownAt, point.at, std::max(atSlack, pointSlack),
                          tangentCylinders);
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

// A wandering path whose steps turn by moderate angles, so no arc is nearly
// straight; a planar one stays in the plane z = 0.
PlannedPath randomWalk(unsigned seed, int count, bool tangentStart, bool planar = false) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(-2.0, 2.0);
  PlannedPath plan;
  plan.tangentStart = tangentStart;
  Vec3 at;
  for (int i = 0; i < count; ++i) {
    plan.points.push_back({at, i >= 2 ? Ends::Arc : Ends::Nothing, false});
    const long double x = step(random), y = step(random), z = step(random);
    at = asWritten(at + Vec3{x, y, planar ? 0 : z});
  }
  return plan;
}

// The first path point: the first point, or under -t the second.
Vec3 pathStart(const PlannedPath& plan) { return plan.points[plan.tangentStart ? 1 : 0].at; }

// The plan closed with -l: the data's last points that repeat the first path
// point draw nothing, as the closing takes their place.
PlannedPath closed(PlannedPath plan) {
  plan.closeLoop = true;
  const Vec3 start = pathStart(plan);
  for (std::size_t i = plan.points.size(); i-- > 3;) {
    PlannedPoint& p = plan.points[i];
    if (!p.directive.empty() || length(p.at - start) != 0) break;
    p.ends = Ends::Nothing;
  }
  return plan;
}

// The first path point given again: as a last point, as the last two, or on
// the way, where the tube runs through it and on.
enum class Repeat { None, Last, LastTwo, OnTheWay };
PlannedPath repeatingStart(PlannedPath plan, Repeat repeat) {
  const PlannedPoint again{pathStart(plan), Ends::Arc};
  auto& points = plan.points;
  if (repeat == Repeat::OnTheWay) {
    points.insert(
        points.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(3, points.size() / 2)),
        again);
  } else if (repeat != Repeat::None) {
    points.push_back(again);
    if (repeat == Repeat::LastTwo) points.push_back(again);
  }
  return plan;
}

// A turning and moving of a shape into a place of no particular direction.
struct Placing {
  long double turnX = 0, turnY = 0, turnZ = 0;
  Vec3 offset;
};
Placing randomPlacing(std::mt19937& random) {
  std::uniform_real_distribution<double> angle(-kPi, kPi), shift(-10.0, 10.0);
  const long double x = angle(random), y = angle(random), z = angle(random);
  const long double a = shift(random), b = shift(random), c = shift(random);
  return {x, y, z, {a, b, c}};
}
Vec3 placed(const Placing& p, Vec3 v) {
  const auto turn = [](long double& a, long double& b, long double angle) {
    const long double c = std::cos(angle), s = std::sin(angle), a0 = a;
    a = c * a0 - s * b;
    b = s * a0 + c * b;
  };
  turn(v.y, v.z, p.turnX);
  turn(v.z, v.x, p.turnY);
  turn(v.x, v.y, p.turnZ);
  return v + p.offset;
}

// A path through points of a curve, each as the input file says it; under -t
// aimed along the chord from the curve's last point to its second, near the
// curve's tangent at its start.
PlannedPath curvePath(const std::vector<Vec3>& curve, const Placing& placing, bool tangentStart) {
  PlannedPath plan;
  plan.tangentStart = tangentStart;
  if (tangentStart) {
    const Vec3 aim = curve[0] - 0.5L * (curve[1] - curve.back());
    plan.points.push_back({asWritten(placed(placing, aim)), Ends::Nothing});
  }
  for (Vec3 v : curve)
    plan.points.push_back(
        {asWritten(placed(placing, v)), plan.points.size() >= 2 ? Ends::Arc : Ends::Nothing});
  return plan;
}

// Points of closed curves, the one that would repeat the first left out, and
// of a helix, which the loop's closing takes back down to its foot.
std::vector<Vec3> circle(int count, long double radius) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const long double t = 2 * kPi * i / count;
    points.push_back({radius * std::cos(t), radius * std::sin(t), 0});
  }
  return points;
}
std::vector<Vec3> polygon(std::mt19937& random, int count) {
  // Corners at least a tenth of a turn apart, at distances from 1 to 3.
  std::uniform_real_distribution<double> gap(0.1, 1.0), radius(1.0, 3.0);
  std::vector<long double> turns{0};
  for (int i = 1; i < count; ++i) turns.push_back(turns.back() + gap(random));
  const long double whole = turns.back() + gap(random);
  std::vector<Vec3> points;
  for (long double t : turns) {
    const long double r = radius(random), angle = 2 * kPi * t / whole;
    points.push_back({r * std::cos(angle), r * std::sin(angle), 0});
  }
  return points;
}
std::vector<Vec3> trefoil(int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const long double t = 2 * kPi * i / count;
    points.push_back(
        {std::sin(t) + 2 * std::sin(2 * t), std::cos(t) - 2 * std::cos(2 * t), -std::sin(3 * t)});
  }
  return points;
}
std::vector<Vec3> torusKnot(int p, int q, int count) {
  std::vector<Vec3> points;
  for (int i = 0; i < count; ++i) {
    const long double t = 2 * kPi * i / count, r = 2 + std::cos(q * t);
    points.push_back({r * std::cos(p * t), r * std::sin(p * t), std::sin(q * t)});
  }
  return points;
}
std::vector<Vec3> helix(long double turns, int perTurn, long double radius, long double rise) {
  std::vector<Vec3> points;
  const int count = static_cast<int>(std::lround(turns * perTurn));
  for (int i = 0; i <= count; ++i) {
    const long double t = 2 * kPi * i / perTurn;
    points.push_back({radius * std::cos(t), radius * std::sin(t), rise * t / (2 * kPi)});
  }
  return points;
}

// A random-path directive asking for `count` points from a box reaching
// `reach` each way from `around`.
PlannedPoint directive(int count, unsigned seed, long double maxRadius, Vec3 around,
                       long double reach) {
  char text[400];
  std::snprintf(text, sizeof text, "R\r\n%d %u %.6Lf\r\n%.6Lf %.6Lf %.6Lf\r\n%.6Lf %.6Lf %.6Lf\r\n",
                count, seed, maxRadius, around.x - reach, around.y - reach, around.z - reach,
                around.x + reach, around.y + reach, around.z + reach);
  PlannedPoint d;
  d.directive = text;
  d.randomPoints = count;
  return d;
}

// A random walk with random-path directives among its points: at random
// places, at the end, right after the first path point given again (which
// the tube then runs through), and right before it as the last point.
PlannedPath walkWithDirectives(unsigned seed, bool tangentStart) {
  std::mt19937 random(seed);
  PlannedPath plan = randomWalk(seed, 30, tangentStart);
  auto& points = plan.points;
  // Drawn from a box round the point the tube last ran through as planned.
  const auto randomDirective = [&](Vec3 around) {
    return directive(std::uniform_int_distribution<int>(1, 6)(random), seed + 100,
                     std::uniform_real_distribution<double>(1.5, 3.0)(random), around, 4);
  };
  const auto insert = [&](std::size_t place, PlannedPoint p) {
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(place), std::move(p));
  };
  const auto placeAfter = [&](std::size_t low) {
    std::size_t place = std::uniform_int_distribution<std::size_t>(low, points.size())(random);
    while (!points[place - 1].directive.empty()) --place;
    return place;
  };
  for (int i = 0; i < 2; ++i) {
    const std::size_t place = placeAfter(4);
    insert(place, randomDirective(points[place - 1].at));
  }
  if (seed % 3 == 0) {
    const std::size_t place = placeAfter(4);
    insert(place, {pathStart(plan), Ends::Arc});
    insert(place + 1, randomDirective(pathStart(plan)));
  }
  if (seed % 2 == 0) points.push_back(randomDirective(points[placeAfter(points.size()) - 1].at));
  if (seed % 4 == 1) {
    points.push_back(randomDirective(points[placeAfter(points.size()) - 1].at));
    points.push_back({pathStart(plan), Ends::Arc});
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
  for (Vec3 d : directionsOfSquaredLength(kSquared[whole(p, 0, 4)])) all.push_back(d);
  return pick(p, all);
}

// Leaving along d, an arc to a point c (d + w) away, with w as long as d,
// arrives along w: its chord halves the angle between d and w.
void turn(Planner& p) {
  std::vector<Vec3> others;
  for (Vec3 w : directionsOfSquaredLength(static_cast<int>(dot(p.heading, p.heading))))
    if (length(w - p.heading) != 0 && length(w + p.heading) != 0) others.push_back(w);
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
      if (chance(p, 0.1))
        add(p, p.at, Ends::Nothing);
      else
        wander(p);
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

// A square with straight sides and rounded corners, in the plane of two
// orthogonal integer directions u and v of one squared length: sides of
// straight steps along u, v, -u and -v, each corner an arc of one step of
// each heading. Closed from the last side, or from a corner further on and
// straight steps along u, the way the loop began, with its start ahead on
// the line, behind it, or beside. Some of them meet the closing's hard
// cases (see LoopsThatOnceDidNotClose).
PlannedPath squareLoop(unsigned seed, int squared, bool lastCorner) {
  Planner p{std::mt19937(seed), {}, {}, true, {}};
  const std::vector<Vec3> all = directionsOfSquaredLength(squared);
  const Vec3 u = pick(p, all);
  std::vector<Vec3> across;
  for (Vec3 v : all)
    if (dot(u, v) == 0) across.push_back(v);
  const Vec3 v = pick(p, across);
  const auto corner = [&](Vec3 w) {
    add(p, p.at + (p.heading + w), Ends::Arc);
    p.heading = w;
  };
  const auto side = [&](int steps) {
    for (int i = 0; i < steps; ++i) add(p, p.at + p.heading, Ends::Straight);
  };
  add(p, {1.0L * whole(p, -5, 5), 1.0L * whole(p, -5, 5), 1.0L * whole(p, -5, 5)}, Ends::Nothing);
  p.heading = u;
  const int a = whole(p, 2, 4), b = whole(p, 1, 4), c = whole(p, 1, 6);
  const int d = chance(p, 0.5) ? b : whole(p, 1, 4);
  side(a);
  corner(v);
  side(b);
  corner(-u);
  side(c);
  corner(-v);
  side(d);
  // Where the start lies a whole number k of steps on along the last
  // heading and back along the first, P1 = P0 + k (t0 - t1): the biarc's
  // junction would be the start itself.
  if (!lastCorner) return p.plan;
  corner(u);
  side(whole(p, 1, 5));
  // Heading the way the loop began, often with the start behind on that
  // line: a closing through a turning point, off to a side the rounding
  // along a diagonal heading must not decide.
  return p.plan;
}

// Runs `check` on the seeded squares.
template <typename Check>
void forEachSquare(Check check) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    for (int squared : {1, 2, 9}) {
      for (bool lastCorner : {false, true}) {
        SCOPED_TRACE("square, seed " + std::to_string(seed) + ", sides of squared length " +
                     std::to_string(squared) + (lastCorner ? ", a corner further" : ""));
        check(squareLoop(seed, squared, lastCorner), seed);
      }
    }
  }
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
  // clang-format off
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
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    checkTube({c.points, c.tangentStart}, false);
  }
}

// Closed loops (-l) on seeded paths: each closes back on its first path
// point, arriving the way the tube left it, with every joint of the closing
// as smooth as the rest.
TEST(PathGeometry, ClosedRandomWalksReturnToTheirStartSmoothly) {
  // Few points and many, in space and in a plane, -t or not, and the first
  // path point given again at the end or on the way.
  const int counts[] = {3, 4, 5, 120, 300};
  const Repeat repeats[] = {Repeat::None, Repeat::Last, Repeat::OnTheWay, Repeat::LastTwo};
  const char* const repeatNames[] = {"", ", the first point again at the end",
                                     ", the first point again on the way",
                                     ", the first point again twice at the end"};
  unsigned seed = 0;
  for (int count : counts) {
    for (bool planar : {false, true}) {
      for (bool tangentStart : {false, true}) {
        ++seed;
        const Repeat repeat = repeats[seed % 4];
        SCOPED_TRACE(std::to_string(count) + " points, seed " + std::to_string(seed) +
                     (planar ? ", planar" : "") + (tangentStart ? ", -t" : "") +
                     repeatNames[seed % 4]);
        checkTube(closed(repeatingStart(randomWalk(seed, count, tangentStart, planar), repeat)),
                  seed % 3 == 0);
      }
    }
  }
}

TEST(PathGeometry, ClosedCurvesReturnToTheirStartSmoothly) {
  std::mt19937 random(18);
  struct Curve {
    std::string what;
    std::vector<Vec3> points;
  };
  std::vector<Curve> curves;
  for (int n : {5, 6, 8, 12}) curves.push_back({"circle of " + std::to_string(n), circle(n, 2)});
  for (int n : {3, 4, 5, 7, 12})
    curves.push_back({"polygon of " + std::to_string(n), polygon(random, n)});
  curves.push_back({"trefoil of 24", trefoil(24)});
  curves.push_back({"trefoil of 150", trefoil(150)});
  curves.push_back({"(2, 5) torus knot of 200", torusKnot(2, 5, 200)});
  curves.push_back({"(3, 7) torus knot of 120", torusKnot(3, 7, 120)});
  curves.push_back({"helix of 2.5 turns", helix(2.5L, 12, 2, 1)});
  curves.push_back({"helix of 3 whole turns", helix(3, 12, 2, 1)});
  curves.push_back({"helix of 8 turns, 16 a turn", helix(8, 16, 1, 0.5L)});
  int i = 0;
  for (const Curve& curve : curves) {
    for (bool tangentStart : {false, true}) {
      ++i;
      // Planar ones also as given, in the plane z = 0; the rest turned and
      // moved anywhere.
      const Placing placing = i % 4 == 1 ? Placing{} : randomPlacing(random);
      const Repeat repeat = i % 3 == 0 ? Repeat::Last : Repeat::None;
      SCOPED_TRACE(curve.what + (tangentStart ? ", -t" : "") +
                   (repeat == Repeat::Last ? ", the first point given again at the end" : ""));
      checkTube(closed(repeatingStart(curvePath(curve.points, placing, tangentStart), repeat)),
                i % 2 == 0);
    }
  }
}

TEST(PathGeometry, ClosedPathsWithRandomDirectivesReturnToTheirStartSmoothly) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    const bool tangentStart = seed % 5 >= 3;
    SCOPED_TRACE("seed " + std::to_string(seed) + (tangentStart ? " -t" : ""));
    checkTube(closed(walkWithDirectives(seed, tangentStart)), seed % 2 == 0);
  }
}

TEST(PathGeometry, ClosedPathsWithStraightRunsReturnToTheirStartSmoothly) {
  for (unsigned seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    checkTube(closed(mixedPath(seed, 80)), seed % 2 == 0);
  }
  forEachSquare(
      [](const PlannedPath& plan, unsigned seed) { checkTube(closed(plan), seed % 2 == 1); });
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
  // clang-format off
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
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlannedPath plan{c.points, c.tangentStart, true, c.closingPoints};
    checkTube(plan, false);
    checkTube(plan, true);
  }
}

// Loops that once did not close: a biarc through rounding noise, a turn to
// a side found from rounding, a junction on an end of the biarc. Each now
// closes by a biarc a user would take, or through a turning point.
TEST(PathGeometry, LoopsThatOnceDidNotClose) {
  const Ends N = Ends::Nothing, A = Ends::Arc, S = Ends::Straight;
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
      // Where P1 = P0 + k (t0 - t1) for some k > 0, the equal-distance biarc
      // has d = k and its junction is P1 itself: the first arc, a quarter
      // circle here, arrives at the start heading -z, against the way the
      // tube left it, and the second has nothing to draw.
      {"a square's last side ending a corner short of the start, the junction at the start",
       {{{3, 2, 4}, N},
        {{3, 2, 5}, S},
        {{3, 2, 6}, S},
        {{3, 2, 7}, S},
        {{4, 2, 8}, A},
        {{5, 2, 8}, S},
        {{6, 2, 7}, A},
        {{6, 2, 6}, S},
        {{5, 2, 5}, A},
        {{4, 2, 5}, S}}},
      // And where P1 = P0 - k (t0 - t1), the junction is where the path
      // ends: the second arc leaves it along t0 and arrives heading -y.
      {"a square's last side ending past the start, the junction at its end",
       {{{1, 1, 0}, N},
        {{1, 2, 0}, S},
        {{1, 3, 0}, S},
        {{0, 4, 0}, A},
        {{-1, 3, 0}, A},
        {{-1, 1, 0}, S},
        {{0, 0, 0}, A},
        {{2, 0, 0}, S}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    checkTube({c.points, false, true, -1}, false);
  }
}

}  // namespace arcweave
