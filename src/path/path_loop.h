// The rest of the path: one piece for every further control point, until the
// data ends (and with -l the loop's closing); then the farewell.
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/path_state.h"

namespace arcweave {

// Reads lines until the data ends; a bad line stops the run.
void runPathLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                 PieceWriters writers);
// The closing console lines of a run that ended normally, unless -q.
void sayGoodbye(TextSink& console, const RunOptions& options);

}  // namespace arcweave
