// writeTorusArc: one arc of the path as a torus clipped by two planes.
#pragma once

#include <string_view>

#include "geometry/arc_segment.h"
#include "geometry/vector.h"
#include "base/text_sink.h"

// `sturm` asks POV-Ray for its slower, surer root solver for this torus.
void writeTorusArc(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                   std::string_view patchName, bool sturm = false);
