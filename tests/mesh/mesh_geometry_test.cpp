// The mesh of whole paths measured against the tube it stands for: within
// the deviation both ways, its rings' first vertices on a frame carried
// along by parallel transport (found here by another method), shared rings
// and a closed tube's last band ending on its first ring.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "input/input_file.h"
#include "mesh/mesh_capture.h"
#include "mesh/mesh_distance.h"
#include "mesh/mesh_writer.h"
#include "mesh/true_tube.h"
#include "path/first_segment.h"
#include "path/memory_scene.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/recording_writer.h"

namespace arcweave {

namespace {

using test::TrueTube;

constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct MeshCase {
  std::string name = {};
  std::string input = {};
  bool tangentStart = false;
  bool closeLoop = false;
  std::string radius = "0.05";
  std::string deviation = {};  // empty for the default
};

// The case as its table gives it, for the messages.
void PrintTo(const MeshCase& c, std::ostream* os) {
  *os << c.name << (c.tangentStart ? " -t" : "") << (c.closeLoop ? " -l" : "") << " -r " << c.radius
      << (c.deviation.empty() ? "" : " -d " + c.deviation) << ", input:\n"
      << c.input;
}

std::string pointLines(const std::vector<Vector>& points) {
  std::string text;
  char line[200];
  for (const Vector& p : points) {
    std::snprintf(line, sizeof line, "%.6Lf %.6Lf %.6Lf\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

std::vector<Vector> randomWalk(unsigned seed, int count, long double scale) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(-2.0, 2.0);
  std::vector<Vector> points;
  Vector at;
  for (int i = 0; i < count; ++i) {
    points.push_back(at);
    const long double x = step(random), y = step(random), z = step(random);
    at = add(at, Vector{x * scale, y * scale, z * scale});
  }
  return points;
}

std::vector<Vector> curve(int count, int p, int q, bool knot) {
  std::vector<Vector> points;
  for (int i = 0; i < count; ++i) {
    const long double t = 2 * kPi * i / count;
    if (knot) {
      const long double r = 2 + std::cos(q * t);
      points.push_back({r * std::cos(p * t), r * std::sin(p * t), -std::sin(q * t)});
    } else {
      points.push_back({2 * std::cos(p * t), 2 * std::sin(p * t), 0.15L * i});
    }
  }
  return points;
}

// A square with straight runs along its sides, turning at its corners.
std::vector<Vector> roundedSquare() {
  std::vector<Vector> points;
  const Vector corners[] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0.5L}, {0, 4, 0.5L}};
  for (int side = 0; side < 4; ++side) {
    const Vector a = corners[side], b = corners[(side + 1) % 4];
    for (int i = 0; i < 4; ++i) points.push_back(add(a, scale(subtract(b, a), (1 + 2 * i) / 8.0L)));
  }
  return points;
}

std::vector<MeshCase> meshCases() {
  std::vector<MeshCase> cases;
  for (unsigned seed : {11u, 12u})
    cases.push_back({.name = "random walk seed " + std::to_string(seed),
                     .input = pointLines(randomWalk(seed, 12, 1))});
  cases.push_back({.name = "random walk with -t",
                   .input = pointLines(randomWalk(13, 10, 1)),
                   .tangentStart = true});
  cases.push_back({.name = "closed random walk",
                   .input = pointLines(randomWalk(14, 10, 1)),
                   .closeLoop = true});
  cases.push_back({.name = "coil", .input = pointLines(curve(20, 3, 0, false))});
  cases.push_back(
      {.name = "trefoil closed", .input = pointLines(curve(30, 2, 3, true)), .closeLoop = true});
  cases.push_back({.name = "torus knot closed with -t",
                   .input = pointLines(curve(36, 3, 2, true)),
                   .tangentStart = true,
                   .closeLoop = true});
  cases.push_back(
      {.name = "rounded square closed", .input = pointLines(roundedSquare()), .closeLoop = true});
  cases.push_back({.name = "straight run", .input = "0 0 0\n1 0 0\n2 0 0\n3 0 0\n"});
  cases.push_back({.name = "turns straight back", .input = "0 0 0\n2 0 0\n1 0 0\n1 1 0\n2 2 1\n"});
  cases.push_back(
      {.name = "tiny radius", .input = pointLines(randomWalk(15, 4, 1)), .radius = "0.005"});
  cases.push_back(
      {.name = "huge radius", .input = pointLines(randomWalk(16, 10, 400)), .radius = "30"});
  cases.push_back({.name = "coarse deviation",
                   .input = pointLines(randomWalk(17, 12, 1)),
                   .radius = "0.1",
                   .deviation = "0.02"});
  return cases;
}

struct MeshRun {
  RunOptions options;
  std::vector<Piece> pieces;
  TrueTube tube;
  MeshBudget budget;
  TubeSurvey survey;
};

MeshRun runMesh(const MeshCase& c) {
  MeshRun run;
  RunOptions& options = run.options;
  options.tangentStart = c.tangentStart;
  options.closeLoop = c.closeLoop;
  options.tubeRadius = std::strtold(c.radius.c_str(), nullptr);
  options.tubeRadiusText = c.radius;
  options.deviation =
      c.deviation.empty() ? options.tubeRadius / 100 : std::strtold(c.deviation.c_str(), nullptr);
  InputFile file = inputFromText("path", c.input);
  TextSink console = memorySink("console");
  MemoryScene scene(options);
  RecordingWriter recorder;
  MeshWriter mesh({MeshFormat::Obj, options.tubeRadius, options.deviation, "Tube"});
  scene.list.push_back(&recorder);
  scene.list.push_back(&mesh);
  PathState path;
  runFirstSegment(path, options, file, console, scene.writers());
  runPathLoop(path, options, file, console, scene.writers());
  run.pieces = recorder.pieces;
  run.budget = mesh.budget();
  run.survey = surveyTube(mesh.plan(), run.budget);
  run.tube = test::trueTube(run.pieces, options.tubeRadius, run.survey.closed);
  return run;
}

// The mesh of a run, walked again into a capture (the plan is the writer's).
struct CapturedMesh {
  RingTable table;
  MeshCapture capture;
  explicit CapturedMesh(const MeshRun& run, const MeshPlan& plan)
      : table(ringTable(run.budget.sides, run.options.tubeRadius)), capture(table) {
    walkTube(plan, run.budget, run.survey, capture);
  }
};

MeshPlan planOf(const MeshRun& run) {
  MeshWriter again({MeshFormat::Obj, run.options.tubeRadius, run.options.deviation, "Tube"});
  for (const Piece& piece : run.pieces) {
    EXPECT_TRUE(again.canWrite(piece));
    again.write(piece);
  }
  return again.plan();
}

class MeshOfPath : public ::testing::TestWithParam<MeshCase> {};

std::string caseName(const ::testing::TestParamInfo<MeshCase>& info) {
  std::string name;
  for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Both ways within the deviation: every vertex and triangle centre from the
// true surface, and the true surface's farthest point from the mesh.
TEST_P(MeshOfPath, StaysWithinTheDeviation) {
  const MeshCase& c = GetParam();
  SCOPED_TRACE(c.name + ": radius " + c.radius + ", input\n" + c.input);
  const MeshRun run = runMesh(c);
  const MeshPlan plan = planOf(run);
  CapturedMesh mesh(run, plan);
  const auto& vertices = mesh.capture.vertices;
  const long double d = run.options.deviation;
  const long double allowed = d * (1 + 1e-9L);
  long double worstOff = 0;
  for (const Vector& v : vertices) {
    worstOff = std::max(worstOff, test::surfaceDistance(run.tube, v));
  }
  for (const auto& t : mesh.capture.triangles) {
    const Vector centre = scale(add(add(vertices[t[0]], vertices[t[1]]), vertices[t[2]]), 1.0L / 3);
    worstOff = std::max(worstOff, test::surfaceDistance(run.tube, centre));
  }
  EXPECT_LE(worstOff, allowed) << "a mesh point strays from the tube";

  const test::MeshDistance toMesh(vertices, mesh.capture.triangles, 2 * d);
  const test::FarthestPoint side = test::farthestSidePoint(run.tube, toMesh, run.budget.sides, d);
  EXPECT_LE(side.distance, allowed)
      << "the mesh misses part of the tube, by " << side.distance / d << " deviations at "
      << side.point.x << " " << side.point.y << " " << side.point.z;
  long double worstMissed = side.distance;
  for (const Vector& p : test::capSamples(run.tube, 2 * static_cast<int>(run.budget.sides)))
    worstMissed = std::max(worstMissed, toMesh(p));
  EXPECT_LE(worstMissed, allowed) << "the mesh misses part of a cap";
  // Not much finer than it needs to be: the rings alone take up to half.
  EXPECT_GE(worstMissed, 0.4L * d) << "the mesh is finer than the deviation asks";
}

// The reference frame: carried along dense samples of each piece by the
// double reflection method (Wang, Juettler, Zheng and Liu, 2008), and by the
// least turn where two pieces meet at an angle.
Vector reflect(Vector v, Vector across) {
  const long double c = dot(across, across);
  return c == 0 ? v : subtract(v, scale(across, 2 * dot(across, v) / c));
}

Vector leastTurnOf(Vector v, Vector from, Vector to);

// A step too short to give its chord a direction is taken as a turn on the spot.
Vector carry(Vector frame, Vector from, Vector fromTangent, Vector to, Vector toTangent) {
  const Vector chord = subtract(to, from);
  if (dot(chord, chord) < 1e-20L) return leastTurnOf(frame, fromTangent, toTangent);
  const Vector r = reflect(frame, chord);
  const Vector t = reflect(fromTangent, chord);
  return reflect(r, subtract(toTangent, t));
}

Vector leastTurnOf(Vector v, Vector from, Vector to) {
  if (dot(from, to) < 0) return normalize(subtract(v, scale(to, dot(v, to))));
  const Vector axis = cross(from, to);
  const long double s = std::sqrt(dot(axis, axis)), c = dot(from, to);
  if (s == 0) return v;
  const Vector k = scale(axis, 1 / s);
  return add(add(scale(v, c), scale(cross(k, v), s)), scale(k, dot(k, v) * (1 - c)));
}

// The angle about `tangent` from a to b, both taken across it.
long double angleAcross(Vector a, Vector b, Vector tangent) {
  const Vector pa = subtract(a, scale(tangent, dot(a, tangent)));
  const Vector pb = subtract(b, scale(tangent, dot(b, tangent)));
  return std::atan2(dot(cross(pa, pb), tangent), dot(pa, pb));
}

// Every ring's first vertex lies on the parallel-transported frame (for a
// closed tube, turned by the leftover angle spread along its length), to
// 1e-9 rad; a closed tube's last band ends on ring 0 and it has no caps.
TEST_P(MeshOfPath, RingsFollowTheParallelTransportedFrame) {
  const MeshCase& c = GetParam();
  SCOPED_TRACE(c.name + ", input\n" + c.input);
  const MeshRun run = runMesh(c);
  const MeshPlan plan = planOf(run);
  CapturedMesh mesh(run, plan);
  const auto& rings = mesh.capture.rings;
  const TrueTube& tube = run.tube;
  ASSERT_FALSE(rings.empty());
  const long double r = run.options.tubeRadius;

  // Each ring with the piece it lies on (a ring where two meet goes with the
  // one arriving there), where along it, and the frame there.
  struct Place {
    std::size_t piece;
    long double along, s;
  };
  std::vector<Place> places;
  long double before = 0;
  std::size_t next = 1;
  places.push_back({0, 0, 0});
  for (std::size_t i = 0; i < tube.pieces.size(); ++i) {
    const auto& p = tube.pieces[i];
    while (next < rings.size()) {
      const long double along = test::lengthAt(p, rings[next].centre);
      const Vector onIt = test::centreAt(p, along);
      if (distance(onIt, rings[next].centre) > 1e-9L * (1 + r) ||
          along > p.length * (1 + 1e-12L) + 1e-15L)
        break;
      places.push_back({i, along, before + along});
      ++next;
    }
    before += p.length;
  }
  const bool closed = run.survey.closed;
  ASSERT_EQ(places.size(), rings.size()) << "a ring off the centre line, or out of order";

  // The reference frame at every ring, from ring 0's own first vertex.
  std::vector<Vector> frames(rings.size());
  std::vector<Vector> tangents(rings.size());
  Vector frame = rings[0].first;
  Vector at = tube.pieces[0].start, tangent = test::tangentAt(tube.pieces[0], 0);
  frame = normalize(subtract(frame, scale(tangent, dot(frame, tangent))));
  frames[0] = frame;
  tangents[0] = tangent;
  std::size_t ring = 1;
  for (std::size_t i = 0; i < tube.pieces.size(); ++i) {
    const auto& p = tube.pieces[i];
    const Vector startTangent = test::tangentAt(p, 0);
    frame = leastTurnOf(frame, tangent, startTangent);
    tangent = startTangent;
    const int steps = p.arc ? std::max(64, static_cast<int>(p.angle * 2000)) : 1;
    long double t = 0;
    for (int k = 1; k <= steps; ++k) {
      // The last step takes in a ring that rounding puts a hair past the end.
      const long double stepEnd = k == steps ? INFINITY : p.length * k / steps;
      // The rings on this step, in order, then the step's end.
      while (ring < rings.size() && places[ring].piece == i && places[ring].along <= stepEnd) {
        const long double a = places[ring].along;
        const Vector to = test::centreAt(p, a), toTangent = test::tangentAt(p, a);
        frame = carry(frame, at, tangent, to, toTangent);
        at = to;
        tangent = toTangent;
        t = a;
        frames[ring] = frame;
        tangents[ring] = tangent;
        ++ring;
      }
      const long double end = k < steps ? stepEnd : p.length;
      if (end > t) {
        const Vector to = test::centreAt(p, end), toTangent = test::tangentAt(p, end);
        frame = carry(frame, at, tangent, to, toTangent);
        at = to;
        tangent = toTangent;
        t = end;
      }
    }
  }
  long double spread = 0;
  if (closed) {
    const Vector back = leastTurnOf(frame, tangent, tangents[0]);
    spread = angleAcross(frames[0], back, tangents[0]);
  }
  const long double length = before;
  long double worst = 0;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const Vector first = normalize(subtract(mesh.capture.vertices[rings[i].base], rings[i].centre));
    const long double turned = angleAcross(frames[i], first, tangents[i]);
    const long double wanted = -spread * places[i].s / length;
    worst = std::max(worst, std::fabs(turned - wanted));
  }
  EXPECT_LE(worst, 1e-9L) << "a ring turned about the tube, spread " << spread;

  EXPECT_EQ(mesh.capture.counts.closed, closed);
  EXPECT_EQ(closed, c.closeLoop);
  ASSERT_FALSE(mesh.capture.bands.empty());
  if (closed) {
    EXPECT_EQ(mesh.capture.caps, 0);
    EXPECT_EQ(mesh.capture.bands.back().to, 0u) << "the last ring is not the first";
  } else {
    EXPECT_EQ(mesh.capture.caps, 2);
  }
  EXPECT_EQ(mesh.capture.triangles.size(), mesh.capture.counts.triangles());
  EXPECT_EQ(mesh.capture.rings.size(), mesh.capture.counts.rings);
}

INSTANTIATE_TEST_SUITE_P(SeededPaths, MeshOfPath, ::testing::ValuesIn(meshCases()), caseName);

}  // namespace

}  // namespace arcweave
