// Placeholder until this piece lands.
#include "run/path_loop.h"
void runPathLoop(PathState&, const RunOptions&, InputFile&, TextSink&, TextSink&) {}
void finishRun(PathState&, const RunOptions&, InputFile&, TextSink&, TextSink&) {}
