// The overwrite question on a real terminal: the program runs on a
// pseudo-terminal, takes a single key without Enter and without echo, and
// leaves the terminal settings as it found them, also when a signal ends it
// during the wait.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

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

bool sameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

class TerminalRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/arcweave-pty-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    std::ofstream(dir / "path.txt", std::ios::binary) << "1 0 0\r\n0 1 0\r\n-1 0 0\r\n0 -1 0\r\n";
    std::ofstream(dir / "path.inc", std::ios::binary) << kOldScene;
    // The test keeps the terminal's own side open too, to read its settings at any time.
    ASSERT_EQ(::openpty(&master, &terminal, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(terminal, &before), 0);
    child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(master);
      // A session of its own with the terminal as its controlling terminal,
      // so that the terminal's interrupt key reaches it as it would from a shell.
      if (::chdir(dir.c_str()) != 0 || ::login_tty(::dup(terminal)) != 0) _exit(126);
      const int err = ::open("stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (err >= 0) ::dup2(err, STDERR_FILENO);
      ::execl(ARCWEAVE_BINARY, ARCWEAVE_BINARY, "path.txt", "path.inc", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  void TearDown() override {
    if (child > 0 && !finished) {
      ::kill(child, SIGKILL);
      ::waitpid(child, nullptr, 0);
    }
    if (master >= 0) ::close(master);
    if (terminal >= 0) ::close(terminal);
    fs::remove_all(dir);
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

  // Waits until the question is shown and the terminal has been switched to
  // single keys: then the program is waiting for the key.
  void awaitQuestion() {
    const auto deadline = Clock::now() + kPatience;
    for (;;) {
      collect(std::chrono::milliseconds(20));
      termios now{};
      ASSERT_EQ(::tcgetattr(terminal, &now), 0);
      if (shown.find(kQuestion) != std::string::npos && (now.c_lflag & ICANON) == 0) break;
      ASSERT_LT(Clock::now(), deadline) << "no question; shown so far: " << shown;
    }
    questionEnd = shown.find(kQuestion) + kQuestion.size();
  }

  void press(const std::string& keys) {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  // Waits for the program to end; the status as waitpid gives it.
  int awaitEnd() {
    const auto deadline = Clock::now() + kPatience;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      collect(std::chrono::milliseconds(20));
      if (Clock::now() > deadline) {
        ADD_FAILURE() << "the program is still waiting; shown so far: " << shown;
        return -1;
      }
    }
    finished = true;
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
  termios before{};
  pid_t child = -1;
  bool finished = false;
  std::string shown;
  std::size_t questionEnd = 0;
};

TEST_F(TerminalRun, OneKeyWithoutEnterAnswersAndIsNotEchoed) {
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
}

TEST_F(TerminalRun, YesGoesOnToWriteTheSceneFile) {
  awaitQuestion();
  press("Y");
  const int status = awaitEnd();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(shownAfterQuestion().rfind("Joining points:", 0), 0u) << shownAfterQuestion();
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_NE(readAll(dir / "path.inc"), kOldScene);
}

class TerminalSignal : public TerminalRun, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignal, RestoresTheTerminalAndEndsByTheSignal) {
  awaitQuestion();
  ::kill(child, GetParam());
  const int status = awaitEnd();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), GetParam());
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  EXPECT_EQ(shownAfterQuestion(), "");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, TerminalSignal,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) {
                           switch (info.param) {
                             case SIGINT: return "SIGINT";
                             case SIGTERM: return "SIGTERM";
                             case SIGHUP: return "SIGHUP";
                             default: return "SIGQUIT";
                           }
                         });

TEST_F(TerminalRun, TheInterruptKeyEndsTheWaitWithTheTerminalRestored) {
  awaitQuestion();
  press(std::string(1, static_cast<char>(before.c_cc[VINTR])));
  const int status = awaitEnd();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_TRUE(sameSettings(settingsNow(), before));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

}  // namespace
