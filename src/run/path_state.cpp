// Placeholder until this piece lands.
#include "run/path_state.h"
void appendControlPoint(PathState&, const RunOptions&, Vector) {}
void echoPoint(TextSink&, std::string_view, Vector) {}
void emitArc(PathState&, const RunOptions&, TextSink&, Vector, Vector, Vector) {}
