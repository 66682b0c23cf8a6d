// Time of the hardest random search: a maximum radius that is practically
// never met inside a large box, so that every try scans all its candidates.
#include <benchmark/benchmark.h>

#include <string>

#include "run/random_path.h"

namespace {

// 20 points, seed 7, maxRadius 0.5, box -50..50 on each axis; the path
// starts at the origin, inside the box, so the near-candidate search runs.
const std::string kDirective = "20 7 0.5\r\n-50 -50 -50\r\n50 50 50\r\n";

void BM_RandomSearchAllCandidates(benchmark::State& state) {
  for (auto _ : state) {
    PathState path;
    path.arc.startTangent = {-1, 0, 0};
    InputFile input = inputFromText("in", kDirective);
    TextSink console = memorySink("console");
    TextSink scene = memorySink("scene");
    generateRandomPoints(path, RunOptions{}, input, console, scene);
    benchmark::DoNotOptimize(scene.buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RandomSearchAllCandidates)->Unit(benchmark::kMillisecond);

}  // namespace
