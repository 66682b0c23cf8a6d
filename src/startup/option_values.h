// The values the command line's options carry, read and checked once the
// command line itself is acceptable.
#pragma once

#include "base/run_options.h"
#include "base/text_sink.h"

namespace arcweave {

// The patch name must be one POV-Ray can declare, the radius a number it
// reads as written (which sets tubeRadius), as the bend radius of -k must be
// too (which sets bendRadius) and the deviation of -m's mesh (which sets
// deviation), the up axis x, y or z (which sets upAxis), and the mesh's name
// must end in the extension of a format; otherwise the message, the usage
// text and a RunStop.
void checkOptionValues(RunOptions& options, TextSink& console);

}  // namespace arcweave
