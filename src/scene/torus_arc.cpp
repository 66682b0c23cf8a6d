// writeTorusArc: one fitted arc as a torus laid along its circle, boxed for
// speed, carried into place and clipped by the planes through its end points.
#include "scene/torus_arc.h"

#include "scene/scene_vector.h"
#include "base/write_number.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// The box leaves a margin of 0.1 % around the torus.
constexpr long double kBoxMargin = 1.001L;

long double degrees(long double radians) { return radians * 180 / kPi; }

}  // namespace

void writeTorusArc(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                   std::string_view patchName, bool sturm) {
  const long double boxLow = (-arc.majorRadius) * kBoxMargin;
  const long double boxHigh = arc.majorRadius * kBoxMargin;

  writeLine(scene, "    object{");
  writeText(scene, "      torus{ ");
  writeNumber(scene, arc.majorRadius, 12, 6);
  writeLine(scene, sturm ? ", Minor_Radius sturm}" : ", Minor_Radius}");
  writeLine(scene, "      rotate x*90");
  writeLine(scene, "      bounded_by{");
  writeLine(scene, "        box{");
  writeText(scene, "          <");
  writeNumber(scene, boxLow, 6, 3);
  writeText(scene, "-Minor_Radius, ");
  writeNumber(scene, boxLow, 6, 3);
  writeLine(scene, "-Minor_Radius, -Minor_Radius*1.001>");
  writeText(scene, "          <");
  writeNumber(scene, boxHigh, 6, 3);
  writeText(scene, "+Minor_Radius, ");
  writeNumber(scene, boxHigh, 6, 3);
  writeLine(scene, "+Minor_Radius, Minor_Radius*1.001>");
  writeLine(scene, "        }");
  writeLine(scene, "      }");
  writeText(scene, "      translate< ");
  writeVector(scene, arc.centre);
  writeLine(scene, ">");
  writeText(scene, "      rotate y*(");
  writeNumber(scene, degrees(-arc.angleY), 12, 6);
  writeLine(scene, ")");
  writeText(scene, "      rotate x*(");
  writeNumber(scene, degrees(arc.angleX), 12, 6);
  writeLine(scene, ")");
  writeText(scene, "      texture{");
  writeText(scene, patchName);
  writeLine(scene, "_Texture}");
  writeLine(scene, "      clipped_by{");
  // Both planes keep the side their tangent points away from; a minor arc
  // lies on the kept side of both, a major one on the kept side of either.
  writeLine(scene, arc.minorArc ? "        intersection{" : "        union{");
  writeText(scene, "          plane{ <");
  writeVector(scene, arc.startTangent);
  writeLine(scene, "> 0");
  writeText(scene, "            translate <");
  writeVector(scene, startPoint);
  writeLine(scene, ">}");
  writeText(scene, "          plane{ <");
  writeVector(scene, arc.endTangent);
  writeLine(scene, "> 0");
  writeText(scene, "            translate <");
  writeVector(scene, endPoint);
  writeLine(scene, ">}");
  writeLine(scene, "        }");
  writeLine(scene, "      }");
  writeLine(scene, "    }");
}
