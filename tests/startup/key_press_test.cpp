// The overwrite question on a real terminal: the program runs on a
// pseudo-terminal in a foreground job as a shell with job control runs it,
// takes a single key without Enter and without echo, and leaves the terminal
// settings as it found them, also when a signal ends it during the wait; a
// stop gives the settings back until the program is continued.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/golden_case.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kPatience = std::chrono::seconds(20);
const std::string kOldScene = "// an earlier scene\r\n";
const std::string kQuestion = "File path.inc exists. Overwrite (y/n)?";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string goldenFile(const std::string& caseName, const std::string& file) {
  return golden::caseFile(fs::path(ARCWEAVE_SOURCE_DIR) / "tests/e2e/cases" / caseName, file)
      .value_or("");
}

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

// The process's state letter from /proc ('T' when stopped); 0 when it cannot be read.
char processState(pid_t pid) {
  const std::string stat = readAll(fs::path("/proc") / std::to_string(pid) / "stat");
  const std::size_t end = stat.rfind(')');
  return end != std::string::npos && end + 2 < stat.size() ? stat[end + 2] : 0;
}

std::string signalName(int signal) {
  if (signal == SIGRTMIN) return "SIGRTMIN";
  if (signal == SIGRTMAX) return "SIGRTMAX";
  const char* abbreviation = ::sigabbrev_np(signal);
  return std::string("SIG") + (abbreviation ? abbreviation : std::to_string(signal).c_str());
}

