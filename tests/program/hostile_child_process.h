// Running the real program on hostile input from a test: a fresh folder, the
// program as a child process with pipes on its standard streams, and its exit
// status and resource use as the system reports them.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "e2e/golden_case.h"

namespace arcweave {

namespace hostile {

namespace fs = std::filesystem;

inline fs::path freshFolder() {
  char pattern[] = "/tmp/arcweave-hostile-XXXXXX";
  if (!::mkdtemp(pattern)) std::abort();
  return pattern;
}

inline std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The run's temporary files: the folder's names that start with a dot.
inline std::vector<std::string> temporariesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string()[0] == '.') names.push_back(entry.path().filename());
  return names;
}

// A file of the golden case whose output a hostile input must reproduce, as
// the golden runner reads it (shared files and the usage text put in).
inline std::string goldenFile(const std::string& caseName, const std::string& file) {
  return golden::caseFile(fs::path(ARCWEAVE_SOURCE_DIR) / "tests/e2e/cases" / caseName, file)
      .value_or("");
}

struct Child {
  pid_t pid = -1;
  int keys = -1;     // write end of its standard input
  int console = -1;  // read end of its standard output
};

// The user a run without privileges runs as, when the test itself runs as root.
constexpr uid_t kUnprivilegedUser = 65534;  // nobody
// The exit status of a child that could not become that user; the program never exits so.
constexpr int kCannotSwitchUser = 125;

// How the child is started besides its pipes.
struct ChildSetup {
  bool ownSession = false;           // a session of its own, without a controlling terminal
  bool standardInputClosed = false;  // descriptor 0 closed instead of the keys' pipe
  bool unprivileged = false;         // as kUnprivilegedUser when the test runs as root
  // Standard output or standard error appended to this file of the folder
  // instead of the console pipe or the file "stderr"; empty: not so.
  std::string consoleAppendedTo{};
  std::string errorsAppendedTo{};
  bool consoleDiscarded = false;  // standard output on /dev/null
  rlim_t addressSpace = 0;        // the child's RLIMIT_AS in bytes; 0: as the test's
  rlim_t openFiles = 0;           // the child's RLIMIT_NOFILE; 0: as the test's
};

// Hands the folder and everything in it to the user an unprivileged run runs
// as, keeping their modes; nothing to do when the test is not root.
inline bool handToUnprivilegedUser(const fs::path& folder) {
  if (::geteuid() != 0) return true;
  bool handed = ::chown(folder.c_str(), kUnprivilegedUser, kUnprivilegedUser) == 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    handed = ::lchown(entry.path().c_str(), kUnprivilegedUser, kUnprivilegedUser) == 0 && handed;
  return handed;
}

// Starts the program in `folder` with `arguments`; standard error goes to the file "stderr" there.
inline Child startProgram(const fs::path& folder, const std::vector<std::string>& arguments,
                          const ChildSetup& setup = {}) {
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) std::abort();
  Child child;
  child.pid = ::fork();
  if (child.pid == 0) {
    const auto appended = [&](const std::string& name) {
      return ::open((folder / name).c_str(), O_WRONLY | O_APPEND);
    };
    const int err = setup.errorsAppendedTo.empty()
                        ? ::open((folder / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
                        : appended(setup.errorsAppendedTo);
    const int console = setup.consoleDiscarded            ? ::open("/dev/null", O_WRONLY)
                        : setup.consoleAppendedTo.empty() ? out[1]
                                                          : appended(setup.consoleAppendedTo);
    if (::chdir(folder.c_str()) != 0 || err < 0 || console < 0) _exit(126);
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(console, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (setup.standardInputClosed) ::close(STDIN_FILENO);
    // Every signal at its default action, as a shell starts a program,
    // whatever the test process has set for itself.
    for (int signal = 1; signal < NSIG; ++signal) ::signal(signal, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // A signal whose default action dumps core leaves no core in the folder.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    const rlimit addressSpace{setup.addressSpace, setup.addressSpace};
    if (setup.addressSpace != 0 && ::setrlimit(RLIMIT_AS, &addressSpace) != 0) _exit(126);
    const rlimit openFiles{setup.openFiles, setup.openFiles};
    if (setup.openFiles != 0 && ::setrlimit(RLIMIT_NOFILE, &openFiles) != 0) _exit(126);
    if (setup.ownSession && ::setsid() < 0) _exit(126);
    if (setup.unprivileged && ::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedUser) != 0 ||
         ::setuid(kUnprivilegedUser) != 0))
      _exit(kCannotSwitchUser);
    std::vector<char*> argv{const_cast<char*>(ARCWEAVE_BINARY)};
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(ARCWEAVE_BINARY, argv.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  child.keys = in[1];
  child.console = out[0];
  return child;
}

// Reads the console until `wanted` has appeared in it (any text: until it
// ends); false if it ended first.
inline bool readConsoleUntil(const Child& child, std::string& console,
                             const std::string& wanted = "") {
  char bytes[65536];
  while (wanted.empty() || console.find(wanted) == std::string::npos) {
    const ssize_t got = ::read(child.console, bytes, sizeof bytes);
    if (got <= 0) return wanted.empty();
    console.append(bytes, static_cast<std::size_t>(got));
  }
  return true;
}

struct Ended {
  int status = -1;          // exit status, or 128 + signal
  long peakResidentKb = 0;  // the child's peak resident set size
};

inline Ended awaitEnd(Child& child) {
  if (child.keys >= 0) ::close(child.keys);
  child.keys = -1;
  int wstatus = 0;
  rusage usage{};
  ::wait4(child.pid, &wstatus, 0, &usage);
  if (child.console >= 0) ::close(child.console);
  child.console = -1;
  Ended ended;
  ended.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  ended.peakResidentKb = usage.ru_maxrss;
  return ended;
}

struct Finished {
  std::string console;
  int status = -1;
};

// One whole run with `keys` on standard input.
inline Finished runProgram(const fs::path& folder, const std::vector<std::string>& arguments,
                           const std::string& keys = "", const ChildSetup& setup = {}) {
  Child child = startProgram(folder, arguments, setup);
  if (!keys.empty() && ::write(child.keys, keys.data(), keys.size()) < 0) std::abort();
  ::close(child.keys);
  child.keys = -1;
  Finished run;
  readConsoleUntil(child, run.console);
  run.status = awaitEnd(child).status;
  return run;
}

}  // namespace hostile

}  // namespace arcweave
