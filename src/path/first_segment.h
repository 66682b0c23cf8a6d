// The start of the path: the first three control points, the writers'
// start and the first piece of tube (an arc, or straight pieces on a line).
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/path_state.h"

namespace arcweave {

void runFirstSegment(PathState& path, const RunOptions& options, InputFile& input,
                     TextSink& console, PieceWriters writers);

}  // namespace arcweave
