// writeVector: a point or direction in the torus and cylinder objects, its
// three components in the 12/6 number form with a bare comma between them.
#pragma once

#include "geometry/vector.h"
#include "scene/text_sink.h"

void writeVector(TextSink& scene, Vector v);
