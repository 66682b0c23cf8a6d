// writeTangentCylinders: a red cylinder along an arc's start tangent and a
// blue one along its end tangent, each of unit direction, for debugging.
#include "scene/tangent_cylinders.h"

#include <string_view>

#include "base/write_number.h"
#include "scene/scene_vector.h"

namespace arcweave {

namespace {

// `indent` is the lead of the radius and texture lines, which differs between the two.
void writeCylinder(TextSink& scene, Vector point, Vector direction, std::string_view indent,
                   std::string_view textureName) {
  writeLine(scene, "    object{");
  writeLine(scene, "      cylinder{");
  writeText(scene, "        <");
  writeVector(scene, point);
  writeLine(scene, ">");
  writeText(scene, "        <");
  writeVector(scene, point);
  writeLine(scene, "> +");
  writeText(scene, "          (<");
  writeVector(scene, direction);
  writeLine(scene, "> * Tangent_Length)");
  writeText(scene, indent);
  writeLine(scene, "Tangent_Radius");
  writeText(scene, indent);
  writeText(scene, "texture{");
  writeText(scene, textureName);
  writeLine(scene, "}");
  writeLine(scene, "      }");
  writeLine(scene, "    }");
}

}  // namespace

void writeTangentCylinders(TextSink& scene, Vector startPoint, Vector startTangent, Vector endPoint,
                           Vector endTangent) {
  // Only the direction shows; the length of a tangent carries no meaning here.
  startTangent = normalize(startTangent);
  endTangent = normalize(endTangent);
  writeCylinder(scene, startPoint, startTangent, "      ", "Tangent_Texture_In");
  writeCylinder(scene, endPoint, endTangent, "        ", "Tangent_Texture_Out");
}

}  // namespace arcweave