// Where the program's standard streams go, besides the defaults of a run at
// a terminal: all three on the terminal but standard error, which goes to a file.
struct Start {
  std::vector<std::string> arguments{"path.txt", "path.inc"};
  bool pointsOnAPipe = false;        // standard input a pipe the test writes into
  bool consoleToAFile = false;       // standard output into the file "stdout"
  bool errorsOnTheTerminal = false;  // standard error on the terminal, not in the file "stderr"
  int ignoredSignal = 0;             // a signal the program starts with ignored
};

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/arcweave-pty-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    std::ofstream(dir / "path.txt", std::ios::binary)
        << goldenFile("path_four_points", "given/path.txt");
    std::ofstream(dir / "path.inc", std::ios::binary) << kOldScene;
  }

  void TearDown() override {
    if (shell > 0) {
      if (program > 0) ::kill(program, SIGKILL);
      ::kill(shell, SIGKILL);
      ::waitpid(shell, nullptr, 0);
    }
    for (const int fd : {master, terminal, points, report})
      if (fd >= 0) ::close(fd);
    fs::remove_all(dir);
  }

  // Starts the program as a shell would: a session of its own with the
  // terminal as its controlling terminal, led by a small shell process that
  // runs the program in a process group of its own in the terminal's
  // foreground, so that the terminal's keys reach it and a stop stops it.
  // The test keeps the terminal's own side open too, to read its settings at any time.
  void start(const Start& how = {}) {
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(terminal, &before), 0);
    int pointsPipe[2] = {-1, -1};
    if (how.pointsOnAPipe) {
      ASSERT_EQ(::pipe2(pointsPipe, O_CLOEXEC), 0);
    }
    int reportPipe[2];
    ASSERT_EQ(::pipe2(reportPipe, O_CLOEXEC), 0);
    std::vector<char*> argv{const_cast<char*>(ARCWEAVE_BINARY)};
    for (const auto& argument : how.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    shell = ::fork();
    ASSERT_GE(shell, 0);
    if (shell == 0) {
      ::close(master);
      ::close(reportPipe[0]);
      if (::chdir(dir.c_str()) != 0 || ::setsid() < 0 || ::ioctl(terminal, TIOCSCTTY, 0) != 0)
        _exit(126);
      const pid_t job = ::fork();
      if (job == 0) {
        // Ignored for the moment it takes the foreground from a background group.
        ::signal(SIGTTOU, SIG_IGN);
        if (::setpgid(0, 0) != 0 || ::tcsetpgrp(terminal, ::getpid()) != 0) _exit(126);
        for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
        if (how.ignoredSignal != 0) ::signal(how.ignoredSignal, SIG_IGN);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int in = how.pointsOnAPipe ? pointsPipe[0] : terminal;
        const int out = how.consoleToAFile ? ::creat("stdout", 0644) : terminal;
        const int err = how.errorsOnTheTerminal ? terminal : ::creat("stderr", 0644);
        if (out < 0 || err < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
            ::dup2(err, STDERR_FILENO) < 0)
          _exit(126);
        ::close(terminal);
        ::execv(ARCWEAVE_BINARY, argv.data());
        _exit(127);
      }
      // Only the test may hold the pipe's writing end, or the points would never end.
      if (how.pointsOnAPipe) ::close(pointsPipe[1]);
      ::setpgid(job, job);
      int status = 0;
      if (::write(reportPipe[1], &job, sizeof job) != sizeof job) _exit(126);
      while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
      }
      _exit(::write(reportPipe[1], &status, sizeof status) == sizeof status ? 0 : 126);
    }
    ::close(reportPipe[1]);
    report = reportPipe[0];
    if (how.pointsOnAPipe) {
      ::close(pointsPipe[0]);
      points = pointsPipe[1];
    }
    ASSERT_EQ(::read(report, &program, sizeof program), static_cast<ssize_t>(sizeof program))
        << "the program was not started";
  }

  // Collects what the program has written, for at most `wait`.
  void collect(std::chrono::milliseconds wait) {
    pollfd ready{master, POLLIN, 0};
    while (::poll(&ready, 1, static_cast<int>(wait.count())) > 0) {
      char bytes[4096];
      const ssize_t got = ::read(master, bytes, sizeof bytes);
      if (got <= 0) break;
      shown.append(bytes, static_cast<std::size_t>(got));
      wait = std::chrono::milliseconds(50);
    }
  }

  bool inSingleKeys() const { return (settingsNow().c_lflag & (ICANON | ECHO)) == 0; }

  // Waits until `ready` holds, collecting what is shown meanwhile.
  template <class Ready>
  void awaitUntil(Ready ready, const char* what) {
    const auto deadline = Clock::now() + kPatience;
    while (!ready()) {
      collect(std::chrono::milliseconds(20));
      ASSERT_LT(Clock::now(), deadline) << what << "; shown so far: " << shown;
    }
  }

  // Waits until the question is shown and the terminal has been switched to
  // single keys: then the program is waiting for the key.
  void awaitQuestion() {
    awaitUntil([&] { return shown.find(kQuestion) != std::string::npos && inSingleKeys(); },
               "no question");
    questionEnd = shown.find(kQuestion) + kQuestion.size();
  }

  void press(const std::string& keys) {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  void pressControl(int which) { press(std::string(1, static_cast<char>(before.c_cc[which]))); }

  // Waits for the program to end; the status as waitpid gives it.
  int awaitEnd() {
    int status = -1;
    const auto deadline = Clock::now() + kPatience;
    for (pollfd ended{report, POLLIN, 0}; ::poll(&ended, 1, 0) == 0;) {
      collect(std::chrono::milliseconds(20));
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "the program is still waiting; shown so far: " << shown;
        return -1;
      }
    }
    EXPECT_EQ(::read(report, &status, sizeof status), static_cast<ssize_t>(sizeof status));
    ::waitpid(shell, nullptr, 0);
    shell = -1;
    collect(std::chrono::milliseconds(100));
    return status;
  }

  std::string shownAfterQuestion() const {
    // The terminal turns each line end into CR CR LF on its way out.
    std::string rest = shown.substr(questionEnd);
    return rest.rfind("\r\r\n", 0) == 0 ? rest.substr(3) : rest;
  }

  termios settingsNow() const {
    termios now{};
    EXPECT_EQ(::tcgetattr(terminal, &now), 0);
    return now;
  }

  fs::path dir;
  int master = -1;
  int terminal = -1;
  int points = -1;  // the pipe into the program's standard input, when it is one
  int report = -1;  // the shell's pipe: the program's process id, then its wait status
  termios before{};
  pid_t shell = -1;
  pid_t program = -1;
  std::string shown;
  std::size_t questionEnd = 0;
};

TEST_F(TerminalRun, OneKeyWithoutEnterAnswersAndIsNotEchoed) {
  start();
  awaitQuestion();
  press("xq");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  press("n");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(shownAfterQuestion(), "") << "nothing after the answer, and no key echoed";
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  EXPECT_EQ(readAll(dir / "stderr"), "") << "the question is on the console already";
}

TEST_F(TerminalRun, YesGoesOnToWriteTheSceneFile) {
  start();
  awaitQuestion();
  press("Y");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(shownAfterQuestion().rfind("Joining points:", 0), 0u) << shownAfterQuestion();
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), goldenFile("path_four_points", "expect/path.inc"));
}

