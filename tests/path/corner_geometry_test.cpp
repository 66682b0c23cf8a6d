// Runs seeded pipes given by their corners (-k) and measures the tube: the
// pieces as the program held them, and as the scene file reads back. Every
// piece lies on a run or is the bend of a corner, the centre line has no
// kink, and each bend is an arc of the bend radius in the plane of its two
// runs, touching both, clear of its corner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/run_stop.h"
#include "base/text_sink.h"
#include "base/write_number.h"
#include "geometry/plane_frame.h"
#include "input/input_file.h"
#include "path/corner_path.h"
#include "path/corner_plans.h"
#include "path/memory_scene.h"
#include "path/path_state.h"
#include "path/recording_writer.h"
#include "path/scene_reader.h"
#include "show.h"

namespace arcweave {

namespace {

// How far the bends hold their radius, their plane and their tangents, in
// parts of the radius.
constexpr long double kBendTolerance = 1e-9L;
// How far a piece's end may lie off its run, in parts of the pipe's extent:
// a few roundings of the coordinates.
constexpr long double kOnRunTolerance = 1e-15L;
// The largest turn a corner may pass straight through: within the
// straight-run sine of 5e-7, with room for the rounding of the angle.
constexpr long double kInLineTurn = 5.01e-7L;
// The largest turn whose bend may be drawn straight, a chord of its arc
// (or nothing, where the file writes its ends as one point): the arc's
// chord within the straight-run sine of its tangent.
constexpr long double kStraightBendTurn = 1.01e-6L;
// The file's half unit in each coordinate, for the pieces read back.
const long double kFileSlack = std::sqrt(3.0L) * 5e-7L;

Vec3 of(Vector v) { return {v.x, v.y, v.z}; }

// Two points the scene file writes alike, which it cannot tell apart.
bool writtenAlike(Vector a, Vector b) {
  const auto written = [](Vector v) {
    TextSink text = memorySink("point");
    for (long double c : {v.x, v.y, v.z}) writeNumber(text, c, 12, 6);
    return std::string(sinkText(text));
  };
  return written(a) == written(b);
}

std::string inputText(const CornerPlan& plan) {
  std::string text;
  char line[200];
  for (Vec3 c : plan.corners) {
    std::snprintf(line, sizeof line, "%.21Le %.21Le %.21Le\r\n", c.x, c.y, c.z);
    text += line;
  }
  return text;
}

struct PipeRun {
  std::vector<Piece> pieces;
  std::string scene, console;
  bool stopped = false;
};

PipeRun runPipe(const CornerPlan& plan) {
  RunOptions options;
  options.cornerPath = true;
  options.bendRadius = plan.radius;
  options.closeLoop = plan.closed;
  InputFile file = inputFromText("corners", inputText(plan));
  TextSink console = memorySink("console");
  MemoryScene scene(options);
  RecordingWriter recorder;
  const std::vector<PieceWriter*> writers{&scene.writer, &recorder};
  PathState path;
  PipeRun run;
  try {
    runCornerPath(path, options, file, console, writers);
    scene.writer.finish(path.points);
  } catch (const RunStop& stop) {
    run.stopped = true;
    ADD_FAILURE() << "the run stopped: " << sinkText(console) << stop.report;
  }
  run.pieces = recorder.pieces;
  run.scene = scene.text();
  run.console = std::string(sinkText(console));
  return run;
}

// The corners the tube turns at, in the order it meets them: repeats left
// out, and closed, the input's own closing corner too.
std::vector<Vec3> cornersMet(const CornerPlan& plan) {
  std::vector<Vec3> distinct;
  for (Vec3 c : plan.corners)
    if (distinct.empty() || length(c - distinct.back()) != 0) distinct.push_back(c);
  if (!plan.closed) return distinct;
  while (distinct.size() > 1 && length(distinct.back() - distinct.front()) == 0)
    distinct.pop_back();
  return distinct;
}

long double offLine(Vec3 p, Vec3 a, Vec3 b) { return length(cross(p - a, unit(b - a))); }
// Where p lies along the run from a to b: 0 at a, 1 at b.
long double alongRun(Vec3 p, Vec3 a, Vec3 b) { return dot(p - a, b - a) / dot(b - a, b - a); }

// The bend at `corner` between the runs from `before` and to `after`.
void checkBend(const Piece& piece, Vec3 before, Vec3 corner, Vec3 after, long double radius,
               long double extent) {
  ASSERT_EQ(piece.kind, PieceKind::Arc) << "a straight piece where a bend was due";
  const ArcSegment& arc = piece.arc;
  const Vec3 centre = of(fromPlaneFrame(arc.centre, planeFrame(arc.angleX, arc.angleY)));
  const Vec3 start = of(piece.start), end = of(piece.end);
  const Vec3 in = unit(corner - before), out = unit(after - corner);
  const long double tolerance = kBendTolerance * radius;
  EXPECT_NEAR(arc.majorRadius, radius, tolerance) << "the torus's radius";
  EXPECT_NEAR(length(start - centre), radius, tolerance) << "the start off the circle";
  EXPECT_NEAR(length(end - centre), radius, tolerance) << "the end off the circle";
  EXPECT_LE(offLine(start, before, corner), kOnRunTolerance * extent) << "starts off its run";
  EXPECT_LE(offLine(end, corner, after), kOnRunTolerance * extent) << "ends off its run";
  EXPECT_GE(alongRun(start, before, corner), 0) << "starts before the run does";
  EXPECT_LE(alongRun(end, corner, after), 1) << "ends beyond the run";
  // Touching both runs: the radius across each at the point where it meets it.
  EXPECT_LE(std::abs(dot(unit(start - centre), in)), kBendTolerance) << "crosses the run in";
  EXPECT_LE(std::abs(dot(unit(end - centre), out)), kBendTolerance) << "crosses the run out";
  EXPECT_LE(angleBetween(-1 * of(piece.startTangent), in), kBendTolerance) << "leaves askew";
  EXPECT_LE(angleBetween(of(piece.endTangent), out), kBendTolerance) << "arrives askew";
  EXPECT_NEAR(length(start - corner), length(end - corner), tolerance) << "set-backs differ";
  const Vec3 normal = unit(cross(in, out));
  EXPECT_LE(std::abs(dot(centre - corner, normal)), tolerance) << "off the runs' plane";
  EXPECT_GT(length(corner - centre), radius) << "the bend passes through its corner";
}

// Walks the pieces along the corners: each straight piece lies on the run
// it stands at, each arc is the bend of the next corner that is not in line
// (in line: turning by no more than the straight rule lets a bend be drawn
// straight); a run passed by with no piece is one its bends fill.
void checkPipe(const CornerPlan& plan) {
  SCOPED_TRACE("bend radius " + test::showReal(plan.radius) + (plan.closed ? ", -l" : "") +
               ", corners:\n" + inputText(plan));
  const PipeRun run = runPipe(plan);
  if (run.stopped) return;
  const std::vector<Vec3> corners = cornersMet(plan);
  const std::vector<Piece>& pieces = run.pieces;
  long double extent = plan.radius;
  for (Vec3 c : corners) extent = std::max({extent, std::abs(c.x), std::abs(c.y), std::abs(c.z)});
  const std::size_t n = corners.size();
  const auto corner = [&](std::size_t i) { return corners[(i + n) % n]; };
  const auto turnAt = [&](std::size_t i) {
    return angleBetween(corner(i) - corner(i - 1), corner(i + 1) - corner(i));
  };
  // Run 0 comes first, from corner 0 (closed, from the end of its bend),
  // then the bend of corner 1.
  // `at`: the corner the walk stands at, or the one its run starts from.
  std::size_t at = 0;
  bool atCorner = false;
  ASSERT_GE(n, 2u);
  // Open, runs 0 to n - 2 and corners 1 to n - 2; closed, all n runs and
  // corners 1 to n, the last of them corner 0 again.
  const std::size_t beyond = plan.closed ? n + 1 : n - 1;
  int bends = 0;
  long double centreLine = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    SCOPED_TRACE("piece " + std::to_string(i));
    // Corners in line have no bend, a run filled by its bends no piece, and
    // a bend the file writes as one point none either.
    bool straightBend = false;
    for (;;) {
      ASSERT_LT(at, beyond) << "pieces beyond the last corner";
      if (atCorner && turnAt(at) > kInLineTurn) {
        if (piece.kind == PieceKind::Arc) break;
        const long double setBack = plan.radius * std::tan(turnAt(at) / 2);
        straightBend = length(of(piece.start) - corner(at)) <= 2 * setBack &&
                       length(of(piece.end) - corner(at)) <= 2 * setBack;
        if (straightBend) break;
        ASSERT_LE(turnAt(at), kStraightBendTurn) << "no bend where one was due";
        ++bends;
        centreLine += plan.radius * turnAt(at);
      }
      if (!atCorner && piece.kind == PieceKind::Straight) break;
      if (!atCorner) ++at;
      atCorner = !atCorner;
    }
    if (straightBend) {
      // The chord of the bend's arc, between its set-backs on the two runs.
      ASSERT_LE(turnAt(at), kStraightBendTurn) << "a bend drawn straight";
      const long double setBack = plan.radius * std::tan(turnAt(at) / 2);
      const Vec3 in = unit(corner(at) - corner(at - 1)), out = unit(corner(at + 1) - corner(at));
      const long double tolerance = kOnRunTolerance * extent + kBendTolerance * setBack;
      EXPECT_LE(length(of(piece.start) - (corner(at) - setBack * in)), tolerance) << "chord start";
      EXPECT_LE(length(of(piece.end) - (corner(at) + setBack * out)), tolerance) << "chord end";
      ++bends;
      centreLine += length(of(piece.end) - of(piece.start));
    } else if (atCorner) {
      checkBend(piece, corner(at - 1), corner(at), corner(at + 1), plan.radius, extent);
      ++bends;
      const Vec3 centre =
          of(fromPlaneFrame(piece.arc.centre, planeFrame(piece.arc.angleX, piece.arc.angleY)));
      centreLine +=
          piece.arc.majorRadius * angleBetween(of(piece.start) - centre, of(piece.end) - centre);
    } else {
      const Vec3 from = corner(at), to = corner(at + 1);
      for (Vec3 p : {of(piece.start), of(piece.end)}) {
        EXPECT_LE(offLine(p, from, to), kOnRunTolerance * extent) << "off its run";
        EXPECT_GE(alongRun(p, from, to), -kOnRunTolerance) << "before its run";
        EXPECT_LE(alongRun(p, from, to), 1 + kOnRunTolerance) << "beyond its run";
      }
      centreLine += length(of(piece.end) - of(piece.start));
      ++at;
    }
    atCorner = !atCorner;
    if (i + 1 < pieces.size()) {
      const Piece& next = pieces[i + 1];
      // Where a bend drew nothing, the next piece starts where it ended,
      // which the file writes as where the last one ended.
      EXPECT_TRUE((piece.end.x == next.start.x && piece.end.y == next.start.y &&
                   piece.end.z == next.start.z) ||
                  writtenAlike(piece.end, next.start))
          << "a gap to the next piece";
      EXPECT_LE(angleBetween(of(piece.endTangent), -1 * of(next.startTangent)), kStraightBendTurn)
          << "a kink at the next piece";
    }
  }
  ASSERT_FALSE(pieces.empty());
  const Vec3 first = of(pieces.front().start), last = of(pieces.back().end);
  if (plan.closed) {
    // The loop starts and ends where the first corner's bend ends: its last
    // piece is that bend, or the run into the corner where it has none.
    EXPECT_EQ(at, n) << "the loop ends elsewhere than round its first corner";
    EXPECT_EQ(length(last - first), 0) << "the loop ends elsewhere than it started";
    EXPECT_LE(angleBetween(of(pieces.back().endTangent), -1 * of(pieces.front().startTangent)),
              kStraightBendTurn)
        << "a seam where the loop closes";
  } else {
    EXPECT_EQ(length(first - corners.front()), 0) << "the pipe starts elsewhere than its corner";
    EXPECT_LE(length(last - corners.back()), kOnRunTolerance * extent) << "ends elsewhere";
  }
  // The summary line counts the bends and measures the centre line drawn.
  const std::size_t summary = run.console.find("Pipe: ");
  ASSERT_NE(summary, std::string::npos);
  EXPECT_EQ(std::atoi(run.console.c_str() + summary + 6), bends);
  const std::size_t said = run.console.find("length ", summary);
  EXPECT_NEAR(std::strtold(run.console.c_str() + said + 7, nullptr), centreLine,
              1e-6L + 1e-12L * centreLine);
  // The file holds the same pieces, each cylinder with two ends of its own.
  const SceneTube tube = readSceneTube(run.scene);
  ASSERT_EQ(tube.pieces.size(), pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const TubePiece& read = tube.pieces[i];
    ASSERT_EQ(read.straight, pieces[i].kind == PieceKind::Straight) << "piece " << i;
    const Vec3 from = read.straight ? read.line.from : read.arc.startPoint;
    const Vec3 to = read.straight ? read.line.to : read.arc.endPoint;
    EXPECT_LE(length(from - of(pieces[i].start)), kFileSlack) << "piece " << i << " read back";
    EXPECT_LE(length(to - of(pieces[i].end)), kFileSlack) << "piece " << i << " read back";
    if (read.straight) {
      EXPECT_GT(length(to - from), 0) << "piece " << i << ": ends written alike";
    }
  }
}

}  // namespace

