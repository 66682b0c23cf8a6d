// writeVector: a point or direction in the scene's objects, its three
// components in the 12/6 number form: a bare comma between them in the torus
// and cylinder objects, a comma and a blank in the Points block.
#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "base/write_number.h"
#include "geometry/vector.h"

namespace arcweave {

// Inline, so that each call site copies its separator as a constant.
inline void writeVector(TextSink& scene, Vector v, std::string_view separator = ",") {
  writeNumber(scene, v.x, 12, 6);
  writeText(scene, separator);
  writeNumber(scene, v.y, 12, 6);
  writeText(scene, separator);
  writeNumber(scene, v.z, 12, 6);
}

}  // namespace arcweave
