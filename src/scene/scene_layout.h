// The fixed parts of the scene file: the header with its declarations and
// the opening of the patch union, and the closing with the Points block.
#pragma once

#include "run/control_point_list.h"
#include "run/run_options.h"
#include "scene/text_sink.h"

void writeSceneHeader(TextSink& scene, const RunOptions& options);
void writeSceneClosing(TextSink& scene, const RunOptions& options, const ControlPointList& points);
