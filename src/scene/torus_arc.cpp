// Placeholder until this piece lands.
#include "scene/torus_arc.h"
void writeTorusArc(TextSink&, Vector, Vector, const ArcSegment&, std::string_view) {}
