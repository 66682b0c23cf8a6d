// A straight piece: an open cylinder, so that the arcs on either side meet
// its ends as they meet each other, with no disc across the tube.
#include "scene/straight_piece.h"

#include "scene/scene_vector.h"

namespace arcweave {

void writeStraightPiece(TextSink& scene, Vector from, Vector to, std::string_view patchName) {
  writeLine(scene, "    cylinder{");
  writeText(scene, "      <");
  writeVector(scene, from);
  writeLine(scene, ">,");
  writeText(scene, "      <");
  writeVector(scene, to);
  writeLine(scene, ">,");
  writeLine(scene, "      Minor_Radius open");
  if (!patchName.empty()) {
    writeText(scene, "      texture{");
    writeText(scene, patchName);
    writeLine(scene, "_Texture}");
  }
  writeLine(scene, "    }");
}

}  // namespace arcweave
