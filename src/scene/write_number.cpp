// Placeholder until this piece lands.
#include "scene/write_number.h"
void writeNumber(TextSink&, long double, int, int) {}
