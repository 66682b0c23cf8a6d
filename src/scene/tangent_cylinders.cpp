// Placeholder until this piece lands.
#include "scene/tangent_cylinders.h"
void writeTangentCylinders(TextSink&, Vector, Vector, Vector, Vector) {}
