// Whole runs short of what the system gives: descriptors, inodes and memory
// for the temporary file and the run, each a stop that leaves the old file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "program/hostile_child_process.h"

namespace arcweave {

namespace {

using namespace hostile;

const std::string kOldScene = "// an earlier scene\r\n";

std::string fourPoints() { return goldenFile("path_four_points", "given/path.txt"); }
std::string fourPointsScene() { return goldenFile("path_four_points", "expect/path.inc"); }

// Short of descriptors at any step, the run either replaces the scene file
// whole or leaves it as it was; somewhere on the way the temporary file is
// the one that cannot be made, and nothing is then written in place.
TEST(OutputFiles, NoTemporaryFileLeavesTheOldFileUntouched) {
  bool temporaryRefused = false;
  for (rlim_t limit = 3; limit <= 16; ++limit) {
    SCOPED_TRACE("RLIMIT_NOFILE " + std::to_string(limit));
    const fs::path folder = freshFolder();
    writeAll(folder / "path.txt", fourPoints());
    writeAll(folder / "out.inc", kOldScene);
    const Finished run =
        runProgram(folder, {"-f", "path.txt", "out.inc"}, "", {.openFiles = limit});
    const std::string errors = readAll(folder / "stderr");
    if (run.status == 127) {
      // Too few for the loader to start the program at all.
    } else if (run.status == 0) {
      EXPECT_EQ(readAll(folder / "out.inc"), fourPointsScene());
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(readAll(folder / "out.inc"), kOldScene) << errors;
    }
    temporaryRefused |=
        errors == "arcweave: cannot create out.inc: " + std::string(strerror(EMFILE)) + "\n";
    EXPECT_TRUE(temporariesIn(folder).empty());
    fs::remove_all(folder);
  }
  EXPECT_TRUE(temporaryRefused);
}

// A file system out of inodes takes no new file, yet an existing one could
// still be written: that is no reason to write it in place.
TEST(OutputFiles, AFolderWithoutRoomForATemporaryFileLeavesTheOldFileUntouched) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: a small file system of its own is mounted";
  const fs::path folder = freshFolder();
  writeAll(folder / "bad.txt", "1 0 0\r\n0 1 0\r\n-1 0 0\r\nnot a point\r\n");
  const fs::path full = folder / "full";
  fs::create_directory(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=1m,nr_inodes=3") != 0) {
    fs::remove_all(folder);
    GTEST_SKIP() << "cannot mount a tmpfs: " << strerror(errno);
  }
  {
    struct Unmount {
      const fs::path& at;
      ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{full};
    // The folder itself and these two use every inode.
    writeAll(full / "out.inc", kOldScene);
    writeAll(full / "filler", "");
    ASSERT_EQ(::open((full / "more").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
    const Finished run = runProgram(folder, {"-f", "bad.txt", "full/out.inc"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, "") << "stopped before the points";
    EXPECT_EQ(readAll(folder / "stderr"),
              "arcweave: cannot create full/out.inc: " + std::string(strerror(ENOSPC)) + "\n");
    EXPECT_EQ(readAll(full / "out.inc"), kOldScene);
  }
  fs::remove_all(folder);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// -p keeps every point, so a long input runs out of memory under a limit:
// a report and status 1, the temporary file removed on the way out.
TEST(OutputFiles, RunningOutOfMemoryIsAStopThatRemovesTheTemporaryFile) {
  if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer needs more address space than the limit";
  ::signal(SIGPIPE, SIG_IGN);
  const fs::path folder = freshFolder();
  constexpr rlim_t kLimit = 96u << 20;
  Child child = startProgram(folder, {"-p", "-", "out.inc"},
                             {.consoleDiscarded = true, .addressSpace = kLimit});
  // Repeated points draw nothing, so the scene file stays small while the
  // list of points grows past the limit.
  std::string lines;
  for (int i = 0; i < 10000; ++i) lines += "0 0 0\n";
  std::size_t written = 0;
  while (::write(child.keys, lines.data(), lines.size()) > 0 && written < (1u << 31))
    written += lines.size();
  const Ended ended = awaitEnd(child);
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(readAll(folder / "stderr"), "arcweave: out of memory\n");
  EXPECT_TRUE(temporariesIn(folder).empty());
  EXPECT_FALSE(fs::exists(folder / "out.inc"));
  fs::remove_all(folder);
}

}  // namespace

}  // namespace arcweave