// With the console in a file, the user at the terminal still sees the question.
TEST_F(TerminalRun, TheQuestionAlsoGoesToStandardErrorWhenTheConsoleIsAFile) {
  start({.consoleToAFile = true, .errorsOnTheTerminal = true});
  awaitQuestion();
  press("n");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(shownAfterQuestion(), "");
  EXPECT_EQ(readAll(dir / "stdout"), kQuestion + "\r\n");
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

// With the points on standard input the key comes from the controlling terminal.
TEST_F(TerminalRun, PointsOnStandardInputTakeTheKeyFromTheTerminal) {
  start({.arguments = {"-", "path.inc"}, .pointsOnAPipe = true});
  const std::string given = goldenFile("path_four_points", "given/path.txt");
  ASSERT_EQ(::write(points, given.data(), given.size()), static_cast<ssize_t>(given.size()));
  ::close(points);
  points = -1;
  awaitQuestion();
  press("y");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << readAll(dir / "stderr");
  EXPECT_EQ(shownAfterQuestion().rfind("Joining points:", 0), 0u) << shownAfterQuestion();
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), goldenFile("path_four_points", "expect/path.inc"));
}

class TerminalSignal : public TerminalRun, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignal, RestoresTheTerminalAndEndsByTheSignal) {
  start();
  awaitQuestion();
  ::kill(program, GetParam());
  const int status = awaitEnd();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  EXPECT_EQ(shownAfterQuestion(), "");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2,
                                           SIGALRM, SIGPIPE, SIGXFSZ, SIGPWR, SIGRTMIN, SIGRTMAX),
                         [](const auto& info) { return signalName(info.param); });

TEST_F(TerminalRun, TheInterruptKeyEndsTheWaitWithTheTerminalRestored) {
  start();
  awaitQuestion();
  pressControl(VINTR);
  const int status = awaitEnd();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

class TerminalIgnoredSignal : public TerminalRun, public ::testing::WithParamInterface<int> {};

// A signal ignored by whoever started the program neither ends nor stops the wait.
TEST_P(TerminalIgnoredSignal, LeavesTheQuestionWaiting) {
  start({.ignoredSignal = GetParam()});
  awaitQuestion();
  ::kill(program, GetParam());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(processState(program), 'S');
  EXPECT_TRUE(inSingleKeys());
  press("n");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(shownAfterQuestion(), "");
}

INSTANTIATE_TEST_SUITE_P(IgnoredSignals, TerminalIgnoredSignal, ::testing::Values(SIGUSR1, SIGTSTP),
                         [](const auto& info) { return signalName(info.param); });

enum class StopBy { suspendKey, stopSignal, uncatchableStop };

const char* nameOf(StopBy stop) {
  switch (stop) {
    case StopBy::suspendKey:
      return "SuspendKey";
    case StopBy::stopSignal:
      return "SIGTSTP";
    default:
      return "SIGSTOP";
  }
}

void PrintTo(StopBy stop, std::ostream* out) { *out << nameOf(stop); }

class TerminalStop : public TerminalRun, public ::testing::WithParamInterface<StopBy> {};

// Stopped, the program leaves the terminal as it found it; continued, it
// waits for one key again, without Enter and without echo.
TEST_P(TerminalStop, GivesTheTerminalBackUntilContinued) {
  start();
  awaitQuestion();
  switch (GetParam()) {
    case StopBy::suspendKey:
      pressControl(VSUSP);
      break;
    case StopBy::stopSignal:
      ::kill(program, SIGTSTP);
      break;
    case StopBy::uncatchableStop:
      ::kill(program, SIGSTOP);
      break;
  }
  awaitUntil([&] { return processState(program) == 'T'; }, "not stopped");
  if (GetParam() == StopBy::uncatchableStop) {
    // A stop that cannot be caught leaves single keys on; a shell puts its
    // own settings back, as here.
    ASSERT_EQ(::tcsetattr(terminal, TCSANOW, &before), 0);
  } else {
    EXPECT_TRUE(sameSettings(settingsNow(), before)) << "not given back while stopped";
  }
  ::kill(program, SIGCONT);
  awaitUntil([&] { return inSingleKeys(); }, "no single keys after continuing");
  press("n");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(shownAfterQuestion(), "") << "the key is echoed";
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

INSTANTIATE_TEST_SUITE_P(Stops, TerminalStop,
                         ::testing::Values(StopBy::suspendKey, StopBy::stopSignal,
                                           StopBy::uncatchableStop),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

}  // namespace
