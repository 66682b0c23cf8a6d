// Reading the answer to a yes-or-no question one key at a time. A terminal is
// switched to single keys without echo only for the wait: a signal that ends
// the process during it still leaves the terminal as it was found (the
// run's ending-signal handlers see to it), and a stop gives the terminal back
// until the process is continued.
#include "startup/key_press.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "startup/ending_signals.h"

namespace arcweave {

namespace {

// What the stop and continue handlers need to give the terminal back and to
// take it again. It is changed only while those signals and the ending ones
// are blocked, so no handler sees it half made, and the terminal is in
// single-key mode exactly while `active`. An ending signal gives the terminal
// back through ending_signals, which holds the same saved settings.
struct KeyTerminal {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};  // the settings it was found with
  termios keys{};   // single keys without echo
};
KeyTerminal keyTerminal;

// The ending signals and the two that stop and continue the process.
sigset_t handledSignals() {
  sigset_t signals = endingSignals();
  sigaddset(&signals, SIGTSTP);
  sigaddset(&signals, SIGCONT);
  return signals;
}

// Handlers make only async-signal-safe calls.
// However the process was stopped, the wait goes on in single keys.
extern "C" void onContinue(int) {
  const int error = errno;
  if (keyTerminal.active) ::tcsetattr(keyTerminal.fd, TCSANOW, &keyTerminal.keys);
  errno = error;
}

// The terminal back as it was for as long as the process is stopped, the
// stop itself left to the default action.
extern "C" void onStop(int) {
  const int error = errno;
  if (keyTerminal.active) ::tcsetattr(keyTerminal.fd, TCSANOW, &keyTerminal.saved);
  struct sigaction stop {};
  struct sigaction own {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &own);
  sigset_t stopSignal;
  sigemptyset(&stopSignal);
  sigaddset(&stopSignal, SIGTSTP);
  // Blocked while this handler runs, the raised signal waits until it is
  // unblocked; the process stops there and goes on when continued.
  ::raise(SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &stopSignal, nullptr);
  ::sigprocmask(SIG_BLOCK, &stopSignal, nullptr);
  ::sigaction(SIGTSTP, &own, nullptr);
  onContinue(SIGCONT);
  errno = error;
}

constexpr int kJobSignals[] = {SIGTSTP, SIGCONT};

struct PreviousHandlers {
  struct sigaction action[2]{};
  bool installed[2]{};
};

void enterKeyMode(int fd, const termios& saved, PreviousHandlers& previous) {
  catchEndingSignals();
  const sigset_t handled = handledSignals();
  sigset_t outside;
  ::sigprocmask(SIG_BLOCK, &handled, &outside);
  holdTerminal(fd, saved);
  keyTerminal.fd = fd;
  keyTerminal.saved = saved;
  keyTerminal.keys = saved;
  keyTerminal.keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyTerminal.keys.c_cc[VMIN] = 1;
  keyTerminal.keys.c_cc[VTIME] = 0;
  keyTerminal.active = 1;
  for (int i = 0; i < 2; ++i) {
    const int signal = kJobSignals[i];
    struct sigaction current {};
    // A signal the caller chose to ignore stays ignored.
    if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    sigemptyset(&handler.sa_mask);
    handler.sa_handler = signal == SIGTSTP ? onStop : onContinue;
    previous.installed[i] = ::sigaction(signal, &handler, &previous.action[i]) == 0;
  }
  ::tcsetattr(fd, TCSANOW, &keyTerminal.keys);
  // A signal that came meanwhile is handled now, the terminal in single keys.
  ::sigprocmask(SIG_SETMASK, &outside, nullptr);
}

void leaveKeyMode(const PreviousHandlers& previous) {
  const sigset_t handled = handledSignals();
  sigset_t outside;
  ::sigprocmask(SIG_BLOCK, &handled, &outside);
  ::tcsetattr(keyTerminal.fd, TCSANOW, &keyTerminal.saved);
  keyTerminal.active = 0;
  releaseTerminal();
  for (int i = 0; i < 2; ++i)
    if (previous.installed[i]) ::sigaction(kJobSignals[i], &previous.action[i], nullptr);
  // A signal that came meanwhile now acts as it would have without the wait.
  ::sigprocmask(SIG_SETMASK, &outside, nullptr);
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
  termios saved{};
  const bool terminal = ::isatty(keyboardFd) == 1 && ::tcgetattr(keyboardFd, &saved) == 0;
  PreviousHandlers previous;
  if (terminal) enterKeyMode(keyboardFd, saved, previous);
  const KeyAnswer answer = readAnswer(keyboardFd);
  if (terminal) leaveKeyMode(previous);
  return answer;
}

}  // namespace arcweave
