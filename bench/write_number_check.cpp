// Compares writeNumber with the tests' slow reference on many seeded values
// (10^8 by default) in both forms, on all cores; too slow for the unit suite,
// run by hand or by `run_benchmarks.py --check`. Prints the first mismatches,
// if any.
//
//   write_number_check [count] [seed]
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/write_number.h"
#include "base/write_number_reference.h"
#include "sink_text.h"

namespace arcweave {}  // namespace arcweave
using namespace arcweave;

namespace {

std::string programFormat(long double value, int width, int decimals) {
  TextSink sink = memorySink("check");
  writeNumber(sink, value, width, decimals);
  return benchSinkText(sink);
}

// The reference's value classes, and two more where the program's own
// arithmetic changes hands: around the magnitudes where its first path hands
// over to the second (10^11 in the form 12/6, 10^14 in 6/3) and where the
// second's digits end above the last printed place (10^12, 10^15), and exact
// binary fractions, whose digits end early.
struct CheckSource {
  write_number_reference::SampleSource classes;
  std::mt19937_64 random;

  explicit CheckSource(std::uint64_t seed) : random(seed ^ 0x9e3779b97f4a7c15ULL) {
    classes.random.seed(seed);
  }

  long double next(int decimals) {
    switch (random() % 8) {
      case 0: {
        const long double firstPathEdge = decimals == 6 ? 1e11L : 1e14L;
        const long double edge = (random() & 1) != 0 ? firstPathEdge * 10 : firstPathEdge;
        long double value = edge * (0.5L + static_cast<long double>(random() % 1000) / 1000);
        const int nudge = static_cast<int>(random() % 9) - 4;
        for (int i = 0; i < nudge; ++i) value = std::nextafter(value, 1e40L);
        for (int i = 0; i > nudge; --i) value = std::nextafter(value, 0.0L);
        return classes.withRandomSign(value);
      }
      case 1: {
        const auto numerator = static_cast<long double>(random() % (1u << 20));
        return classes.withRandomSign(std::ldexp(numerator, -static_cast<int>(random() % 40)));
      }
      default:
        return classes.next(decimals);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  const std::uint64_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ULL;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20261222ULL;
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());

  std::atomic<std::uint64_t> mismatches{0};
  std::mutex printLock;
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      CheckSource source(seed * 1000003ULL + t);
      const std::uint64_t share = count / threads + (t < count % threads ? 1 : 0);
      for (std::uint64_t i = 0; i < share; ++i) {
        const bool boxForm = (i & 1) != 0;
        const int width = boxForm ? 6 : 12;
        const int decimals = boxForm ? 3 : 6;
        const long double value = source.next(decimals);
        const std::string expected =
            write_number_reference::referenceFormat(value, width, decimals);
        const std::string actual = programFormat(value, width, decimals);
        if (actual == expected) continue;
        if (mismatches.fetch_add(1) < 20) {
          const std::lock_guard<std::mutex> lock(printLock);
          std::printf("mismatch %La at %d/%d: expected \"%s\", got \"%s\"\n", value, width,
                      decimals, expected.c_str(), actual.c_str());
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  std::printf("write_number_check: %llu values, seed %llu, %u threads: %llu mismatches\n",
              static_cast<unsigned long long>(count), static_cast<unsigned long long>(seed),
              threads, static_cast<unsigned long long>(mismatches.load()));
  return mismatches.load() == 0 ? 0 : 1;
}
