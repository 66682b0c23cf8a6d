// The rest of the path: one arc for every further control point, until the
// data ends; then the scene file is completed.
#pragma once

#include "input/input_file.h"
#include "path/path_state.h"
#include "base/run_options.h"
#include "base/text_sink.h"

// Reads lines until the data ends, then calls finishRun; a bad line stops the run.
void runPathLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                 TextSink& scene);
void finishRun(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
               TextSink& scene);
