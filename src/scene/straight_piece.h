// writeStraightPiece: a straight run of the path, as an open cylinder of the
// tube's radius from one point to the next.
#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "geometry/vector.h"

namespace arcweave {

// `patchName` names its texture; empty where the patch union gives its
// texture once to all its pieces.
void writeStraightPiece(TextSink& scene, Vector from, Vector to, std::string_view patchName);

}  // namespace arcweave
