// Placeholder until this piece lands.
#include "run/first_segment.h"
void runFirstSegment(PathState&, const RunOptions&, InputFile&, TextSink&, TextSink&) {}
