// The preview's views, the choice among them, the checks of its numbers and
// of the name it includes, and the command its first line gives.
#include "scene/preview_scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/degrees.h"

namespace arcweave {

namespace {

constexpr long double kClose = 1e-15L;

long double length(Vector v) { return std::sqrt(dot(v, v)); }

// The camera axes POV-Ray sets for a sky along the up axis, looking along
// -towardsCamera: right is the sky crossed with the way it looks, up is the
// way it looks crossed with right.
TEST(PreviewViews, EachViewIsACameraOfPovRayLookingFromTheSide) {
  for (int upAxis = 0; upAxis < 3; ++upAxis) {
    const Vector sky = upDirection(upAxis);
    for (int view = 0; view < kPreviewViews; ++view) {
      SCOPED_TRACE("up axis " + std::to_string(upAxis) + ", view " + std::to_string(view));
      const ViewAxes axes = previewView(upAxis, view);
      const Vector looking = scale(axes.towardsCamera, -1);
      const Vector right = normalize(cross(sky, looking));
      EXPECT_NEAR(distance(axes.right, right), 0, kClose);
      EXPECT_NEAR(distance(axes.up, normalize(cross(looking, right))), 0, kClose);
      EXPECT_NEAR(length(axes.towardsCamera), 1, kClose);
      // 35 degrees above the floor for the first eight views, 20 for the rest.
      const long double height = std::asin(dot(axes.towardsCamera, sky)) * 180 / kPi;
      EXPECT_NEAR(height, view < kViewDirections ? 35 : 20, 1e-12L);
      // Never along a coordinate axis seen from above: 22.5 degrees off each.
      const Vector level =
          normalize(subtract(axes.towardsCamera, scale(sky, dot(axes.towardsCamera, sky))));
      for (const Vector axis : {Vector{1, 0, 0}, Vector{0, 1, 0}, Vector{0, 0, 1}})
        EXPECT_LE(std::fabs(dot(level, axis)), std::cos(22.5L * kPi / 180) + kClose);
    }
  }
}

// A long straight tube across the floor is seen from its side, not end on,
// whichever way it runs and whichever axis is up.
TEST(PreviewViews, ALongTubeIsSeenBroadside) {
  for (int upAxis = 0; upAxis < 3; ++upAxis) {
    for (int along = 0; along < 3; ++along) {
      if (along == upAxis) continue;
      SCOPED_TRACE("up axis " + std::to_string(upAxis) + ", tube along " + std::to_string(along));
      PreviewFrame frame;
      frame.upAxis = upAxis;
      Vector end;
      (along == 0 ? end.x : along == 1 ? end.y : end.z) = 10;
      framePoint(frame, {0, 0, 0}, 0.05L);
      framePoint(frame, end, 0.05L);
      const ViewAxes axes = previewView(upAxis, bestView(frame));
      EXPECT_NEAR(std::fabs(dot(axes.right, normalize(end))), std::cos(22.5L * kPi / 180), kClose);
    }
  }
}

PreviewFrame frameOf(Vector a, Vector b, long double radius) {
  PreviewFrame frame;
  framePoint(frame, a, radius);
  framePoint(frame, b, radius);
  return frame;
}

TEST(PreviewLayout, ATubeItCannotFrameInDoublesIsRefused) {
  const std::string tooSmall =
      "the tube is too small for its distance from the origin to be framed in POV-Ray's numbers";
  const std::string beyond = "its camera, lights or floor would lie beyond POV-Ray's numbers";
  struct Case {
    Vector a, b;
    long double radius;
    std::string problem;
  };
  // clang-format off
  const Case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, 0.05L, ""},
      {{1e6L, 1e6L, 0}, {1e6L + 1, 1e6L, 0}, 0.05L, ""},
      {{1e100L, 0, 0}, {2e100L, 0, 0}, 1e99L, ""},
      // A camera a few units from what it looks at, 7e179 from the origin.
      {{0, 7e179L, 0}, {2, 7e179L, 0}, 0.05L, tooSmall},
      {{0, 0, 0}, {1e-300L, 0, 0}, 1e-300L, tooSmall},
      // POV-Ray squares the distances of its camera and lights.
      {{0, 0, 0}, {1e150L, 0, 0}, 1e149L, beyond},
      {{0, 0, 0}, {1e4000L, 0, 0}, 1e3999L, beyond},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from (" << c.a.x << ", " << c.a.y << ", " << c.a.z << ") to (" << c.b.x << ", "
                 << c.b.y << ", " << c.b.z << ") radius " << c.radius);
    PreviewLayout layout;
    EXPECT_EQ(layOutPreview(frameOf(c.a, c.b, c.radius), layout), c.problem);
  }
}

TEST(PreviewInclude, NamesPovRayCannotOpenAreRefused) {
  // clang-format off
  const std::pair<std::string, std::string> cases[] = {
      {"/home/me/scene.inc", ""},
      // POV-Ray 3.7 reads an include's name as it stands: a backslash is one.
      {"/home/me/back\\slash.inc", ""},
      {"/home/me/a b$#;'{}%~*?.inc", ""},
      {"/home/me/quote\"d.inc", "its path holds a double quote"},
      {"/home/me/esc\x1b.inc", "its path holds the control byte \\x1b"},
      {"/home/me/tab\t.inc", "its path holds the control byte \\x09"},
      {"/home/me/line\nend.inc", "its path holds the control byte \\x0a"},
      {"/home/me/del\x7f.inc", "its path holds the control byte \\x7f"},
      {"/home/me/caf\xc3\xa9.inc", "its path holds the byte \\xc3, beyond ASCII"},
      {"/home/me/\xff.inc", "its path holds the byte \\xff, beyond ASCII"},
  };
  // clang-format on
  for (const auto& [name, problem] : cases) {
    SCOPED_TRACE(::testing::PrintToString(name));
    EXPECT_EQ(includeProblem(name), problem);
  }
}

// The first line is a shell command that renders the preview as it is named.
TEST(PreviewScene, TheFirstLineGivesTheCommandThatRendersIt) {
  PreviewLayout layout;
  ASSERT_EQ(layOutPreview(frameOf({0, 0, 0}, {1, 0, 0}, 0.05L), layout), "");
  // clang-format off
  const std::pair<std::string, std::string> cases[] = {
      {"preview.pov", "// povray +Ipreview.pov +W800 +H600 +A0.3"},
      {"out/p-1_x.pov", "// povray +Iout/p-1_x.pov +W800 +H600 +A0.3"},
      {"my preview.pov", "// povray '+Imy preview.pov' +W800 +H600 +A0.3"},
      {"it's.pov", "// povray '+Iit'\\''s.pov' +W800 +H600 +A0.3"},
      {"a\nb\\'.pov", "// povray $'+Ia\\x0ab\\\\\\'.pov' +W800 +H600 +A0.3"},
  };
  // clang-format on
  for (const auto& [name, line] : cases) {
    SCOPED_TRACE(::testing::PrintToString(name));
    TextSink text = memorySink("preview");
    writePreviewScene(text, {name, "/home/me/scene.inc", "Torus_Patch", false}, layout);
    const std::string written(sinkText(text));
    EXPECT_EQ(written.substr(0, written.find("\r\n")), line);
  }
}

}  // namespace

}  // namespace arcweave
