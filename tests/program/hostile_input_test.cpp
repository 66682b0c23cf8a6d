// Hostile input too big to keep in the repository, made at test time: lines
// of 10 MB and a million blank lines, each of which must leave the path as
// the same points without them give it; and an input file that is deleted
// while the overwrite question waits.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "program/hostile_child_process.h"

namespace {

using namespace hostile;

const std::string kClosing = "\r\nPatch file written successfully.\r\nThanks for using ARCWEAVE!\r\n";

// The three-point golden run's console as a bad line after its first arc
// leaves it: the farewell gone. The scene file is not made at all.
std::string threePointConsoleCutAtBadLine() {
  std::string console = goldenFile("path_three_points", "console");
  console.resize(console.size() - kClosing.size());
  return console + "ERROR: unable to parse input line.\r\n";
}

struct HostileFile {
  const char* name;
  std::string (*makeInput)();  // made only when the test runs: some are big
  const char* goldenCase;      // the run it must reproduce; none: cut at a bad line
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

class HostileFileRun : public ::testing::TestWithParam<HostileFile> {};

TEST_P(HostileFileRun, GivesThePathOfItsPointsAlone) {
  const fs::path folder = freshFolder();
  writeAll(folder / "path.txt", GetParam().makeInput());
  const Finished run = runProgram(folder, {"path.txt", "path.inc"});
  if (GetParam().goldenCase) {
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.console, goldenFile(GetParam().goldenCase, "console"));
    EXPECT_EQ(readAll(folder / "path.inc"), goldenFile(GetParam().goldenCase, "expect/path.inc"));
  } else {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, threePointConsoleCutAtBadLine());
    EXPECT_FALSE(fs::exists(folder / "path.inc"));
  }
  EXPECT_EQ(readAll(folder / "stderr"), "");
  fs::remove_all(folder);
}

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

std::string millionBlankLines() {
  // CR LF, a lone LF, a lone CR and blanks with commas, a quarter million of each.
  std::string lines;
  for (int i = 0; i < 250000; ++i) lines += "\r\n\n\r , ,\r\n";
  return lines;
}

// Only the first 255 characters of a line are kept: the third number is cut
// to 251 zeros, and a line of blanks hides whatever follows them.
std::string tenMegabyteLines() {
  return "1 0 " + std::string(kTenMegabytes, '0') + "\r\n0 1 0\r\n-1 0 0\r\n" +
         std::string(kTenMegabytes, ' ') + "not read\r\n0 -1 0\r\n";
}

std::string tenMegabyteBadLine() {
  return "1 0 0\r\n0 1 0\r\n-1 0 0\r\n" + std::string(kTenMegabytes, 'x') + "\r\n0 -1 0\r\n";
}

std::string pointsAmongMillionsOfBlankLines() {
  return "1 0 0\r\n" + millionBlankLines() + "0 1 0\r\n-1 0 0\r\n" + millionBlankLines() +
         "0 -1 0\r\n" + millionBlankLines();
}

INSTANTIATE_TEST_SUITE_P(
    BigInput, HostileFileRun,
    ::testing::Values(HostileFile{"TenMegabyteLines", tenMegabyteLines, "path_four_points"},
                      HostileFile{"TenMegabyteBadLine", tenMegabyteBadLine, nullptr},
                      HostileFile{"MillionBlankLines", pointsAmongMillionsOfBlankLines,
                                  "path_four_points"}),
    [](const auto& info) { return std::string(info.param.name); });

// The input is open before the question is asked, so deleting it while the
// question waits takes nothing from the run.
TEST(HostileFiles, InputDeletedWhileTheQuestionWaits) {
  ::signal(SIGPIPE, SIG_IGN);
  const fs::path folder = freshFolder();
  writeAll(folder / "path.txt", goldenFile("path_four_points", "given/path.txt"));
  writeAll(folder / "path.inc", "// an earlier scene\r\n");
  Child child = startProgram(folder, {"path.txt", "path.inc"});
  const std::string question = "File path.inc exists. Overwrite (y/n)?\r\n";
  std::string console;
  ASSERT_TRUE(readConsoleUntil(child, console, question)) << console;
  ASSERT_TRUE(fs::remove(folder / "path.txt"));
  ASSERT_EQ(::write(child.keys, "y", 1), 1);
  ASSERT_TRUE(readConsoleUntil(child, console));
  EXPECT_EQ(awaitEnd(child).status, 0);
  EXPECT_EQ(console, question + goldenFile("path_four_points", "console"));
  EXPECT_EQ(readAll(folder / "path.inc"), goldenFile("path_four_points", "expect/path.inc"));
  EXPECT_FALSE(fs::exists(folder / "path.txt"));
  fs::remove_all(folder);
}

// With standard input and output closed, the files opened first would take
// descriptors 0 and 1, and the console would then write into the scene file.
// A closed console must stay a console that cannot be written.
TEST(HostileFiles, ClosedStandardStreamsKeepTheConsoleOutOfTheSceneFile) {
  const fs::path folder = freshFolder();
  std::string input;
  for (int i = 0; i < 5000; ++i) input += goldenFile("path_four_points", "given/path.txt");
  writeAll(folder / "path.txt", input);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int err = ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::chdir(folder.c_str()) != 0 || err < 0 || ::dup2(err, STDERR_FILENO) < 0) _exit(126);
    ::close(STDIN_FILENO);
    ::close(STDOUT_FILENO);
    ::execl(ARCWEAVE_BINARY, ARCWEAVE_BINARY, "path.txt", "path.inc", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readAll(folder / "stderr"), "arcweave: cannot write standard output: Bad file descriptor\n");
  const std::string scene = readAll(folder / "path.inc");
  EXPECT_EQ(scene.find("Joining points:"), std::string::npos);
  EXPECT_EQ(scene.find("Control point"), std::string::npos);
  fs::remove_all(folder);
}

}  // namespace
