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
  // -b: the world box around the arc's kept part (keptArcBox), which clips it
  // as well, instead of the box of its whole torus bounding it; null without.
  const WorldBox* tightBox = nullptr;
};

void writeTorusArc(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                   const TorusArcForm& form);

// The numbers writeTorusArc writes for the arc, each as a reader of the file
// gets it back.
WrittenArc writtenArc(Vector startPoint, Vector endPoint, const ArcSegment& arc);

}  // namespace arcweave
