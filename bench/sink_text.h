// The text a memory sink holds, for benchmarks that also build older trees
// (run_benchmarks.py --baseline), whose sink kept its text in a std::string.
#pragma once

#include <string>

#include "base/text_sink.h"

namespace arcweave {

template <class Sink>
std::string benchSinkText(const Sink& sink) {
  if constexpr (requires { sink.buffer.size(); })
    return std::string(sink.buffer);
  else
    return std::string(sinkText(sink));
}

// Empties a memory sink between batches of a benchmark.
template <class Sink>
void benchSinkClear(Sink& sink) {
  if constexpr (requires { sink.buffer.clear(); })
    sink.buffer.clear();
  else
    sink.pending.size = 0;
}

template <class Sink>
std::size_t benchSinkSize(const Sink& sink) {
  if constexpr (requires { sink.buffer.size(); })
    return sink.buffer.size();
  else
    return sink.pending.size;
}

}  // namespace arcweave
