// Closing the path into a loop (-l): from where the path ends back to its
// first point, arriving there in the direction in which the tube left it.
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "path/path_state.h"

namespace arcweave {

// The point where the two arcs of the closing biarc meet: the equal-distance
// biarc from `from`, leaving along the unit direction `leaving`, to `to`,
// arriving along the unit direction `arriving`, and, where asked for, that
// distance. False where no such biarc has a positive distance (the two
// directions equal and `to` not ahead).
bool biarcJunction(Vector from, Vector leaving, Vector to, Vector arriving, Vector& junction,
                   long double* distanceOut = nullptr);

// Once the data has ended: the closing pieces, each of its points echoed as
// a "Closing control point: " (they are no control points: -p shows none).
// Nothing is added where the path already ends at its first point.
void closeTheLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                  PieceWriters writers);

}  // namespace arcweave
