// The start of the path: the first three control points, the first arc and
// the scene file's header.
#pragma once

#include "input/input_file.h"
#include "path/path_state.h"
#include "base/run_options.h"
#include "base/text_sink.h"

void runFirstSegment(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                     TextSink& scene);
