// writeTorusArc: one arc of the path as a torus clipped by two planes.
#pragma once

#include <string_view>

#include "base/text_sink.h"
#include "geometry/arc_segment.h"
#include "geometry/vector.h"

#include "scene/arc_box.h"

namespace arcweave {

// How an arc is written besides its geometry.
struct TorusArcForm {
  // Whose texture it wears (patch name + "_Texture"); empty where the patch
  // union gives its texture once to all its pieces.
  std::string_view patchName;
  bool sturm = false;  // POV-Ray's slower, surer root solver for this torus
  // -b: the arc is clipped to the world box around its kept part as well,
  // instead of being bounded by the box of its whole torus.
  bool tightBox = false;
  long double tubeRadius = 0.05L;  // where the box must hold a tube cut steeply aslant
};

// Writes the arc; where `written` is given, it receives the numbers as the
// file holds them.
void writeTorusArc(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                   const TorusArcForm& form, WrittenArc* written = nullptr);

}  // namespace arcweave
