// Whole runs whose mesh file (-m) cannot be written: on a full device, on a
// full file system, in a folder that takes no new file. Each stops with its
// report and status 1, leaves no temporary file, and leaves the old scene
// file and the old mesh as they were.
#include <gtest/gtest.h>

#include <string.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "program/hostile_child_process.h"

namespace arcweave {

namespace {

using namespace hostile;

const std::string kOldScene = "// an earlier scene\r\n";
const std::string kOldMesh = "an earlier mesh";

std::string coil() { return readAll(fs::path(ARCWEAVE_SOURCE_DIR) / "examples/coil.txt"); }

struct MeshStop {
  std::string name;
  std::string mesh;           // the -m name, from the run's folder
  std::string report;         // standard error, after "arcweave: "
  bool consoleEmpty = false;  // stopped before the first point
};

void PrintTo(const MeshStop& c, std::ostream* os) { *os << c.name << ", -m " << c.mesh; }

// Prepares the case's folder; false, with the reason, where this system
// cannot (not root, no tmpfs).
bool prepare(const MeshStop& c, const fs::path& folder, std::string& why) {
  if (c.name == "full device") {
    fs::create_symlink("/dev/full", folder / c.mesh);
    return true;
  }
  if (c.name == "full file system") {
    if (::geteuid() != 0) return why = "needs root: a small file system is mounted", false;
    fs::create_directory(folder / "full");
    if (::mount("tmpfs", (folder / "full").c_str(), "tmpfs", 0, "size=64k") != 0)
      return why = std::string("cannot mount a tmpfs: ") + strerror(errno), false;
    writeAll(folder / c.mesh, kOldMesh);
    return true;
  }
  // A folder that takes no new file, for a user other than its owner.
  fs::create_directory(folder / "closed");
  fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
  if (!handToUnprivilegedUser(folder)) return why = "cannot hand the folder over", false;
  return true;
}

class MeshFileStops : public ::testing::TestWithParam<MeshStop> {};

TEST_P(MeshFileStops, WithItsReportAndTheOldFilesLeft) {
  const MeshStop& c = GetParam();
  const fs::path folder = freshFolder();
  writeAll(folder / "path.txt", coil());
  writeAll(folder / "out.inc", kOldScene);
  std::string why;
  if (!prepare(c, folder, why)) {
    fs::remove_all(folder);
    GTEST_SKIP() << why;
  }
  const Finished run = runProgram(folder, {"-f", "-t", "-m", c.mesh, "path.txt", "out.inc"}, "",
                                  {.unprivileged = c.name == "closed folder"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(readAll(folder / "stderr"), "arcweave: " + c.report + "\n");
  if (c.consoleEmpty) {
    EXPECT_EQ(run.console, "");
  }
  EXPECT_EQ(run.console.find("written successfully"), std::string::npos);
  EXPECT_EQ(readAll(folder / "out.inc"), kOldScene);
  const fs::path meshFolder = (folder / c.mesh).parent_path();
  EXPECT_TRUE(temporariesIn(folder).empty());
  EXPECT_TRUE(temporariesIn(meshFolder).empty());
  if (c.name == "full file system") {
    EXPECT_EQ(readAll(folder / c.mesh), kOldMesh);
    ::umount2((folder / "full").c_str(), MNT_DETACH);
  }
  if (c.name == "closed folder") {
    EXPECT_FALSE(fs::exists(folder / c.mesh));
  }
  fs::remove_all(folder);
}

const std::string kNoSpace = strerror(ENOSPC);

INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshFileStops,
    ::testing::Values(
        MeshStop{"full device", "tube.stl", "cannot write tube.stl: " + kNoSpace},
        MeshStop{"full file system", "full/tube.glb", "cannot write full/tube.glb: " + kNoSpace},
        MeshStop{"closed folder", "closed/tube.obj",
                 "cannot create closed/tube.obj: " + std::string(strerror(EACCES)), true}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace

}  // namespace arcweave
