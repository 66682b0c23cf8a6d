// The preview scene. The camera looks at the centre of what is to be seen
// from the front, above and to the left, from as near as it can while every
// corner of the box around it stays inside the picture but for a margin of
// about 10 %, for whatever picture size POV-Ray is given; the sphere around
// the box would leave a long thin tube small in the picture.
// A key light casts soft shadows on a floor just below the tube, a fill
// light lightens the rest.
#include "scene/preview_scene.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The narrower way of the picture sees 40 degrees.
constexpr long double kHalfView = 20 * 3.141592653589793238462643383279502884L / 180;
constexpr long double kMargin = 1.1L;
// Where the camera and the lights stand, seen from the frame's centre.
constexpr Vector kTowardsCamera{-1, 1, -2};
constexpr Vector kTowardsKeyLight{-1.5L, 2.5L, -1};
constexpr Vector kTowardsFillLight{2, 0.5L, -1.5L};

// Plenty of digits: POV-Ray reads any, and a tiny frame still needs them.
void writeReal(TextSink& text, long double value) {
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.12Lg", value);
  writeText(text, digits);
}

void writePoint(TextSink& text, Vector p) {
  writeText(text, "<");
  writeReal(text, p.x);
  writeText(text, ", ");
  writeReal(text, p.y);
  writeText(text, ", ");
  writeReal(text, p.z);
  writeText(text, ">");
}

// POV-Ray's strings take a backslash before a quote or a backslash.
void writeString(TextSink& text, std::string_view value) {
  writeText(text, "\"");
  for (const char c : value) {
    if (c == '"' || c == '\\') writeChar(text, '\\');
    writeChar(text, c);
  }
  writeText(text, "\"");
}

Vector towards(Vector centre, Vector direction, long double distance) {
  return add(centre, scale(normalize(direction), distance));
}

// " - depth", or " + |depth|" for a negative one.
void writeLessDepth(TextSink& text, long double depth) {
  writeText(text, depth < 0 ? " + " : " - ");
  writeReal(text, std::fabs(depth));
}

// The camera's distance from the centre, as a POV-Ray expression of the
// picture's shape: a corner at offset o from the centre lies in the picture
// when |o . right| <= Lh (o . forward + D) and |o . up| <= Lv (o . forward +
// D), Lh and Lv the tangents of half the view across and up less the
// margin, so D is the largest of |o . right| / Lh - o . forward and |o . up|
// / Lv - o . forward over the corners. The camera's right and up are
// POV-Ray's own for a sky along y.
void writeCameraDistance(TextSink& text, const WorldBox& frame, Vector centre) {
  const Vector forward = scale(normalize(kTowardsCamera), -1);
  const Vector right = normalize(cross({0, 1, 0}, forward));
  const Vector up = normalize(cross(forward, right));
  const long double limit = std::tan(kHalfView) / kMargin;
  writeText(text, "max(");
  for (int corner = 0; corner < 8; ++corner) {
    const Vector q{corner & 1 ? frame.high.x : frame.low.x, corner & 2 ? frame.high.y : frame.low.y,
                   corner & 4 ? frame.high.z : frame.low.z};
    const Vector o = subtract(q, centre);
    if (corner > 0) writeText(text, ", ");
    writeReal(text, std::fabs(dot(o, right)) / limit);
    writeText(text, "/max(1, image_width/image_height)");
    writeLessDepth(text, dot(o, forward));
    writeText(text, ", ");
    writeReal(text, std::fabs(dot(o, up)) / limit);
    writeText(text, "/max(1, image_height/image_width)");
    writeLessDepth(text, dot(o, forward));
  }
  writeText(text, ")");
}

}  // namespace

void writePreviewScene(TextSink& preview, const PreviewScene& scene) {
  const Vector centre = scale(add(scene.frame.low, scene.frame.high), 0.5L);
  const long double reach = distance(scene.frame.low, scene.frame.high) / 2;
  // Where the bounding sphere fits: far enough for the lights.
  const long double away = kMargin * reach / std::sin(kHalfView);

  writeLine(preview, "// A scene that shows the tube of the file it includes: povray this file.");
  writeLine(preview, "// Declare=No_Floor=1 on POV-Ray's command line leaves the floor out.");
  writeLine(preview, "#version 3.7;");
  writeLine(preview, "global_settings { assumed_gamma 1 }");
  writeLine(preview, "#include \"colors.inc\"");
  writeText(preview, "#include ");
  writeString(preview, scene.include);
  endLine(preview);
  endLine(preview);
  writeLine(preview, "camera {");
  writeLine(preview, "  perspective");
  writeText(preview, "  location ");
  writePoint(preview, centre);
  writeText(preview, " + ");
  writeCameraDistance(preview, scene.frame, centre);
  writeText(preview, "*");
  writePoint(preview, normalize(kTowardsCamera));
  endLine(preview);
  writeText(preview, "  look_at ");
  writePoint(preview, centre);
  endLine(preview);
  writeLine(preview, "  right x*image_width/image_height");
  writeLine(preview, "  angle 2*degrees(atan(tan(radians(20))*max(1, image_width/image_height)))");
  writeLine(preview, "}");
  writeText(preview, "light_source { ");
  writePoint(preview, towards(centre, kTowardsKeyLight, 4 * away));
  writeText(preview, " color rgb 1 area_light <");
  writeReal(preview, reach / 2);
  writeText(preview, ", 0, 0>, <0, 0, ");
  writeReal(preview, reach / 2);
  writeLine(preview, ">, 5, 5 adaptive 1 circular orient }");
  writeText(preview, "light_source { ");
  writePoint(preview, towards(centre, kTowardsFillLight, 4 * away));
  writeLine(preview, " color rgb 0.35 shadowless }");
  writeLine(preview, "background { color rgb <0.78, 0.83, 0.9> }");
  writeLine(preview, "#ifndef (No_Floor)");
  writeText(preview, "plane { y, ");
  // Just below the lowest point, so that no surface of the tube lies in it.
  writeReal(preview, scene.frame.low.y - reach * 0.001L);
  writeLine(preview, " pigment { color rgb <0.93, 0.92, 0.88> } }");
  writeLine(preview, "#end");
  endLine(preview);
  writeText(preview, "object { ");
  writeText(preview, scene.patchName);
  writeLine(preview, " }");
  if (scene.points) writeLine(preview, "object { Points }");
}
