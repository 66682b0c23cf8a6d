// Whole runs whose outputs meet other programs while they are written: a
// file that appears at the scene's name or replaces the one asked about,
// runs that race for one new name, a signal that ends the run, and a file
// with several links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "program/hostile_child_process.h"

namespace arcweave {

namespace {

using namespace hostile;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(20);
const std::string kOldScene = "// an earlier scene\r\n";
const std::string kOtherProgram = "IMPORTANT\n";

std::string fourPoints() { return goldenFile("path_four_points", "given/path.txt"); }
std::string fourPointsScene() { return goldenFile("path_four_points", "expect/path.inc"); }

bool awaitTemporaries(const fs::path& folder, std::size_t count) {
  const auto deadline = Clock::now() + kPatience;
  while (temporariesIn(folder).size() < count) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The writing end of the FIFO the program reads its points from, once it
// has opened it; -1 when it never does.
int openPoints(const fs::path& fifo) {
  const auto deadline = Clock::now() + kPatience;
  for (;;) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      ::fcntl(fd, F_SETFL, 0);
      return fd;
    }
    if (errno != ENXIO || Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void writeAllTo(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// A run that reads its points from the FIFO in.fifo, so that it waits with
// its outputs open for as long as the test likes.
struct WaitingRun {
  fs::path folder;
  Child child;
  int points = -1;

  WaitingRun(const fs::path& where, std::vector<std::string> arguments,
             const std::string& keys = "")
      : folder(where) {
    if (::mkfifo((folder / "in.fifo").c_str(), 0600) != 0) std::abort();
    child = startProgram(folder, arguments);
    if (!keys.empty() && ::write(child.keys, keys.data(), keys.size()) < 0) std::abort();
    points = openPoints(folder / "in.fifo");
  }

  // The rest of the points, and the end of them; then the run's end.
  Ended finish(const std::string& bytes) {
    if (::write(points, bytes.data(), bytes.size()) < 0) std::abort();
    ::close(points);
    std::string console;
    readConsoleUntil(child, console);
    return awaitEnd(child);
  }
};

struct Meanwhile {
  const char* what;
  bool existed;  // out.inc holds kOldScene at the start
  std::vector<std::string> options;
  std::string keys;  // the answer on standard input
  void (*act)(const fs::path& scene);
  int status;
  std::string errors;
  bool sceneWritten;  // out.inc holds the scene at the end, else kOtherProgram
};

void createdBySomeoneElse(const fs::path& scene) { writeAll(scene, kOtherProgram); }

void replacedBySomeoneElse(const fs::path& scene) {
  writeAll(scene.string() + ".new", kOtherProgram);
  fs::rename(scene.string() + ".new", scene);
}

void removedBySomeoneElse(const fs::path& scene) { fs::remove(scene); }

void rewrittenInPlace(const fs::path& scene) { writeAll(scene, kOtherProgram); }

// A name new at the start is put in place only while still new; an existing
// file only while it is the one asked about (the same file, whatever it holds
// now), unless -f was given.
TEST(OutputRace, ANameTakesTheSceneOnlyWhileItHoldsWhatWasAskedAbout) {
  const std::string created =
      "arcweave: out.inc was created by another program while the scene was written; it was "
      "not replaced.\n";
  const std::string changed =
      "arcweave: out.inc became another file while the scene was written; it was not "
      "replaced.\n";
  const Meanwhile cases[] = {
      {"created at a new name", false, {}, "", createdBySomeoneElse, 1, created, false},
      {"created at a new name, with -f",
       false,
       {"-f"},
       "",
       createdBySomeoneElse,
       1,
       created,
       false},
      {"replaced after the answer y", true, {}, "y", replacedBySomeoneElse, 1, changed, false},
      {"replaced, with -f", true, {"-f"}, "", replacedBySomeoneElse, 0, "", true},
      {"removed after the answer y", true, {}, "y", removedBySomeoneElse, 0, "", true},
      {"rewritten in place after the answer y", true, {}, "y", rewrittenInPlace, 0, "", true},
  };
  for (const Meanwhile& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = freshFolder();
    if (c.existed) writeAll(folder / "out.inc", kOldScene);
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"in.fifo", "out.inc"});
    WaitingRun run(folder, arguments, c.keys);
    ASSERT_GE(run.points, 0);
    ASSERT_TRUE(awaitTemporaries(folder, 1));
    c.act(folder / "out.inc");
    EXPECT_EQ(run.finish(fourPoints()).status, c.status);
    EXPECT_EQ(readAll(folder / "stderr"), c.errors);
    EXPECT_EQ(readAll(folder / "out.inc"), c.sceneWritten ? fourPointsScene() : kOtherProgram);
    EXPECT_TRUE(temporariesIn(folder).empty());
    fs::remove_all(folder);
  }
}

// Of several runs that write one new name at once, one puts its scene there.
TEST(OutputRace, OfRunsOnOneNewNameOneWins) {
  constexpr int kRuns = 8;
  const fs::path folder = freshFolder();
  std::vector<fs::path> places;
  std::vector<std::unique_ptr<WaitingRun>> runs;
  for (int i = 0; i < kRuns; ++i) {
    // Each run its own working folder and FIFO, the one scene name for all.
    places.push_back(folder / ("run" + std::to_string(i)));
    fs::create_directory(places.back());
    runs.push_back(std::make_unique<WaitingRun>(
        places.back(), std::vector<std::string>{"in.fifo", (folder / "out.inc").string()}));
    ASSERT_GE(runs.back()->points, 0);
  }
  ASSERT_TRUE(awaitTemporaries(folder, kRuns));
  int succeeded = 0;
  for (int i = 0; i < kRuns; ++i) {
    const int status = runs[i]->finish(fourPoints()).status;
    succeeded += status == 0;
    if (status == 0) continue;
    EXPECT_EQ(readAll(places[i] / "stderr"),
              "arcweave: " + (folder / "out.inc").string() +
                  " was created by another program while the scene was written; it was not "
                  "replaced.\n");
  }
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(readAll(folder / "out.inc"), fourPointsScene());
  EXPECT_TRUE(temporariesIn(folder).empty());
  fs::remove_all(folder);
}

class EndingSignal : public ::testing::TestWithParam<int> {};

// Every temporary file goes, the preview's too, and the signal ends the program.
TEST_P(EndingSignal, RemovesEveryTemporaryFile) {
  const fs::path folder = freshFolder();
  writeAll(folder / "out.inc", kOldScene);
  WaitingRun run(folder, {"-f", "-s", "view.pov", "in.fifo", "out.inc"});
  ASSERT_GE(run.points, 0);
  writeAllTo(run.points, fourPoints());
  ASSERT_TRUE(awaitTemporaries(folder, 2));
  ASSERT_EQ(::kill(run.child.pid, GetParam()), 0);
  EXPECT_EQ(run.finish("").status, 128 + GetParam());
  EXPECT_TRUE(temporariesIn(folder).empty());
  EXPECT_EQ(readAll(folder / "out.inc"), kOldScene);
  EXPECT_FALSE(fs::exists(folder / "view.pov"));
  fs::remove_all(folder);
}

std::string signalName(int signal) {
  if (signal == SIGRTMIN) return "SIGRTMIN";
  const char* abbreviation = ::sigabbrev_np(signal);
  return std::string("SIG") + (abbreviation ? abbreviation : std::to_string(signal).c_str());
}

INSTANTIATE_TEST_SUITE_P(WhileTheSceneIsWritten, EndingSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1,
                                           SIGUSR2, SIGALRM, SIGXFSZ, SIGRTMIN),
                         [](const auto& info) { return signalName(info.param); });

// The other names of the file see the new scene: it is written over, not replaced.
TEST(OutputFiles, AFileWithSeveralLinksKeepsThem) {
  for (const std::vector<std::string>& how :
       {std::vector<std::string>{"-f"}, std::vector<std::string>{}}) {
    SCOPED_TRACE(how.empty() ? "answered y" : "-f");
    const fs::path folder = freshFolder();
    writeAll(folder / "path.txt", fourPoints());
    writeAll(folder / "a.inc", kOldScene);
    fs::create_hard_link(folder / "a.inc", folder / "b.inc");
    const auto inode = [&](const char* name) {
      struct stat status {};
      ::stat((folder / name).c_str(), &status);
      return status.st_ino;
    };
    const ino_t before = inode("a.inc");
    std::vector<std::string> arguments = how;
    arguments.insert(arguments.end(), {"path.txt", "a.inc"});
    EXPECT_EQ(runProgram(folder, arguments, "y").status, 0);
    EXPECT_EQ(readAll(folder / "a.inc"), fourPointsScene());
    EXPECT_EQ(readAll(folder / "b.inc"), fourPointsScene());
    EXPECT_EQ(inode("a.inc"), before);
    EXPECT_EQ(inode("b.inc"), before);
    EXPECT_TRUE(temporariesIn(folder).empty());
    fs::remove_all(folder);
  }
}

}  // namespace

}  // namespace arcweave
