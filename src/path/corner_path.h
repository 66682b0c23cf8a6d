// The path of -k: the input's points are the corners of a pipe, joined by
// straight runs, each inner corner turned by a bend of one radius tangent to
// both its runs; with -l the polygon closes and every corner bends.
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/path_state.h"

namespace arcweave {

// Reads every line, hands the writers the pieces as each corner's bend
// becomes known (a bend needs the corners on both sides of it; with -l, the
// first corner's needs the last, so the pieces follow once the data ends,
// the corners kept till then), and ends
// with the pipe's summary line. Stops (RunStop) on fewer than two corners, a
// bad line or a random-path directive, a corner that turns straight back, a
// run too short for the bends at its ends, and numbers the file cannot hold.
void runCornerPath(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                   PieceWriters writers);

}  // namespace arcweave
