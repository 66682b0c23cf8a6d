// The scene reader on the render-ready forms the path checks do not meet yet,
// and its refusal of members it does not know.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "path/scene_reader.h"

namespace arcweave {

namespace {

// A quarter of the unit circle in the x-y plane from (1,0,0) to (0,1,0),
// then a straight piece, then three quarters from (1,0,0) round to (0,-1,0):
// arcs without their torus-frame box, a world box in the clip of a minor and
// of a major arc, the Sturm torus (on a radius that would not need it), a
// cylinder without a texture, and a texture given once to the whole union.
const char* const kScene =
    "#declare Minor_Radius=0.05;\r\n"
    "#declare Tube_Texture=texture{pigment{Green}}\r\n"
    "\r\n"
    "#declare Tube =\r\n"
    "  union{\r\n"
    "    object{\r\n"
    "      torus{     1.000000, Minor_Radius}\r\n"
    "      rotate x*90\r\n"
    "      translate<     0.000000,    0.000000,    0.000000>\r\n"
    "      rotate y*(   -0.000000)\r\n"
    "      rotate x*(    0.000000)\r\n"
    "      clipped_by{\r\n"
    "        intersection{\r\n"
    "          box{<    0.000000,    0.000000,    0.000000>-Minor_Radius*1.001, "
    "<    1.000000,    1.000000,    0.000000>+Minor_Radius*1.001}\r\n"
    "          plane{ <    0.000000,   -1.000000,    0.000000> 0\r\n"
    "            translate <    1.000000,    0.000000,    0.000000>}\r\n"
    "          plane{ <   -1.000000,    0.000000,    0.000000> 0\r\n"
    "            translate <    0.000000,    1.000000,    0.000000>}\r\n"
    "        }\r\n"
    "      }\r\n"
    "    }\r\n"
    "    object{\r\n"
    "      cylinder{\r\n"
    "        <    0.000000,    1.000000,    0.000000>\r\n"
    "        <    0.000000,    1.000000,    0.000000> +\r\n"
    "          (<   -1.000000,    0.000000,    0.000000> * Tangent_Length)\r\n"
    "        Tangent_Radius\r\n"
    "        texture{Tangent_Texture_Out}\r\n"
    "      }\r\n"
    "    }\r\n"
    "    cylinder{\r\n"
    "      <    0.000000,    1.000000,    0.000000>,\r\n"
    "      <   -2.000000,    1.000000,    0.000000>,\r\n"
    "      Minor_Radius open\r\n"
    "    }\r\n"
    "    object{\r\n"
    "      torus{     1.000000, Minor_Radius sturm}\r\n"
    "      rotate x*90\r\n"
    "      translate<     0.000000,    0.000000,    0.000000>\r\n"
    "      rotate y*(   -0.000000)\r\n"
    "      rotate x*(    0.000000)\r\n"
    "      clipped_by{\r\n"
    "        intersection{\r\n"
    "          box{<   -1.000000,   -1.000000,    0.000000>-Minor_Radius*1.001, "
    "<    1.000000,    1.000000,    0.000000>+Minor_Radius*1.001}\r\n"
    "          union{\r\n"
    "            plane{ <    0.000000,   -1.000000,    0.000000> 0\r\n"
    "              translate <    1.000000,    0.000000,    0.000000>}\r\n"
    "            plane{ <    1.000000,    0.000000,    0.000000> 0\r\n"
    "              translate <    0.000000,   -1.000000,    0.000000>}\r\n"
    "          }\r\n"
    "        }\r\n"
    "      }\r\n"
    "    }\r\n"
    "    texture{Tube_Texture}\r\n"
    "  }\r\n"
    "\r\n"
    "#declare Points =\r\n"
    "  union{\r\n"
    "   sphere{ <    0.000000,     0.000000,     0.000000> Point_Radius\r\n"
    "     texture{Point_Texture}\r\n"
    "   }\r\n"
    "  }\r\n";

}  // namespace

TEST(SceneReader, ReadsTheRenderReadyForms) {
  const SceneTube tube = readSceneTube(kScene);
  EXPECT_EQ(tube.patchName, "Tube");
  EXPECT_EQ(tube.minorRadius, 0.05L);
  EXPECT_TRUE(tube.unionTexture);
  ASSERT_EQ(tube.pieces.size(), 3u);

  const TubePiece& quarter = tube.pieces[0];
  ASSERT_FALSE(quarter.straight);
  EXPECT_FALSE(quarter.arc.sturm);
  EXPECT_FALSE(quarter.arc.torusFrameBox);
  EXPECT_TRUE(quarter.arc.planesIntersect);
  ASSERT_TRUE(quarter.arc.hasWorldBox);
  EXPECT_EQ(quarter.arc.boxHigh.y, 1);
  EXPECT_EQ(quarter.arc.startNormal.y, -1);
  EXPECT_EQ(quarter.arc.endPoint.y, 1);
  ASSERT_EQ(quarter.tangents.size(), 1u);
  EXPECT_TRUE(quarter.tangents[0].outgoing);
  EXPECT_EQ(quarter.tangents[0].direction.x, -1);
  // Placed as POV-Ray places it: the circle through both end points, in the x-y plane.
  const Vec3 end{0, 1, 0};
  EXPECT_LT(length(circlePoint(quarter.arc, circleAngle(quarter.arc, end)) - end), 1e-15L);
  EXPECT_LT(length(circleCentre(quarter.arc)), 1e-15L);
  EXPECT_TRUE(keptByClip(quarter.arc, tube.minorRadius, {0.6L, 0.8L, 0}));
  EXPECT_FALSE(keptByClip(quarter.arc, tube.minorRadius, {-0.6L, 0.8L, 0}));

  const TubePiece& line = tube.pieces[1];
  ASSERT_TRUE(line.straight);
  EXPECT_EQ(line.line.from.y, 1);
  EXPECT_EQ(line.line.to.x, -2);

  const TubePiece& major = tube.pieces[2];
  ASSERT_FALSE(major.straight);
  EXPECT_TRUE(major.arc.sturm);
  EXPECT_EQ(major.arc.majorRadius, 1);
  EXPECT_FALSE(major.arc.planesIntersect);
  ASSERT_TRUE(major.arc.hasWorldBox);
  EXPECT_EQ(major.arc.boxLow.x, -1);
  EXPECT_EQ(major.arc.endNormal.x, 1);
  // The planes keep all but the quarter x > 0, y < 0; the box, widened by
  // 1.001 minor radii, keeps only what lies near the unit square.
  EXPECT_TRUE(keptByClip(major.arc, tube.minorRadius, {-0.6L, -0.8L, 0}));
  EXPECT_FALSE(keptByClip(major.arc, tube.minorRadius, {0.6L, -0.8L, 0}));
  EXPECT_TRUE(keptByClip(major.arc, tube.minorRadius, {0, 1.05L, 0}));
  EXPECT_FALSE(keptByClip(major.arc, tube.minorRadius, {0, 1.06L, 0}));
}

TEST(SceneReader, RefusesWhatItDoesNotKnow) {
  const std::string scene = kScene;
  const std::string straight = "    cylinder{\r\n";
  for (const char* member : {"    sphere{ <0,0,0> 1 }\r\n",
                             "    object{\r\n      box{ <0,0,0>, <1,1,1> }\r\n    }\r\n"}) {
    std::string changed = scene;
    changed.insert(changed.find(straight), member);
    EXPECT_THROW(readSceneTube(changed), std::runtime_error) << member;
  }
  // A placement after the clip would move the clip too.
  std::string moved = scene;
  moved.insert(moved.find("    }\r\n    object{\r\n      cylinder{"),
               "      rotate z*(  10.000000)\r\n");
  EXPECT_THROW(readSceneTube(moved), std::runtime_error);
}

}  // namespace arcweave
