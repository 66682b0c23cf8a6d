// Placeholder until this piece lands.
#include "scene/scene_layout.h"
void writeSceneHeader(TextSink&, const RunOptions&) {}
void writeSceneClosing(TextSink&, const RunOptions&, const ControlPointList&) {}
