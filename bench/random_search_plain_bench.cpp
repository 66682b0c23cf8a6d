// The hard random search (20 points, seed 7, maxRadius 0.5, box -50..50 on
// each axis, the path standing inside the box, so that nearly every try
// scans all its candidates), run by the program and by the plain
// transcription of the search the tests keep (tests/path/plain_random_search.h).
// The two must write the same console and scene text; the benchmark stops
// with an error if they do not.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "base/write_number.h"
#include "geometry/arc_from_tangent.h"
#include "path/path_state.h"
#include "path/plain_random_search.h"
#include "path/random_path.h"
#include "sink_text.h"

namespace arcweave {}  // namespace arcweave
using namespace arcweave;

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
  BenchScene scene;
  generateRandomPoints(path, RunOptions{}, input, console, scene.out());
  return {benchSinkText(console), benchSinkText(scene.sink)};
}

// ---- The plain transcription -----------------------------------------------------

Output runPlain() {
  PathState path = startingPath();
  TextSink console = memorySink("console");
  BenchScene scene;
  plainRandomPoints(path, RunOptions{}, kPoints, kSeed, kMaxRadius, kCorner1, kCorner2, console,
                    scene.out());
  return {benchSinkText(console), benchSinkText(scene.sink)};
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
