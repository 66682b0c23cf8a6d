// A scene file written in memory by the scene writer, for the tests that run
// the path: the writers to hand the path, and the text they made.
#pragma once

#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "geometry/piece_writer.h"
#include "scene/scene_writer.h"

namespace arcweave {

struct MemoryScene {
  explicit MemoryScene(const RunOptions& runOptions = {})
      : options(runOptions), scene(memorySink("scene")), writer(scene, options), list{&writer} {}
  MemoryScene(const MemoryScene&) = delete;
  MemoryScene& operator=(const MemoryScene&) = delete;

  PieceWriters writers() const { return list; }
  std::string text() const { return std::string(sinkText(scene)); }

  RunOptions options;
  TextSink scene;
  SceneWriter writer;
  std::vector<PieceWriter*> list;
};

}  // namespace arcweave
