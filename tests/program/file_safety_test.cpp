// Whole runs that must keep the user's files safe: an existing scene file the
// user may not read is still asked about, a scene name turned into the input
// while the question waits is refused, the points on standard input with no
// terminal to answer from, -f with standard input closed, an input that
// exists but cannot be read, and the console appended to the input. Runs "without privileges" are
// made as the user nobody when the tests run as root.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "program/hostile_child_process.h"
#include "startup/expected_usage.h"

namespace arcweave {

namespace {

using namespace hostile;

const std::string kOldScene = "// an earlier scene\r\n";
const std::string kQuestion = "File path.inc exists. Overwrite (y/n)?\r\n";

std::string fourPoints() { return goldenFile("path_four_points", "given/path.txt"); }

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

fs::perms modeOf(const fs::path& path) {
  return fs::symlink_status(path).permissions() & fs::perms::mask;
}

constexpr const char* kCannotSwitch = "cannot run the program as the user nobody (uid 65534)";

// The user may write the scene file but not read it: it exists all the same,
// so the question is asked, and with standard input at its end it is never
// answered. Run as a user whom the mode binds.
TEST(FileSafety, AWriteOnlySceneFileIsAskedAboutAsAnUnprivilegedUser) {
  const fs::path folder = freshFolder();
  writeAll(folder / "in.txt", fourPoints());
  writeAll(folder / "out.inc", "precious\n");
  fs::permissions(folder / "out.inc", static_cast<fs::perms>(0200));
  if (!handToUnprivilegedUser(folder)) GTEST_SKIP() << kCannotSwitch;
  const Finished run = runProgram(folder, {"in.txt", "out.inc"}, "", {.unprivileged = true});
  if (run.status == kCannotSwitchUser) GTEST_SKIP() << kCannotSwitch;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, "File out.inc exists. Overwrite (y/n)?\r\n");
  EXPECT_EQ(readAll(folder / "stderr"),
            "arcweave: out.inc left unchanged, no answer to the overwrite question: "
            "the keyboard input ended\n");
  EXPECT_EQ(readAll(folder / "out.inc"), "precious\n");
  EXPECT_EQ(modeOf(folder / "out.inc"), static_cast<fs::perms>(0200));
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"in.txt", "out.inc", "stderr"}));
  fs::remove_all(folder);
}

// The input exists, so "not found" alone would send the user looking for it:
// the reason goes to standard error besides the usual lines.
TEST(FileSafety, AnInputThatCannotBeReadGivesTheReasonAsAnUnprivilegedUser) {
  const fs::path folder = freshFolder();
  writeAll(folder / "in.txt", fourPoints());
  fs::permissions(folder / "in.txt", fs::perms::none);
  if (!handToUnprivilegedUser(folder)) GTEST_SKIP() << kCannotSwitch;
  const Finished run = runProgram(folder, {"in.txt", "out.inc"}, "", {.unprivileged = true});
  if (run.status == kCannotSwitchUser) GTEST_SKIP() << kCannotSwitch;
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console, "File in.txt not found.\r\n" + usageText());
  EXPECT_EQ(readAll(folder / "stderr"), "arcweave: cannot open in.txt: Permission denied\n");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"in.txt", "stderr"}));
  fs::remove_all(folder);
}

