// Hostile input too big to keep in the repository, made at test time: lines
// of 10 MB and a million blank lines, each of which must leave the path as
// the same points without them give it; an input file that is deleted
// while the overwrite question waits, and one that shrinks while it is read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>

#include "program/hostile_child_process.h"

namespace arcweave {

namespace {

using namespace hostile;

const std::string kClosing =
    "\r\nPatch file written successfully.\r\nThanks for using ARCWEAVE!\r\n";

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
  const char* errors = "";     // its standard error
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
  EXPECT_EQ(readAll(folder / "stderr"), GetParam().errors);
  fs::remove_all(folder);
}

constexpr std::size_t kTenMegabytes = 10 * 1024 * 1024;

std::string millionBlankLines() {
  // CR LF, a lone LF, a lone CR and blanks with commas, a quarter million of each.
  std::string lines;
  for (int i = 0; i < 250000; ++i) lines += "\r\n\n\r , ,\r\n";
  return lines;
}

// Only the first 255 characters of a line are kept: a fourth token of ten
// megabytes is cut unseen, a third one makes its line no point line, and a
// line of blanks hides whatever follows them.
std::string tenMegabyteLines() {
  return "0 0 " + std::string(kTenMegabytes, '0') + "\r\n1 0 0 " + std::string(kTenMegabytes, '0') +
         "\r\n0 1 0\r\n-1 0 0\r\n" + std::string(kTenMegabytes, ' ') + "not read\r\n0 -1 0\r\n";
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
    ::testing::Values(
        HostileFile{"TenMegabyteLines", tenMegabyteLines, "path_four_points"},
        HostileFile{"TenMegabyteBadLine", tenMegabyteBadLine, nullptr,
                    "path.txt:4: line longer than 255 characters: xxxxxxxxxxxxxxxxxxxxxx"
                    "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n"},
        HostileFile{"MillionBlankLines", pointsAmongMillionsOfBlankLines, "path_four_points"}),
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
  EXPECT_EQ(readAll(folder / "stderr"),
            "arcweave: cannot write standard output: Bad file descriptor\n");
  const std::string scene = readAll(folder / "path.inc");
  EXPECT_EQ(scene.find("Joining points:"), std::string::npos);
  EXPECT_EQ(scene.find("Control point"), std::string::npos);
  fs::remove_all(folder);
}

// Where the child's descriptor open on `name` stands, from /proc; -1 while it has none.
long long inputPosition(pid_t pid, const std::string& name) {
  const fs::path fds = fs::path("/proc") / std::to_string(pid) / "fd";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fds, error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (error || target.filename() != name) continue;
    std::ifstream info(fs::path("/proc") / std::to_string(pid) / "fdinfo" /
                       entry.path().filename());
    std::string key;
    long long position = -1;
    if (info >> key >> position && key == "pos:") return position;
  }
  return -1;
}

// The helix the shrinking input goes on with, a point a line.
std::string helixLines(int count) {
  std::string lines;
  char line[96];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f\r\n", 5 * std::cos(0.3 * i),
                  5 * std::sin(0.3 * i), 0.01 * i);
    lines += line;
  }
  return lines;
}

// A regular file must give the bytes it held when it was opened. The program
// is held at its first console write, a pipe that is already full, by which
// time it has read the first 64 KiB of its input and no more; the input is
// then cut to 100010 bytes, inside a number of a later line. What was read
// before the cut is handled as those lines alone would be, then the run stops
// as a failed read does: the report, status 1, no farewell.
TEST(HostileFiles, InputThatShrinksWhileItIsReadStopsTheRun) {
  if (!fs::exists("/proc/self/fdinfo"))
    GTEST_SKIP() << "no /proc to see how far the input was read";
  // The directive's box is out of reach and its radius 0: fifty quick tries,
  // and the first dot flushes the console.
  const std::string input =
      "1 0 0\r\n0 1 0\r\n-1 0 0\r\nR\r\n1 5 0\r\n100 100 100\r\n101 102 103\r\n" + helixLines(8000);
  ASSERT_GT(input.size(), 150000u);
  const std::size_t cut = 100010;
  ASSERT_TRUE(std::isdigit(input[cut - 1]) && std::isdigit(input[cut]))
      << "the cut falls inside a number";
  const fs::path folder = freshFolder();
  writeAll(folder / "path.txt", input);

  int console[2];
  ASSERT_EQ(::pipe2(console, O_CLOEXEC), 0);
  ASSERT_GT(::fcntl(console[1], F_SETPIPE_SZ, 4096), 0);
  ASSERT_EQ(::fcntl(console[1], F_SETFL, O_NONBLOCK), 0);
  std::size_t held = 0;
  for (const std::string fill(4096, '#'); ::write(console[1], fill.data(), 1) == 1;) ++held;
  ASSERT_EQ(::fcntl(console[1], F_SETFL, 0), 0);

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int err = ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int keys = ::open("/dev/null", O_RDONLY);
    if (::chdir(folder.c_str()) != 0 || err < 0 || keys < 0 || ::dup2(keys, STDIN_FILENO) < 0 ||
        ::dup2(console[1], STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
      _exit(126);
    ::execl(ARCWEAVE_BINARY, ARCWEAVE_BINARY, "path.txt", "path.inc", static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(console[1]);

  long long position = -1;
  for (int wait = 0; wait < 20000 && (position = inputPosition(child, "path.txt")) < 65536; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(::truncate((folder / "path.txt").c_str(), static_cast<off_t>(cut)), 0);
  std::string out;
  char bytes[65536];
  for (ssize_t got; (got = ::read(console[0], bytes, sizeof bytes)) > 0;)
    out.append(bytes, static_cast<std::size_t>(got));
  ::close(console[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(position, 65536) << "the input was not seen read up to the first 64 KiB";

  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(readAll(folder / "stderr"),
            "arcweave: cannot read path.txt: the file shrank while it was read\n");
  ASSERT_EQ(out.substr(0, held), std::string(held, '#'));
  out.erase(0, held);

  // The same program on the whole lines before the cut, for comparison.
  const fs::path whole = freshFolder();
  writeAll(whole / "path.txt", input.substr(0, input.rfind("\r\n", cut) + 2));
  const Finished complete = runProgram(whole, {"path.txt", "path.inc"});
  ASSERT_EQ(complete.status, 0);
  ASSERT_TRUE(complete.console.ends_with(kClosing));
  EXPECT_EQ(out, complete.console.substr(0, complete.console.size() - kClosing.size()));
  fs::remove_all(whole);
  fs::remove_all(folder);
}

}  // namespace

}  // namespace arcweave
