// What the scene writers produce must be a file POV-Ray reads without a
// complaint: a small include file is rendered under #version 3.7.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/scene_layout.h"
#include "scene/tangent_cylinders.h"
#include "scene/torus_arc.h"

namespace arcweave {

namespace {

bool povrayInstalled() { return std::system("command -v povray >/dev/null 2>&1") == 0; }

// Two arcs that join: a quarter turn about the origin from (1, 0, 0) to
// (0, 1, 0), then three quarters of a turn about (0, 2, 0) to (1, 2, 0).
std::string includeFile() {
  const SceneDeclarations declarations{"Torus_Patch", "0.05", true, true};
  TextSink scene = memorySink("arcs.inc");
  writeSceneHeader(scene, declarations);

  ArcSegment quarter;
  quarter.majorRadius = 1;
  quarter.startTangent = {0, -1, 0};
  quarter.endTangent = {-1, 0, 0};
  quarter.minorArc = true;
  writeTorusArc(scene, {1, 0, 0}, {0, 1, 0}, quarter, TorusArcForm{declarations.patchName});
  writeTangentCylinders(scene, {1, 0, 0}, quarter.startTangent, {0, 1, 0}, quarter.endTangent);

  ArcSegment threeQuarters;
  threeQuarters.majorRadius = 1;
  threeQuarters.centre = {0, 2, 0};
  threeQuarters.startTangent = {1, 0, 0};
  threeQuarters.endTangent = {0, -1, 0};
  threeQuarters.minorArc = false;
  writeTorusArc(scene, {0, 1, 0}, {1, 2, 0}, threeQuarters, TorusArcForm{declarations.patchName});
  writeTangentCylinders(scene, {0, 1, 0}, threeQuarters.startTangent, {1, 2, 0},
                        threeQuarters.endTangent);

  writePatchClosing(scene);
  writePointsBlock(scene, {{1, 0, 0}, {0, 1, 0}, {1, 2, 0}});
  return std::string(sinkText(scene));
}

// The including scene supplies the colours, as a user's scene would.
constexpr const char* kScene =
    "#version 3.7;\n"
    "global_settings { assumed_gamma 1.0 }\n"
    "#declare Green = rgb <0, 1, 0>;\n"
    "#declare White = rgb <1, 1, 1>;\n"
    "#declare Red = rgb <1, 0, 0>;\n"
    "#declare Blue = rgb <0, 0, 1>;\n"
    "#include \"arcs.inc\"\n"
    "camera { location <0.3, 1.5, -6> look_at <0.3, 1.5, 0> }\n"
    "light_source { <5, 5, -10> rgb 1 }\n"
    "background { rgb 0.3 }\n"
    "object { Torus_Patch }\n"
    "object { Points }\n";

// The only complaint expected: one for every bounded_by on a torus.
std::vector<std::string> complaints(const std::string& log) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const bool complaint =
        line.find("Error") != std::string::npos || line.find("Warning:") != std::string::npos;
    if (complaint && line.find("Unnecessary bounding object removed.") == std::string::npos)
      found.push_back(line);
  }
  return found;
}

TEST(PovrayParse, WrittenSceneRendersWithoutComplaint) {
  if (!povrayInstalled()) GTEST_SKIP() << "povray is not installed; the scene was not parsed";

  char folderTemplate[] = "/tmp/arcweave-povray-XXXXXX";
  const char* folder = ::mkdtemp(folderTemplate);
  ASSERT_NE(folder, nullptr);
  const std::string dir = folder;
  std::ofstream(dir + "/arcs.inc", std::ios::binary) << includeFile();
  std::ofstream(dir + "/scene.pov", std::ios::binary) << kScene;

  const std::string command = "cd '" + dir + "' && HOME='" + dir +
                              "' povray +Iscene.pov +Oout.png +W64 +H48 -D +A0.1 >log.txt 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream log;
  log << std::ifstream(dir + "/log.txt").rdbuf();

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
  const std::vector<std::string> found = complaints(log.str());
  EXPECT_TRUE(found.empty()) << "first complaint: " << (found.empty() ? "" : found.front()) << "\n"
                             << log.str();
  std::ifstream image(dir + "/out.png", std::ios::binary | std::ios::ate);
  EXPECT_GT(static_cast<long>(image.tellg()), 0) << "no image was written";
  // Kept only when something went wrong, to look at.
  if (!::testing::Test::HasFailure()) std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace

}  // namespace arcweave