// While the question waits, the scene name is made to name the input; the
// answer y must not empty the input.
TEST(FileSafety, ASceneNameTurnedIntoTheInputWhileTheQuestionWaitsIsRefused) {
  ::signal(SIGPIPE, SIG_IGN);
  struct Turn {
    const char* how;
    void (*make)(const fs::path& folder);
  };
  const Turn turns[] = {
      {"symbolic link", [](const fs::path& f) { fs::create_symlink("path.txt", f / "path.inc"); }},
      {"hard link",
       [](const fs::path& f) { fs::create_hard_link(f / "path.txt", f / "path.inc"); }},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.how);
    const fs::path folder = freshFolder();
    writeAll(folder / "path.txt", fourPoints());
    writeAll(folder / "path.inc", kOldScene);
    Child child = startProgram(folder, {"path.txt", "path.inc"});
    std::string console;
    ASSERT_TRUE(readConsoleUntil(child, console, kQuestion)) << console;
    ASSERT_TRUE(fs::remove(folder / "path.inc"));
    turn.make(folder);
    ASSERT_EQ(::write(child.keys, "y", 1), 1);
    ASSERT_TRUE(readConsoleUntil(child, console));
    EXPECT_EQ(awaitEnd(child).status, 1);
    EXPECT_EQ(console, kQuestion + "File path.inc is the input file.\r\n");
    EXPECT_EQ(readAll(folder / "stderr"), "");
    EXPECT_EQ(readAll(folder / "path.txt"), fourPoints());
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"path.inc", "path.txt", "stderr"}));
    fs::remove_all(folder);
  }
}

// With the points on standard input the key must come from a terminal; a run
// with none to answer from stops as unanswered, unless -f asks nothing.
TEST(FileSafety, PointsOnStandardInputWithoutATerminal) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string console;
    std::string errors;
    std::string scene;
  };
  const Case cases[] = {
      {{"-", "path.inc"},
       1,
       kQuestion,
       "arcweave: path.inc left unchanged, no answer to the overwrite question: cannot read the "
       "keyboard: " +
           std::string(std::strerror(ENXIO)) + "\n",
       kOldScene},
      {{"-f", "-", "path.inc"},
       0,
       goldenFile("path_four_points", "console"),
       "",
       goldenFile("path_four_points", "expect/path.inc")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const fs::path folder = freshFolder();
    writeAll(folder / "path.inc", kOldScene);
    const Finished run = runProgram(folder, c.arguments, fourPoints(), {.ownSession = true});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(readAll(folder / "stderr"), c.errors);
    EXPECT_EQ(readAll(folder / "path.inc"), c.scene);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"path.inc", "stderr"}));
    fs::remove_all(folder);
  }
}

// A script's -f needs no keyboard at all, not even an empty one.
TEST(FileSafety, ReplacingWithoutAskingNeedsNoStandardInput) {
  const fs::path folder = freshFolder();
  writeAll(folder / "path.txt", fourPoints());
  writeAll(folder / "path.inc", kOldScene);
  const Finished run =
      runProgram(folder, {"-f", "path.txt", "path.inc"}, "", {.standardInputClosed = true});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console, goldenFile("path_four_points", "console"));
  EXPECT_EQ(readAll(folder / "stderr"), "");
  EXPECT_EQ(readAll(folder / "path.inc"), goldenFile("path_four_points", "expect/path.inc"));
  fs::remove_all(folder);
}

// Console lines appended to the input would be read back as points: the run
// stops before reading, the message where it harms nothing.
TEST(FileSafety, AConsoleAppendedToTheInputStopsTheRun) {
  struct Case {
    const char* what;
    ChildSetup setup;
    std::string console;  // on the console pipe
    std::string errors;   // in the file "stderr"
  };
  const std::string message = "File in.txt is the input file.\r\n";
  const Case cases[] = {
      {"standard output", {.consoleAppendedTo = "in.txt"}, "", message},
      {"standard error", {.errorsAppendedTo = "in.txt"}, message, ""},
      {"both", {.consoleAppendedTo = "in.txt", .errorsAppendedTo = "in.txt"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = freshFolder();
    writeAll(folder / "in.txt", fourPoints());
    writeAll(folder / "stderr", "");
    const Finished run = runProgram(folder, {"-f", "in.txt", "o.inc"}, "", c.setup);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.console, c.console);
    EXPECT_EQ(readAll(folder / "stderr"), c.errors);
    EXPECT_EQ(readAll(folder / "in.txt"), fourPoints());
    EXPECT_FALSE(fs::exists(folder / "o.inc"));
    fs::remove_all(folder);
  }
}

}  // namespace

}  // namespace arcweave
