// The text a memory sink holds, for benchmarks that also build older trees
// (run_benchmarks.py --baseline), whose sink kept its text in a std::string.
#pragma once

#include <string>

#include "base/text_sink.h"
#if __has_include("scene/scene_writer.h")
#include "base/run_options.h"
#include "geometry/piece_writer.h"
#include "scene/scene_writer.h"
#endif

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
  else if constexpr (requires { discardText(sink); })
    discardText(sink);
  else
    sink.pending.size = 0;
}

template <class Sink>
std::size_t benchSinkSize(const Sink& sink) {
  if constexpr (requires { sink.buffer.size(); })
    return sink.buffer.size();
  else if constexpr (requires { textMark(sink); })
    return textMark(sink);
  else
    return sink.pending.size;
}

// The scene a benchmark's path writes, in memory: `sink` holds the text,
// `out()` is what the path takes (the scene writer over it, in trees that have one).
#if __has_include("scene/scene_writer.h")
struct BenchScene {
  RunOptions options;
  TextSink sink = memorySink("scene");
  SceneWriter writer{sink, options};
  PieceWriter* list[1] = {&writer};
  PieceWriters out() { return list; }
};
#else
struct BenchScene {
  TextSink sink = memorySink("scene");
  TextSink& out() { return sink; }
};
#endif

}  // namespace arcweave
