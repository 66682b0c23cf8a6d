// writeTangentCylinders: the two debugging cylinders along a piece's tangents.
#pragma once

#include "base/text_sink.h"
#include "geometry/vector.h"

namespace arcweave {

void writeTangentCylinders(TextSink& scene, Vector startPoint, Vector startTangent, Vector endPoint,
                           Vector endTangent);

}  // namespace arcweave
