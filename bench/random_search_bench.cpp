// Time of the hardest random searches: a maximum radius that is seldom or
// never met inside a large box, so that the tries scan all their candidates.
#include <benchmark/benchmark.h>

#include <string>

#include "path/random_path.h"
#include "sink_text.h"

namespace arcweave {}  // namespace arcweave
using namespace arcweave;

namespace {

// The path starts at the origin, inside the box, so the near-candidate search runs.
void runDirective(benchmark::State& state, const std::string& directive) {
  for (auto _ : state) {
    PathState path;
    path.startTangent = {-1, 0, 0};
    InputFile input = inputFromText("in", directive);
    TextSink console = memorySink("console");
    BenchScene scene;
    generateRandomPoints(path, RunOptions{}, input, console, scene.out());
    benchmark::DoNotOptimize(benchSinkSize(scene.sink));
    benchmark::ClobberMemory();
  }
}

// 20 points, seed 7, maxRadius 0.5, box -50..50 on each axis: a candidate
// lies within 1 of the path about once in 240000 candidates, so nearly every
// try scans all 10000 of them (some 1700 tries in all).
void BM_RandomSearchAllCandidates(benchmark::State& state) {
  runDirective(state, "20 7 0.5\r\n-50 -50 -50\r\n50 50 50\r\n");
}
BENCHMARK(BM_RandomSearchAllCandidates)->Unit(benchmark::kMillisecond);

// The bound itself: with maxRadius 0 no candidate is ever near enough and no
// arc is ever accepted, so each of the 20 points takes 501 tries of 10002
// candidates.
void BM_RandomSearchWorstCase(benchmark::State& state) {
  runDirective(state, "20 7 0\r\n-50 -50 -50\r\n50 50 50\r\n");
}
BENCHMARK(BM_RandomSearchWorstCase)->Unit(benchmark::kMillisecond);

}  // namespace
