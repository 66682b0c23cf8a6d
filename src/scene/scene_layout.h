// The fixed parts of the scene file: the header with its declarations and
// the opening of the patch union, and the closing with the Points block.
#pragma once

#include "path/control_point_list.h"
#include "base/run_options.h"
#include "base/text_sink.h"

void writeSceneHeader(TextSink& scene, const RunOptions& options);
void writeSceneClosing(TextSink& scene, const RunOptions& options, const ControlPointList& points);