TEST(CornerGeometry, PipingOnAGridIsStraightRunsAndBendsOfTheRadius) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("piping, seed " + std::to_string(seed));
    checkPipe(piping(seed, 3 + static_cast<int>(seed % 30)));
  }
}

TEST(CornerGeometry, CornersInSpaceAtEveryScale) {
  const long double scales[] = {1, 1e-3L, 1e4L};
  const long double shares[] = {0.2L, 1e-4L};
  unsigned seed = 0;
  for (long double scale : scales) {
    for (long double share : shares) {
      for (int i = 0; i < 5; ++i) {
        ++seed;
        SCOPED_TRACE("in space, seed " + std::to_string(seed) + ", scale " +
                     std::to_string(static_cast<double>(scale)) + ", bends of " +
                     std::to_string(static_cast<double>(share)) + " of the shortest run");
        checkPipe(inSpace(seed, 2 + 9 * i, scale, share));
      }
    }
  }
}

TEST(CornerGeometry, CornersNearlyInLineOrNearlyReversing) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("nearly parallel runs, seed " + std::to_string(seed));
    checkPipe(nearlyParallel(seed, 30));
  }
}

TEST(CornerGeometry, ClosedPipesBendAtEveryCornerAndCloseWithoutASeam) {
  unsigned seed = 0;
  for (int count : {3, 4, 5, 8, 20}) {
    for (bool firstAgain : {false, true}) {
      ++seed;
      SCOPED_TRACE("polygon of " + std::to_string(count) + ", seed " + std::to_string(seed) +
                   (firstAgain ? ", the first corner again at the end" : ""));
      checkPipe(polygon(seed, count, firstAgain));
    }
  }
  for (seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("piping loop, seed " + std::to_string(seed));
    checkPipe(pipingLoop(seed, seed % 2 == 0));
  }
}

}  // namespace arcweave
