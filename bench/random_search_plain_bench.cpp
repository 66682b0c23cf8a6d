// The hard random search (20 points, seed 7, maxRadius 0.5, box -50..50 on
// each axis, the path standing inside the box, so that nearly every try
// scans all its candidates), run by the program and by a plain transcription
// of the search written here: the same draws and the same tests, one after
// the other, nothing clever. The two must write the same console and scene
// text; the benchmark stops with an error if they do not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "geometry/arc_from_tangent.h"
#include "path/path_state.h"
#include "path/random_path.h"
#include "base/write_number.h"
#include "sink_text.h"

namespace {

constexpr int kPoints = 20;
constexpr std::uint32_t kSeed = 7;
constexpr long double kMaxRadius = 0.5L;
const Vector kCorner1{-50, -50, -50};
const Vector kCorner2{50, 50, 50};
const char* const kDirective = "20 7 0.5\r\n-50 -50 -50\r\n50 50 50\r\n";

struct Output {
  std::string console;
  std::string scene;
};

PathState startingPath() {
  PathState path;  // at the origin, inside the box
  path.startTangent = {-1, 0, 0};
  return path;
}

Output runProgram() {
  PathState path = startingPath();
  InputFile input = inputFromText("in", kDirective);
  TextSink console = memorySink("console");
  TextSink scene = memorySink("scene");
  generateRandomPoints(path, RunOptions{}, input, console, scene);
  return {benchSinkText(console), benchSinkText(scene)};
}

// ---- The plain transcription -----------------------------------------------------

struct PlainGenerator {
  std::uint32_t state = 0;

  long double unit() {
    state = state * 134775813u + 1u;
    const std::int64_t s = static_cast<std::int32_t>(state);
    return static_cast<long double>(s < 0 ? -s : s) * 0x1p-31L;
  }
};

Vector drawCandidate(PlainGenerator& generator, const Vector& c1, const Vector& c2) {
  Vector p;
  p.x = generator.unit() * (c2.x - c1.x) + c1.x;
  p.y = generator.unit() * (c2.y - c1.y) + c1.y;
  p.z = generator.unit() * (c2.z - c1.z) + c1.z;
  return p;
}

Vector plainPointNear(PlainGenerator& generator, Vector c1, Vector c2, const Vector& q,
                      long double limit) {
  const Vector first = drawCandidate(generator, c1, c2);
  Vector low = c1;
  Vector high = c2;
  low = addScalar(low, -limit);
  high = addScalar(high, limit);
  if (!(q.x > low.x && q.y > low.y && q.z > low.z && q.x < high.x && q.y < high.y &&
        q.z < high.z))
    return first;
  for (int i = 0; i < 10000; ++i) {
    const Vector candidate = drawCandidate(generator, c1, c2);
    if (distance(candidate, q) <= limit) return candidate;
  }
  return drawCandidate(generator, c1, c2);
}

Output runPlain() {
  PathState path = startingPath();
  const RunOptions options;
  TextSink console = memorySink("console");
  TextSink scene = memorySink("scene");
  PlainGenerator generator{kSeed};
  for (int point = 0; point < kPoints; ++point) {
    Vector candidate;
    ArcSegment arc;
    int tries = 0;
    do {
      ++tries;
      if (tries % 10 == 0) {
        writeChar(console, '.');
        flushText(console);
      }
      candidate = plainPointNear(generator, kCorner1, kCorner2, path.currentPoint, kMaxRadius * 2);
      arc = fitArcFromTangent(path.currentPoint, path.startTangent, candidate);
    } while (!(arc.majorRadius < kMaxRadius) && tries <= 500);
    if (!(arc.majorRadius < kMaxRadius)) {
      endLine(console);
      writeLine(console, "WARNING: Unable to meet maximum radius specification.");
      writeText(console, "         Radius used: ");
      writeNumber(console, arc.majorRadius, 12, 6);
      endLine(console);
    }
    appendControlPoint(path, options, candidate);
    echoPoint(console, "Random control point: ", candidate);
    emitArc(path, options, scene, arc, candidate);
  }
  return {benchSinkText(console), benchSinkText(scene)};
}

// ---- Benchmarks ------------------------------------------------------------------

bool sameOutput() {
  static const bool same = [] {
    const Output program = runProgram();
    const Output plain = runPlain();
    return program.console == plain.console && program.scene == plain.scene;
  }();
  return same;
}

void BM_HardSearchProgram(benchmark::State& state) {
  if (!sameOutput()) return state.SkipWithError("the program and the transcription differ");
  for (auto _ : state) {
    Output output = runProgram();
    benchmark::DoNotOptimize(output.scene.data());
  }
}
BENCHMARK(BM_HardSearchProgram)->Unit(benchmark::kMillisecond);

void BM_HardSearchPlainTranscription(benchmark::State& state) {
  if (!sameOutput()) return state.SkipWithError("the program and the transcription differ");
  for (auto _ : state) {
    Output output = runPlain();
    benchmark::DoNotOptimize(output.scene.data());
  }
}
BENCHMARK(BM_HardSearchPlainTranscription)->Unit(benchmark::kMillisecond);

}  // namespace
