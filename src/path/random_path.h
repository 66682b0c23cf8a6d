// A random stretch of path: the directive's parameters, then its points, each
// searched for until its arc is tight enough and joined to the path.
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/path_state.h"

namespace arcweave {

// Called with the input just after the directive's own line.
void generateRandomPoints(PathState& path, const RunOptions& options, InputFile& input,
                          TextSink& console, PieceWriters writers);

}  // namespace arcweave
