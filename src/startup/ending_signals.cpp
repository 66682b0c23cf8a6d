// The handlers of the signals that end the program. What they undo is
// prepared beforehand in fixed slots, changed only while those signals are
// blocked, so that a handler only makes async-signal-safe calls on whole entries.
#include "startup/ending_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>

namespace arcweave {

namespace {

// Every signal that can be caught and whose default action ends the process;
// the real-time signals, whose numbers are known only at run time, join them
// in endingSignals.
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

// A run has a few outputs; each holds one temporary file at a time.
constexpr int kSlots = 8;

struct TemporarySlot {
  volatile sig_atomic_t used = 0;
  int folder = -1;
  char name[NAME_MAX + 1] = {};
};

struct HeldTerminal {
  volatile sig_atomic_t held = 0;
  int fd = -1;
  termios saved{};
};

// With the random generator's, the program's only state outside a call.
TemporarySlot temporarySlots[kSlots];
HeldTerminal heldTerminal;
bool installed = false;

// Runs `change` with every ending signal blocked.
template <class Change>
void whileBlocked(Change change) {
  const sigset_t signals = endingSignals();
  sigset_t outside;
  ::sigprocmask(SIG_BLOCK, &signals, &outside);
  change();
  ::sigprocmask(SIG_SETMASK, &outside, nullptr);
}

extern "C" void onEndingSignal(int signal) {
  for (TemporarySlot& slot : temporarySlots)
    if (slot.used) ::unlinkat(slot.folder, slot.name, 0);
  if (heldTerminal.held) ::tcsetattr(heldTerminal.fd, TCSANOW, &heldTerminal.saved);
  // Installed to reset itself and leave the signal unblocked, so this ends
  // the process by the signal, and its exit status says so.
  ::raise(signal);
}

}  // namespace

sigset_t endingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (const int signal : kEndingSignals) sigaddset(&signals, signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&signals, signal);
  return signals;
}

void catchEndingSignals() {
  if (installed) return;
  installed = true;
  const sigset_t signals = endingSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    struct sigaction current {};
    if (sigismember(&signals, signal) != 1 || ::sigaction(signal, nullptr, &current) != 0) continue;
    if (current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO) != 0) continue;
    struct sigaction handler {};
    handler.sa_handler = onEndingSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(signal, &handler, nullptr);
  }
}

int holdTemporaryFile(int folderFd, std::string_view name) {
  assert(name.size() <= NAME_MAX);
  int taken = -1;
  whileBlocked([&] {
    for (int slot = 0; slot < kSlots && taken < 0; ++slot) {
      if (temporarySlots[slot].used) continue;
      TemporarySlot& entry = temporarySlots[slot];
      entry.folder = folderFd;
      std::memcpy(entry.name, name.data(), name.size());
      entry.name[name.size()] = '\0';
      entry.used = 1;
      taken = slot;
    }
  });
  assert(taken >= 0 && "more outputs than temporary slots");
  return taken;
}

void releaseTemporaryFile(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  whileBlocked([&] { temporarySlots[slot].used = 0; });
}

void holdTerminal(int fd, const termios& saved) {
  whileBlocked([&] {
    heldTerminal.fd = fd;
    heldTerminal.saved = saved;
    heldTerminal.held = 1;
  });
}

void releaseTerminal() {
  whileBlocked([&] { heldTerminal.held = 0; });
}

}  // namespace arcweave
