// Writing an output file so that it is replaced whole or not at all: the
// temporary file beside it, made so that an ending signal can remove it.
#include "startup/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <utility>

#include "startup/ending_signals.h"

namespace arcweave {

namespace {

constexpr std::size_t kRandomCharacters = 6;
constexpr std::size_t kUsualNameLimit = 255;
constexpr int kMostTries = 100;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::size_t nameLimit(int folder) {
  struct statfs system {};
  if (::fstatfs(folder, &system) != 0 || system.f_namelen <= 0) return kUsualNameLimit;
  return static_cast<std::size_t>(system.f_namelen);
}

std::string randomCharacters() {
  unsigned char bytes[kRandomCharacters] = {};
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    // Not secret, only unlikely to be taken: O_EXCL settles any clash.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mixed =
        static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(::getpid()) << 16);
    for (unsigned char& byte : bytes) {
      byte = static_cast<unsigned char>(mixed);
      mixed = mixed * 6364136223846793005UL + 1442695040888963407UL;
      mixed ^= mixed >> 29;
    }
  }
  std::string text;
  for (const unsigned char byte : bytes) text += kAlphabet[byte % (sizeof kAlphabet - 1)];
  return text;
}

// A file of ours in the folder that only we can read yet; it is held for
// the ending signals from the moment it exists. Returns the descriptor or -1.
int createTemporary(OutputFile& file) {
  const std::string stem = temporaryStem(file.base, nameLimit(file.folder));
  const sigset_t signals = endingSignals();
  for (int tries = 0; tries < kMostTries; ++tries) {
    const std::string name = stem + randomCharacters();
    sigset_t outside;
    ::sigprocmask(SIG_BLOCK, &signals, &outside);
    const int fd = ::openat(file.folder, name.c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    const int error = errno;
    if (fd >= 0) {
      file.temporary = name;
      file.signalSlot = holdTemporaryFile(file.folder, name);
    }
    ::sigprocmask(SIG_SETMASK, &outside, nullptr);
    if (fd >= 0 || error != EEXIST) {
      errno = error;
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

bool folderRefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS;
}

}  // namespace

std::string temporaryStem(const std::string& base, std::size_t limit) {
  const std::size_t around = 2 + kRandomCharacters;  // the two dots and the random part
  std::string middle = base;
  if (around + base.size() > limit) {
    const std::size_t kept = limit > around ? limit - around : 0;
    const std::size_t tail = kept / 2;
    middle = base.substr(0, kept - tail) + base.substr(base.size() - tail);
  }
  return "." + middle + ".";
}

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  std::swap(name, other.name);
  std::swap(folder, other.folder);
  std::swap(base, other.base);
  std::swap(existed, other.existed);
  std::swap(answered, other.answered);
  std::swap(temporary, other.temporary);
  std::swap(fd, other.fd);
  std::swap(signalSlot, other.signalSlot);
  std::swap(inPlaceBecause, other.inPlaceBecause);
  return *this;
}

OutputFile::~OutputFile() {
  removeTemporary(*this);
  if (fd >= 0) ::close(fd);
  if (folder >= 0) ::close(folder);
}

void removeTemporary(OutputFile& file) {
  if (file.temporary.empty()) return;
  ::unlinkat(file.folder, file.temporary.c_str(), 0);
  releaseTemporaryFile(file.signalSlot);
  file.signalSlot = -1;
  file.temporary.clear();
}

int openOutputFile(const std::string& name, ResolvedName& resolved, OutputFile& file) {
  file = OutputFile{};
  file.name = name;
  file.base = resolved.base;
  file.folder = std::exchange(resolved.folder.fd, -1);
  const bool regularOrNew = !resolved.exists || S_ISREG(resolved.status.st_mode);
  if (regularOrNew) {
    const int fd = createTemporary(file);
    if (fd >= 0) {
      file.fd = fd;
      return 0;
    }
    const int error = errno;
    // A new name cannot be had where no new file can be made, and any other
    // failure leaves nothing safe to write into.
    if (!resolved.exists || !folderRefusesNewFiles(error)) return error;
    file.inPlaceBecause = error;
  }
  const int fd =
      ::openat(file.folder, file.base.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  file.fd = fd;
  return 0;
}

}  // namespace arcweave
