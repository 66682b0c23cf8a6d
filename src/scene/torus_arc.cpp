// writeTorusArc: one fitted arc as a torus laid along its circle, boxed for
// speed, carried into place and clipped by the planes through its end points.
#include "scene/torus_arc.h"

#include <cstring>
#include <string>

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

// Writes v as writeVector does and returns what the text stands for.
Vector writeVectorAsRead(TextSink& scene, Vector v) {
  Vector written;
  written.x = writeNumberAsRead(scene, v.x);
  writeText(scene, ",");
  written.y = writeNumberAsRead(scene, v.y);
  writeText(scene, ",");
  written.z = writeNumberAsRead(scene, v.z);
  return written;
}

// One plane through `point` with normal `normal`; `indent` leads the plane
// line, two more the translation. The written numbers go to the two outputs.
void writePlane(TextSink& scene, Vector normal, Vector point, std::string_view indent,
                Vector& writtenNormal, Vector& writtenPoint) {
  writeText(scene, indent);
  writeText(scene, "plane{ <");
  writtenNormal = writeVectorAsRead(scene, normal);
  writeLine(scene, "> 0");
  writeText(scene, indent);
  writeText(scene, "  translate <");
  writtenPoint = writeVectorAsRead(scene, point);
  writeLine(scene, ">}");
}

void writePlanes(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                 std::string_view indent, WrittenArc& written) {
  writePlane(scene, arc.startTangent, startPoint, indent, written.startNormal, written.startPoint);
  writePlane(scene, arc.endTangent, endPoint, indent, written.endNormal, written.endPoint);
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

}  // namespace

void writeTorusArc(TextSink& scene, Vector startPoint, Vector endPoint, const ArcSegment& arc,
                   const TorusArcForm& form, WrittenArc* writtenOut) {
  // The numbers are kept as written: the box is found on the arc as POV-Ray
  // draws it from them.
  WrittenArc written;
  writeLine(scene, "    object{");
  writeText(scene, "      torus{ ");
  written.radius = writeNumberAsRead(scene, arc.majorRadius);
  writeLine(scene, form.sturm ? ", Minor_Radius sturm}" : ", Minor_Radius}");
  writeLine(scene, "      rotate x*90");
  // POV-Ray would drop a bounding box no smaller than the torus's own, with
  // a warning each time; a clip by a smaller box it uses, silently.
  if (!form.tightBox) writeTorusBounds(scene, arc);
  writeText(scene, "      translate< ");
  written.centre = writeVectorAsRead(scene, arc.centre);
  writeLine(scene, ">");
  writeText(scene, "      rotate y*(");
  written.degreesY = writeNumberAsRead(scene, degrees(-arc.angleY));
  writeLine(scene, ")");
  writeText(scene, "      rotate x*(");
  written.degreesX = writeNumberAsRead(scene, degrees(arc.angleX));
  writeLine(scene, ")");
  if (!form.patchName.empty()) {
    writeText(scene, "      texture{");
    writeText(scene, form.patchName);
    writeLine(scene, "_Texture}");
  }
  writeLine(scene, "      clipped_by{");
  // Both planes keep the side their tangent points away from; a minor arc
  // lies on the kept side of both, a major one on the kept side of either.
  // The box, a member of the clip before the planes, depends on the planes'
  // written numbers: it is put in front of them once they are written.
  const bool nested = form.tightBox && !arc.minorArc;
  writeLine(scene, arc.minorArc || form.tightBox ? "        intersection{" : "        union{");
  const std::size_t planesBegin = scene.pending.size;
  if (nested) writeLine(scene, "          union{");
  writePlanes(scene, startPoint, endPoint, arc, nested ? "            " : "          ", written);
  if (nested) writeLine(scene, "          }");
  if (form.tightBox) {
    // Written after the planes, then moved before them: a copy of the box
    // line, the planes moved up, the copy put in front.
    const std::size_t boxBegin = scene.pending.size;
    writeWorldBox(scene, keptArcBox(arc, written, form.tubeRadius));
    const std::string boxLine(scene.pending.bytes.get() + boxBegin, scene.pending.size - boxBegin);
    char* const bytes = scene.pending.bytes.get();
    std::memmove(bytes + planesBegin + boxLine.size(), bytes + planesBegin, boxBegin - planesBegin);
    std::memcpy(bytes + planesBegin, boxLine.data(), boxLine.size());
  }
  writeLine(scene, "        }");
  writeLine(scene, "      }");
  writeLine(scene, "    }");
  if (writtenOut) *writtenOut = written;
}

}  // namespace arcweave
