// Reading the answer to a yes-or-no question one key at a time. A terminal is
// switched to single keys without echo only for the wait, and a signal that
// ends the process during it still leaves the terminal as it was found.
#include "startup/key_press.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::size_t kSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// What the signal handler needs to put the terminal back.
struct TerminalRestore {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};
};
TerminalRestore terminalRestore;

extern "C" void restoreAndReraise(int signal) {
  if (terminalRestore.active) ::tcsetattr(terminalRestore.fd, TCSANOW, &terminalRestore.saved);
  // The handler was installed to reset itself and leave the signal unblocked,
  // so this ends the process by the signal, as its sender expects.
  ::raise(signal);
}

struct KeyMode {
  termios saved{};
  struct sigaction previous[kSignalCount]{};
  bool installed[kSignalCount]{};
};

void enterKeyMode(int fd, KeyMode& mode) {
  terminalRestore.fd = fd;
  terminalRestore.saved = mode.saved;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  terminalRestore.active = 1;
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    struct sigaction current{};
    if (::sigaction(kEndingSignals[i], nullptr, &current) != 0) continue;
    // A signal the caller chose to ignore stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction handler{};
    handler.sa_handler = restoreAndReraise;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND | SA_NODEFER;
    mode.installed[i] = ::sigaction(kEndingSignals[i], &handler, &mode.previous[i]) == 0;
  }
  termios keys = mode.saved;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &keys);
}

void leaveKeyMode(int fd, KeyMode& mode) {
  ::tcsetattr(fd, TCSANOW, &mode.saved);
  terminalRestore.active = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  for (std::size_t i = 0; i < kSignalCount; ++i)
    if (mode.installed[i]) ::sigaction(kEndingSignals[i], &mode.previous[i], nullptr);
}

// One byte; -1 at the end of the keys, -2 after a failed read (errno kept).
int readKey(int fd) {
  for (;;) {
    unsigned char key = 0;
    const ssize_t got = ::read(fd, &key, 1);
    if (got == 1) return key;
    if (got == 0) return -1;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
    }
    return -2;
  }
}

KeyAnswer readAnswer(int fd) {
  for (;;) {
    const int key = readKey(fd);
    if (key == -1) return KeyAnswer{};
    if (key == -2) return KeyAnswer{0, errno};
    if (key == 'y' || key == 'Y') return KeyAnswer{'Y', 0};
    if (key == 'n' || key == 'N') return KeyAnswer{'N', 0};
  }
}

}  // namespace

KeyAnswer readYesNo(int keyboardFd) {
  KeyMode mode;
  const bool terminal = ::isatty(keyboardFd) == 1 && ::tcgetattr(keyboardFd, &mode.saved) == 0;
  if (terminal) enterKeyMode(keyboardFd, mode);
  const KeyAnswer answer = readAnswer(keyboardFd);
  if (terminal) leaveKeyMode(keyboardFd, mode);
  return answer;
}
