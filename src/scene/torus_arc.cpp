// writeTorusArc: one fitted arc as a torus laid along its circle, boxed for
// speed, carried into place and clipped by the planes through its end points.
#include "scene/torus_arc.h"

#include <string_view>

#include "base/write_number.h"
#include "scene/degrees.h"
#include "scene/scene_vector.h"

namespace arcweave {

namespace {

// The box leaves a margin of 0.1 % around the torus.
constexpr long double kBoxMargin = 1.001L;

// The box of the whole torus, in the torus's own frame.
void writeTorusBounds(TextSink& scene, const ArcSegment& arc) {
  const long double boxLow = (-arc.majorRadius) * kBoxMargin;
  const long double boxHigh = arc.majorRadius * kBoxMargin;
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
}

// One plane through `point` with normal `normal`; `indent` leads the plane
// line, two more the translation.
void writePlane(TextSink& scene, Vector normal, Vector point, std::string_view indent) {
  writeText(scene, indent);
  writeText(scene, "plane{ <");
  writeVector(scene, normal);
  writeLine(scene, "> 0");
  writeText(scene, indent);
  writeText(scene, "  translate <");
  writeVector(scene, point);
  writeLine(scene, ">}");
}

// The tube around the kept arc lies within its radius of the box's centre
// line, whatever Minor_Radius a scene declares, so the radius is written as
// the symbol.
void writeWorldBox(TextSink& scene, const WorldBox& box) {
  writeText(scene, "          box{<");
  writeVector(scene, box.low);
  writeText(scene, ">-Minor_Radius*1.001, <");
  writeVector(scene, box.high);
  writeLine(scene, ">+Minor_Radius*1.001}");
}

Vector asWritten(Vector v) {
  return {valueAsWritten(v.x), valueAsWritten(v.y), valueAsWritten(v.z)};
}

}  // namespace

void writeTorusArc(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                   const TorusArcForm& form) {
  writeLine(scene, "    object{");
  writeText(scene, "      torus{ ");
  writeNumber(scene, arc.majorRadius, 12, 6);
  writeLine(scene, form.sturm ? ", Minor_Radius sturm}" : ", Minor_Radius}");
  writeLine(scene, "      rotate x*90");
  // POV-Ray would drop a bounding box no smaller than the torus's own, with
  // a warning each time; a clip by a smaller box it uses, silently.
  if (!form.tightBox) writeTorusBounds(scene, arc);
  writeText(scene, "      translate< ");
  writeVector(scene, arc.centre);
  writeLine(scene, ">");
  writeText(scene, "      rotate y*(");
  writeNumber(scene, degrees(-arc.angleY), 12, 6);
  writeLine(scene, ")");
  writeText(scene, "      rotate x*(");
  writeNumber(scene, degrees(arc.angleX), 12, 6);
  writeLine(scene, ")");
  if (!form.patchName.empty()) {
    writeText(scene, "      texture{");
    writeText(scene, form.patchName);
    writeLine(scene, "_Texture}");
  }
  writeLine(scene, "      clipped_by{");
  // Both planes keep the side their tangent points away from; a minor arc
  // lies on the kept side of both, a major one on the kept side of either.
  // With the box, the clip is the box and the planes' (nested) union.
  const bool nested = form.tightBox && !arc.minorArc;
  writeLine(scene, arc.minorArc || form.tightBox ? "        intersection{" : "        union{");
  if (form.tightBox) writeWorldBox(scene, *form.tightBox);
  if (nested) writeLine(scene, "          union{");
  const std::string_view indent = nested ? "            " : "          ";
  writePlane(scene, arc.startTangent, startPoint, indent);
  writePlane(scene, arc.endTangent, endPoint, indent);
  if (nested) writeLine(scene, "          }");
  writeLine(scene, "        }");
  writeLine(scene, "      }");
  writeLine(scene, "    }");
}

WrittenArc writtenArc(Vector startPoint, Vector endPoint, const ArcSegment& arc) {
  WrittenArc written;
  written.radius = valueAsWritten(arc.majorRadius);
  written.centre = asWritten(arc.centre);
  written.degreesY = valueAsWritten(degrees(-arc.angleY));
  written.degreesX = valueAsWritten(degrees(arc.angleX));
  written.startNormal = asWritten(arc.startTangent);
  written.startPoint = asWritten(startPoint);
  written.endNormal = asWritten(arc.endTangent);
  written.endPoint = asWritten(endPoint);
  return written;
}

}  // namespace arcweave
