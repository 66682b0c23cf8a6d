// The seeded paths of the mesh tests and their runs through the real writers.
#include "mesh/mesh_cases.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <random>

#include "input/input_file.h"
#include "path/first_segment.h"
#include "path/memory_scene.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/recording_writer.h"
#include "pi.h"

namespace arcweave::test {

namespace {

// Turns points into the text a path file would hold, so the cases go through the real input
// reader. Six decimals round the coordinates, so the path that is run follows the printed values,
// not the computed ones.
std::string pointLines(const std::vector<Vector>& points) {
  std::string text;
  char line[200];
  for (const Vector& p : points) {
    std::snprintf(line, sizeof line, "%.6Lf %.6Lf %.6Lf\n", p.x, p.y, p.z);
    text += line;
  }
  return text;
}

// Pushes the current point before stepping on, so the step drawn in the last round is never used.
// Each coordinate moves by up to 2 times `scale`.
std::vector<Vector> randomWalk(unsigned seed, int count, long double scale) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> step(-2.0, 2.0);
  std::vector<Vector> points;
  Vector at;
  for (int i = 0; i < count; ++i) {
    points.push_back(at);
    // The three draws happen in this order, x first. As arguments of one function call their order
    // would be unspecified, and a seed could give another walk.
    const long double x = step(random), y = step(random), z = step(random);
    at = add(at, Vector{x * scale, y * scale, z * scale});
  }
  return points;
}

// Samples t at i / count of a full turn, so the last point stops one step short of the first and a
// closed case doesn't repeat its start. The coil ignores `q`: with p = 3 and 20 points it turns 54
// degrees a point and climbs to 0.15 * 19 = 2.85.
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
    // Points stand at 1/8, 3/8, 5/8 and 7/8 of each side, so no corner is itself a point. The
    // first side gives x = 0.5, 1.5, 2.5 and 3.5, and the next begins at (4, 0.5, 0.0625), which
    // leaves the path to turn in between.
    for (int i = 0; i < 4; ++i) points.push_back(add(a, scale(subtract(b, a), (1 + 2 * i) / 8.0L)));
  }
  return points;
}

}  // namespace

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// `MeshCase`.
void PrintTo(const MeshCase& c, std::ostream* os) {
  *os << c.name << (c.tangentStart ? " -t" : "") << (c.closeLoop ? " -l" : "") << " -r " << c.radius
      << (c.deviation.empty() ? "" : " -d " + c.deviation);
}

// The test library wants parameter names unique and free of spaces and dashes. "closed random
// walk" becomes "closed_random_walk"; two cases must not differ in punctuation alone.
std::string caseName(const MeshCase& c) {
  std::string name;
  // The cast keeps a negative `char` out of `isalnum`, where it would be undefined.
  for (char ch : c.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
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
  // The third point lies back along the first segment, so the direction reverses outright.
  cases.push_back({.name = "turns straight back", .input = "0 0 0\n2 0 0\n1 0 0\n1 1 0\n2 2 1\n"});
  cases.push_back(
      {.name = "tiny radius", .input = pointLines(randomWalk(15, 4, 1)), .radius = "0.005"});
  cases.push_back(
      {.name = "huge radius", .input = pointLines(randomWalk(16, 10, 400)), .radius = "30"});
  // The default here would be 0.1 / 100 = 0.001, so 0.02 is twenty times coarser.
  cases.push_back({.name = "coarse deviation",
                   .input = pointLines(randomWalk(17, 12, 1)),
                   .radius = "0.1",
                   .deviation = "0.02"});
  return cases;
}

// Runs the path once with a recorder and a mesh writer side by side, then derives the rest of the
// run from what they kept.
MeshRun runMesh(const MeshCase& c) {
  MeshRun run;
  RunOptions& options = run.options;
  options.tangentStart = c.tangentStart;
  options.closeLoop = c.closeLoop;
  options.tubeRadius = std::strtold(c.radius.c_str(), nullptr);
  options.tubeRadiusText = c.radius;
  // For the usual radius of 0.05 the default comes to 0.0005.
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
  // The first segment has to run before the loop: both work on the same `path` and go on reading
  // the same file.
  runFirstSegment(path, options, file, console, scene.writers());
  runPathLoop(path, options, file, console, scene.writers());
  run.pieces = recorder.pieces;
  // The order matters from here: the survey needs the budget, and the true tube needs the survey's
  // word on whether it is closed.
  run.budget = mesh.budget();
  run.survey = surveyTube(mesh.plan(), run.budget);
  run.tube = test::trueTube(run.pieces, options.tubeRadius, run.survey.closed);
  return run;
}

// A run doesn't keep its plan, so this rebuilds it by feeding the recorded pieces to a fresh
// writer. The settings must match those in `runMesh`, since callers walk this plan with the run's
// own budget and survey.
MeshPlan planOf(const MeshRun& run) {
  MeshWriter again({MeshFormat::Obj, run.options.tubeRadius, run.options.deviation, "Tube"});
  for (const Piece& piece : run.pieces) {
    // A refused piece is reported as a failure but still written, so the test carries on.
    EXPECT_TRUE(again.canWrite(piece));
    again.write(piece);
  }
  return again.plan();
}

}  // namespace arcweave::test
