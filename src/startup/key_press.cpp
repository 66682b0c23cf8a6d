// Reading the answer to a yes-or-no question one key at a time. A terminal is
// switched to single keys without echo only for the wait: a signal that ends
// the process during it still leaves the terminal as it was found, and a stop
// gives the terminal back until the process is continued.
#include "startup/key_press.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace arcweave {

namespace {

// Every signal that can be caught and whose default action ends the process;
// the real-time signals, whose numbers are known only at run time, join them
// in handledSignals.
constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// The one piece of program state besides the random generator's: what the
// signal handlers need to give the terminal back and to take it again. It is
// changed only while every handled signal is blocked, so no handler sees it
// half made, and the terminal is in single-key mode exactly while `active`.
struct KeyTerminal {
  volatile sig_atomic_t active = 0;
  int fd = -1;
  termios saved{};  // the settings it was found with
  termios keys{};   // single keys without echo
};
KeyTerminal keyTerminal;

sigset_t handledSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kEndingSignals) sigaddset(&signals, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
  sigaddset(&signals, SIGTSTP);
  sigaddset(&signals, SIGCONT);
  return signals;
}

// Handlers make only async-signal-safe calls.
extern "C" void onEndingSignal(int signal) {
  if (keyTerminal.active) ::tcsetattr(keyTerminal.fd, TCSANOW, &keyTerminal.saved);
  // Installed to reset itself and leave the signal unblocked, so this ends
  // the process by the signal, and its exit status says so.
  ::raise(signal);
}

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

struct PreviousHandlers {
  struct sigaction action[NSIG] {};
  bool installed[NSIG]{};
};

void enterKeyMode(int fd, const termios& saved, PreviousHandlers& previous) {
  const sigset_t handled = handledSignals();
  sigset_t outside;
  ::sigprocmask(SIG_BLOCK, &handled, &outside);
  keyTerminal.fd = fd;
  keyTerminal.saved = saved;
  keyTerminal.keys = saved;
  keyTerminal.keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  keyTerminal.keys.c_cc[VMIN] = 1;
  keyTerminal.keys.c_cc[VTIME] = 0;
  keyTerminal.active = 1;
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (sigismember(&handled, signal) != 1 || ::sigaction(signal, nullptr, &current) != 0) continue;
    // A signal the caller chose to ignore stays ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction handler {};
    sigemptyset(&handler.sa_mask);
    if (signal == SIGTSTP) {
      handler.sa_handler = onStop;
    } else if (signal == SIGCONT) {
      handler.sa_handler = onContinue;
    } else {
      handler.sa_handler = onEndingSignal;
      handler.sa_flags = SA_RESETHAND | SA_NODEFER;
    }
    previous.installed[signal] = ::sigaction(signal, &handler, &previous.action[signal]) == 0;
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
  for (int signal = 1; signal < NSIG; ++signal)
    if (previous.installed[signal]) ::sigaction(signal, &previous.action[signal], nullptr);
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
