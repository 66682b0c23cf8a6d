// The preview scene. The camera looks from the view the tube fills best at
// the centre of the tube's extent along the view's own axes, from as near as
// it can while the near face of that extent stays inside the picture but for
// a margin of about 10 %, for whatever picture size POV-Ray is given. The
// lights stand where the view puts them: a key light high to the left in
// front casts soft shadows on a floor just below the tube, a fill light low
// to the right lightens the rest; the floor's faint squares show the tube's
// size and its depth. Every number is written as the double
// POV-Ray reads, and checked as one before a byte is written.
#include "scene/preview_scene.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "scene/degrees.h"

namespace arcweave {

namespace {

constexpr long double kHalfView = kHalfViewDegrees * kPi / 180;
// The key light 45 degrees to the left of the camera and 50 above the
// floor; the fill light 50 degrees to the right and 15 above.
constexpr long double kKeyAside = -45, kKeyHeight = 50;
constexpr long double kFillAside = 50, kFillHeight = 15;
// The camera must stand this far from what it looks at, for its magnitude,
// for POV-Ray's doubles to aim it true to a thousandth of the picture; and
// the camera and the lights no nearer or farther than POV-Ray can square
// the distance of in a double.
constexpr double kLeastRelativeDistance = 0x1p-40;
constexpr double kLeastDistance = 0x1p-500;
constexpr long double kMostDistance = 0x1p500L;

// The unit way, from what the camera looks at, `aside` degrees to its right
// of the camera and `height` degrees above the floor.
Vector lightWay(const ViewAxes& axes, Vector up, long double aside, long double height) {
  const Vector level =
      normalize(subtract(axes.towardsCamera, scale(up, dot(axes.towardsCamera, up))));
  const long double a = aside * kPi / 180, h = height * kPi / 180;
  const Vector round = add(scale(level, std::cos(a)), scale(axes.right, std::sin(a)));
  return add(scale(round, std::cos(h)), scale(up, std::sin(h)));
}

// The width of the floor's squares: the largest 1, 2 or 5 times a power of
// ten that is at most a third of the extent's reach, so that a few squares
// lie under the tube whatever its size.
long double tileFor(long double reach) {
  const long double most = reach / 3;
  const long double power = std::pow(10.0L, std::floor(std::log10(most)));
  const long double share = most / power;
  return power * (share >= 5 ? 5 : share >= 2 ? 2 : 1);
}

// The double POV-Ray reads for `value`, where it is a finite one.
bool asDouble(long double value, double& out) {
  if (!(std::fabs(value) <= static_cast<long double>(DBL_MAX))) return false;
  out = static_cast<double>(value);
  return std::isfinite(out);
}

bool asDoubles(Vector v, double (&out)[3]) {
  return asDouble(v.x, out[0]) && asDouble(v.y, out[1]) && asDouble(v.z, out[2]);
}

double largest(const double (&v)[3]) {
  return std::fmax(std::fabs(v[0]), std::fmax(std::fabs(v[1]), std::fabs(v[2])));
}

// Where POV-Ray puts the camera, in its doubles, at `back` along the way to it.
bool cameraAt(const PreviewLayout& layout, double back, double (&at)[3]) {
  for (int k = 0; k < 3; ++k) at[k] = layout.centre[k] + back * layout.towards[k];
  return std::isfinite(at[0]) && std::isfinite(at[1]) && std::isfinite(at[2]);
}

// The shortest text that reads back as the same double.
void writeReal(TextSink& text, double value) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  writeText(text, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

void writePoint(TextSink& text, const double (&p)[3]) {
  writeText(text, "<");
  writeReal(text, p[0]);
  writeText(text, ", ");
  writeReal(text, p[1]);
  writeText(text, ", ");
  writeReal(text, p[2]);
  writeText(text, ">");
}

void writeUpAxis(TextSink& text, int upAxis) {
  static constexpr std::string_view kAxes[3] = {"<1, 0, 0>", "<0, 1, 0>", "<0, 0, 1>"};
  writeText(text, kAxes[upAxis]);
}

bool isPlainInWords(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("+-_./,:=@%").find(c) != std::string_view::npos;
}

// One word of a shell command: as it is where it holds nothing the shell
// reads, else in single quotes, or in $'...' where a control byte would
// otherwise end the comment line or be lost.
void writeShellWord(TextSink& text, std::string_view word) {
  bool plain = !word.empty(), control = false;
  for (const char c : word) {
    plain = plain && isPlainInWords(c);
    control = control || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  }
  if (plain) return writeText(text, word);
  writeText(text, control ? "$'" : "'");
  for (const char c : word) {
    const auto byte = static_cast<unsigned char>(c);
    if (control && (byte < 0x20 || byte == 0x7F)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      writeText(text, escaped);
    } else if (c == '\'') {
      writeText(text, control ? "\\'" : "'\\''");
    } else if (control && c == '\\') {
      writeText(text, "\\\\");
    } else {
      writeChar(text, c);
    }
  }
  writeText(text, "'");
}

}  // namespace

std::string includeProblem(std::string_view include) {
  for (const char c : include) {
    const auto byte = static_cast<unsigned char>(c);
    char shown[8];
    std::snprintf(shown, sizeof shown, "\\x%02x", byte);
    if (c == '"') return "its path holds a double quote";
    if (byte < 0x20 || byte == 0x7F) return std::string("its path holds the control byte ") + shown;
    if (byte >= 0x80) return std::string("its path holds the byte ") + shown + ", beyond ASCII";
  }
  return "";
}

std::string layOutPreview(const PreviewFrame& frame, PreviewLayout& layout) {
  const int view = bestView(frame);
  const ViewAxes axes = previewView(frame.upAxis, view);
  const std::array<Span, 3> spans = viewSpans(frame, view);
  const Vector up = upDirection(frame.upAxis);
  const Vector centre =
      add(add(scale(axes.right, middle(spans[0])), scale(axes.up, middle(spans[1]))),
          scale(axes.towardsCamera, middle(spans[2])));
  const long double reach =
      std::sqrt(half(spans[0]) * half(spans[0]) + half(spans[1]) * half(spans[1]) +
                half(spans[2]) * half(spans[2]));
  // Where the sphere about the extent fits: far enough for the lights.
  const long double away = kMargin * reach / std::sin(kHalfView);
  // The near face, half(spans[2]) in front of the centre, must show its
  // half width within tan(kHalfView) / 1.1 of the distance to it, across
  // and up, that tangent being the picture's narrower way.
  const long double limit = std::tan(kHalfView) / kMargin;
  const Vector key = add(centre, scale(lightWay(axes, up, kKeyAside, kKeyHeight), 4 * away));
  const Vector fill = add(centre, scale(lightWay(axes, up, kFillAside, kFillHeight), 4 * away));

  layout.upAxis = frame.upAxis;
  const std::string beyond = "its camera, lights or floor would lie beyond POV-Ray's numbers";
  if (!(4 * away <= kMostDistance) || !asDoubles(centre, layout.centre) ||
      !asDoubles(axes.towardsCamera, layout.towards) ||
      !asDouble(half(spans[0]) / limit, layout.across) ||
      !asDouble(half(spans[1]) / limit, layout.up) || !asDouble(half(spans[2]), layout.depth) ||
      !asDoubles(key, layout.keyLight) || !asDoubles(fill, layout.fillLight) ||
      !asDouble(reach / 2, layout.lightSize) ||
      // Just below the lowest point, so that no surface of the tube lies in the floor.
      !asDouble(heightSpan(frame).low - reach * 0.001L, layout.floor) ||
      !asDouble(tileFor(reach), layout.tile) || !(layout.tile > 0) ||
      !asDouble(layout.floor + layout.tile / 2.0L, layout.tileShift))
    return beyond;
  // POV-Ray sets the camera back by between the smaller and the larger size
  // (as the picture is wide or tall) plus the depth.
  double nearest[3], farthest[3];
  if (!cameraAt(layout, std::fmax(layout.across, layout.up) + layout.depth, farthest))
    return beyond;
  cameraAt(layout, std::fmin(layout.across, layout.up) + layout.depth, nearest);
  double apart = 0;
  for (int k = 0; k < 3; ++k) apart = std::fmax(apart, std::fabs(nearest[k] - layout.centre[k]));
  if (!(apart >= kLeastDistance && apart >= kLeastRelativeDistance * largest(layout.centre)))
    return "the tube is too small for its distance from the origin to be framed in POV-Ray's "
           "numbers";
  return "";
}

void writePreviewScene(TextSink& preview, const PreviewScene& scene, const PreviewLayout& layout) {
  writeText(preview, "// povray ");
  writeShellWord(preview, "+I" + std::string(scene.name));
  writeLine(preview, " +W800 +H600 +A0.3");
  writeLine(preview, "// A scene that shows the tube of the file it includes, framed for any");
  writeLine(preview, "// picture size. Declare=No_Floor=1 on POV-Ray's command line leaves the");
  writeLine(preview, "// floor out.");
  writeLine(preview, "#version 3.7;");
  writeLine(preview, "global_settings { assumed_gamma 1 }");
  writeLine(preview, "#include \"colors.inc\"");
  writeLine(preview, "// The look of this picture: the file's textures take this finish and");
  writeLine(preview, "// these colours here, and keep their own in any other scene.");
  writeLine(preview, "#default { finish { ambient 0.1 diffuse 0.7 specular 0.8 roughness 0.05 } }");
  writeLine(preview, "#declare Green = rgb <0.04, 0.36, 0.1>;");
  writeLine(preview, "#declare White = rgb <0.85, 0.85, 0.82>;");
  writeLine(preview, "#declare Red = rgb <0.75, 0.06, 0.04>;");
  writeLine(preview, "#declare Blue = rgb <0.05, 0.15, 0.8>;");
  // The name as it stands: POV-Ray 3.7 reads no escapes in an include's name.
  writeText(preview, "#include \"");
  writeText(preview, scene.include);
  writeLine(preview, "\"");
  endLine(preview);
  writeLine(preview, "camera {");
  writeLine(preview, "  perspective");
  writeText(preview, "  location ");
  writePoint(preview, layout.centre);
  writeText(preview, " + (max(");
  writeReal(preview, layout.across);
  writeText(preview, "/max(1, image_width/image_height), ");
  writeReal(preview, layout.up);
  writeText(preview, "/max(1, image_height/image_width)) + ");
  writeReal(preview, layout.depth);
  writeText(preview, ")*");
  writePoint(preview, layout.towards);
  endLine(preview);
  writeText(preview, "  sky ");
  writeUpAxis(preview, layout.upAxis);
  endLine(preview);
  writeLine(preview, "  right x*image_width/image_height");
  writeText(preview, "  angle 2*degrees(atan(tan(radians(");
  writeReal(preview, static_cast<double>(kHalfViewDegrees));
  writeLine(preview, "))*max(1, image_width/image_height)))");
  writeText(preview, "  look_at ");
  writePoint(preview, layout.centre);
  endLine(preview);
  writeLine(preview, "}");
  writeText(preview, "light_source { ");
  writePoint(preview, layout.keyLight);
  writeText(preview, " color rgb 1 area_light <");
  writeReal(preview, layout.lightSize);
  writeText(preview, ", 0, 0>, <0, 0, ");
  writeReal(preview, layout.lightSize);
  writeLine(preview, ">, 5, 5 adaptive 1 circular orient }");
  writeText(preview, "light_source { ");
  writePoint(preview, layout.fillLight);
  writeLine(preview, " color rgb 0.35 shadowless }");
  writeLine(preview, "background { color rgb <0.78, 0.83, 0.9> }");
  writeLine(preview, "#ifndef (No_Floor)");
  writeText(preview, "plane { ");
  writeUpAxis(preview, layout.upAxis);
  writeText(preview, ", ");
  writeReal(preview, layout.floor);
  endLine(preview);
  writeText(preview,
            "  pigment { checker color rgb <0.93, 0.92, 0.88>, color rgb <0.85, 0.84, 0.8> scale ");
  writeReal(preview, layout.tile);
  writeText(preview, " translate ");
  double shift[3] = {0, 0, 0};
  shift[layout.upAxis] = layout.tileShift;
  writePoint(preview, shift);
  writeLine(preview, " }");
  writeLine(preview, "  finish { specular 0 } }");
  writeLine(preview, "#end");
  endLine(preview);
  writeText(preview, "object { ");
  writeText(preview, scene.patchName);
  writeLine(preview, " }");
  if (scene.points) writeLine(preview, "object { Points }");
}

}  // namespace arcweave
