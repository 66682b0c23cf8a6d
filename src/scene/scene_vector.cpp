// writeVector: the comma-joined form of a vector in the scene's objects.
#include "scene/scene_vector.h"

#include "scene/write_number.h"

void writeVector(TextSink& scene, Vector v) {
  writeNumber(scene, v.x, 12, 6);
  writeChar(scene, ',');
  writeNumber(scene, v.y, 12, 6);
  writeChar(scene, ',');
  writeNumber(scene, v.z, 12, 6);
}
