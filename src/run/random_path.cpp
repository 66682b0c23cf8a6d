// Placeholder until this piece lands.
#include "run/random_path.h"
void generateRandomPoints(PathState&, const RunOptions&, InputFile&, TextSink&, TextSink&) {}
