// Time of one writeNumber call in the two forms the program uses: 12/6 for
// coordinates, radii and angles, 6/3 for the bounding-box terms; and, for
// scale, the slow reference the tests check it against, on the same values.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/write_number.h"
#include "base/write_number_reference.h"
#include "sink_text.h"

namespace arcweave {}  // namespace arcweave
using namespace arcweave;

namespace {

// Values like those of a real path: coordinates and tangents within a few
// hundred units, with the odd tiny and large one.
std::vector<long double> typicalValues() {
  std::mt19937_64 random(12345);
  std::uniform_real_distribution<double> coordinate(-300.0, 300.0);
  std::vector<long double> values(4096);
  for (std::size_t i = 0; i < values.size(); ++i) {
    long double value = static_cast<long double>(coordinate(random)) / 3;
    if (i % 64 == 0) value *= 1e-9L;
    if (i % 64 == 1) value *= 1e8L;
    values[i] = value;
  }
  return values;
}

void runForm(benchmark::State& state, int width, int decimals) {
  const std::vector<long double> values = typicalValues();
  TextSink sink = memorySink("bench");
  std::size_t next = 0;
  for (auto _ : state) {
    writeNumber(sink, values[next], width, decimals);
    next = (next + 1) % values.size();
    if (benchSinkSize(sink) > (1 << 19)) benchSinkClear(sink);
  }
  benchmark::DoNotOptimize(benchSinkSize(sink));
  state.SetItemsProcessed(state.iterations());
}

void BM_WriteNumberCoordinate(benchmark::State& state) { runForm(state, 12, 6); }
void BM_WriteNumberBoxTerm(benchmark::State& state) { runForm(state, 6, 3); }

BENCHMARK(BM_WriteNumberCoordinate);
BENCHMARK(BM_WriteNumberBoxTerm);

void runReference(benchmark::State& state, int width, int decimals) {
  const std::vector<long double> values = typicalValues();
  std::size_t next = 0;
  for (auto _ : state) {
    std::string text = write_number_reference::referenceFormat(values[next], width, decimals);
    benchmark::DoNotOptimize(text.data());
    next = (next + 1) % values.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ReferenceCoordinate(benchmark::State& state) { runReference(state, 12, 6); }
void BM_ReferenceBoxTerm(benchmark::State& state) { runReference(state, 6, 3); }

BENCHMARK(BM_ReferenceCoordinate);
BENCHMARK(BM_ReferenceBoxTerm);

}  // namespace
