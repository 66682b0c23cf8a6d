// The fixed parts of the scene file: the header with its declarations and
// the opening of the patch union, its closing, and the Points block.
#pragma once

#include <deque>
#include <string_view>

#include "base/text_sink.h"
#include "geometry/vector.h"

namespace arcweave {

struct SceneDeclarations {
  std::string_view patchName;
  std::string_view tubeRadius = "0.05";  // Minor_Radius, as the user typed it
  bool pointSpheres = false;             // Point_Radius and Point_Texture
  bool tangentCylinders = false;         // the tangent cylinders' sizes and textures
  bool sizesFollowTube = false;          // -r: those sizes as multiples of Minor_Radius
};

// Everything up to and including the line that opens the patch union.
void writeSceneHeader(TextSink& scene, const SceneDeclarations& declarations);
// Closes the patch union; with a patch name, its pieces wear that patch's
// texture, given once here (-b) rather than by each of them.
void writePatchClosing(TextSink& scene, std::string_view patchTexture = {});
// The union Points: one sphere for each point, in order.
void writePointsBlock(TextSink& scene, const std::deque<Vector>& points);

}  // namespace arcweave
