// The preview scene. Of three views from the front, above and to the left,
// it takes the one in which the tube is widest for its depth, so that a long
// straight tube is never seen end on; the camera looks at the centre of the
// tube's extent along the view's own axes, from as near as it can while the
// near face of that extent stays inside the picture but for a margin of
// about 10 %, for whatever picture size POV-Ray is given. A key light casts
// soft shadows on a floor just below the tube, a fill light lightens the
// rest.
#include "scene/preview_scene.h"

#include <cmath>
#include <cstdio>

#include "scene/degrees.h"

namespace arcweave {

namespace {

// The narrower way of the picture sees 25 degrees: a long lens, so that the
// tube's depth changes its size in the picture little.
constexpr long double kHalfViewDegrees = 12.5L;
constexpr long double kHalfView = kHalfViewDegrees * kPi / 180;
constexpr long double kMargin = 1.1L;
// Where the cameras and the lights stand, seen from what they look at:
// three directions, each at the same angle to the other two.
constexpr Vector kTowardsCameras[kPreviewViews] = {{-1, 1, -2}, {-2, 1, -1}, {-1, 2, -1}};
constexpr Vector kTowardsKeyLight{-1.5L, 2.5L, -1};
constexpr Vector kTowardsFillLight{2, 0.5L, -1.5L};

// A camera's axes, as POV-Ray sets them for a sky along y.
struct ViewAxes {
  Vector right;
  Vector up;
  Vector forward;
};

ViewAxes axesOf(Vector towardsCamera) {
  const Vector forward = scale(normalize(towardsCamera), -1);
  const Vector right = normalize(cross({0, 1, 0}, forward));
  return {right, normalize(cross(forward, right)), forward};
}

// Worked out once: every piece of the tube is measured along them.
const ViewAxes& viewAxes(int view) {
  static const ViewAxes axes[kPreviewViews] = {
      axesOf(kTowardsCameras[0]), axesOf(kTowardsCameras[1]), axesOf(kTowardsCameras[2])};
  return axes[view];
}

void take(Span& span, long double value) {
  if (value < span.low) span.low = value;
  if (value > span.high) span.high = value;
}

void widen(Span& span, long double by) {
  span.low -= by;
  span.high += by;
}

long double half(const Span& span) { return (span.high - span.low) / 2; }
long double middle(const Span& span) { return (span.high + span.low) / 2; }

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

// The view in which the tube is widest, across or up, for its depth: the
// share of the picture it fills grows with that.
int bestView(const PreviewFrame& frame) {
  int best = 0;
  long double bestFill = -1;
  for (int view = 0; view < kPreviewViews; ++view) {
    const auto& along = frame.along[view];
    const long double width = std::fmax(half(along[0]), half(along[1]));
    const long double fill = width / (width + half(along[2]));
    if (fill > bestFill) {
      bestFill = fill;
      best = view;
    }
  }
  return best;
}

}  // namespace

void framePoint(PreviewFrame& frame, Vector p, long double radius) {
  for (int view = 0; view < kPreviewViews; ++view) {
    const ViewAxes axes = viewAxes(view);
    const Vector axis[3] = {axes.right, axes.up, axes.forward};
    for (int k = 0; k < 3; ++k) {
      const long double at = dot(p, axis[k]);
      take(frame.along[view][k], at - radius);
      take(frame.along[view][k], at + radius);
    }
  }
  take(frame.height, p.y - radius);
  take(frame.height, p.y + radius);
}

void frameArc(PreviewFrame& frame, const KeptArcShape& arc, long double radius) {
  for (int view = 0; view < kPreviewViews; ++view) {
    const ViewAxes axes = viewAxes(view);
    const Vector axis[3] = {axes.right, axes.up, axes.forward};
    for (int k = 0; k < 3; ++k) {
      Span line;
      takeSpanAlong(arc, axis[k], line.low, line.high);
      widen(line, radius);
      take(frame.along[view][k], line.low);
      take(frame.along[view][k], line.high);
    }
  }
  Span line;
  takeSpanAlong(arc, {0, 1, 0}, line.low, line.high);
  widen(line, radius);
  take(frame.height, line.low);
  take(frame.height, line.high);
}

void writePreviewScene(TextSink& preview, const PreviewScene& scene) {
  const int view = bestView(scene.frame);
  const ViewAxes axes = viewAxes(view);
  const auto& along = scene.frame.along[view];
  const Vector centre =
      add(add(scale(axes.right, middle(along[0])), scale(axes.up, middle(along[1]))),
          scale(axes.forward, middle(along[2])));
  const long double reach =
      std::sqrt(half(along[0]) * half(along[0]) + half(along[1]) * half(along[1]) +
                half(along[2]) * half(along[2]));
  // Where the sphere about the extent fits: far enough for the lights.
  const long double away = kMargin * reach / std::sin(kHalfView);
  // The near face, half(along[2]) in front of the centre, must show its
  // half width within tan(kHalfView) / 1.1 of the distance to it, across
  // and up, that tangent being the picture's narrower way.
  const long double limit = std::tan(kHalfView) / kMargin;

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
  writeText(preview, " + (max(");
  writeReal(preview, half(along[0]) / limit);
  writeText(preview, "/max(1, image_width/image_height), ");
  writeReal(preview, half(along[1]) / limit);
  writeText(preview, "/max(1, image_height/image_width)) + ");
  writeReal(preview, half(along[2]));
  writeText(preview, ")*");
  writePoint(preview, normalize(kTowardsCameras[view]));
  endLine(preview);
  writeText(preview, "  look_at ");
  writePoint(preview, centre);
  endLine(preview);
  writeLine(preview, "  right x*image_width/image_height");
  writeText(preview, "  angle 2*degrees(atan(tan(radians(");
  writeReal(preview, kHalfViewDegrees);
  writeLine(preview, "))*max(1, image_width/image_height)))");
  writeLine(preview, "}");
  writeText(preview, "light_source { ");
  writePoint(preview, add(centre, scale(normalize(kTowardsKeyLight), 4 * away)));
  writeText(preview, " color rgb 1 area_light <");
  writeReal(preview, reach / 2);
  writeText(preview, ", 0, 0>, <0, 0, ");
  writeReal(preview, reach / 2);
  writeLine(preview, ">, 5, 5 adaptive 1 circular orient }");
  writeText(preview, "light_source { ");
  writePoint(preview, add(centre, scale(normalize(kTowardsFillLight), 4 * away)));
  writeLine(preview, " color rgb 0.35 shadowless }");
  writeLine(preview, "background { color rgb <0.78, 0.83, 0.9> }");
  writeLine(preview, "#ifndef (No_Floor)");
  writeText(preview, "plane { y, ");
  // Just below the lowest point, so that no surface of the tube lies in it.
  writeReal(preview, scene.frame.height.low - reach * 0.001L);
  writeLine(preview, " pigment { color rgb <0.93, 0.92, 0.88> } }");
  writeLine(preview, "#end");
  endLine(preview);
  writeText(preview, "object { ");
  writeText(preview, scene.patchName);
  writeLine(preview, " }");
  if (scene.points) writeLine(preview, "object { Points }");
}

}  // namespace arcweave
