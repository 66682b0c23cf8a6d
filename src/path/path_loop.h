// The rest of the path: one piece for every further control point, until the
// data ends (and with -l the loop's closing); then the scene file is
// completed, the preview written, the farewell said.
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/path_state.h"

namespace arcweave {

// Reads lines until the data ends; a bad line stops the run.
void runPathLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                 TextSink& scene);
// Completes the scene file: closes the patch union, adds the Points block
// when -p asks for it, and closes the file.
void completeScene(const PathState& path, const RunOptions& options, TextSink& scene);
// The preview (-s) of the completed path, into its own file, closed: the
// scene file `include` names shown framed on the tube, lit and shaded.
void writePreview(const PathState& path, const RunOptions& options, TextSink& preview,
                  std::string_view include);
// The closing console lines of a run that ended normally.
void sayGoodbye(TextSink& console);

}  // namespace arcweave
