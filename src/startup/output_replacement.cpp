// The last step of an output file: its temporary file renamed over its name
// (or, for a file with several links, copied into it), each way refusing to
// lose a file that another program put there meanwhile.
#include "startup/output_replacement.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "base/run_stop.h"
#include "base/shown_text.h"
#include "startup/ending_signals.h"

namespace arcweave {

namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

[[noreturn]] void stop(const OutputFile& file, const std::string& what) {
  throw RunStop{kExitFailure, "arcweave: " + shownText(file.name) + what};
}

[[noreturn]] void stopCannotWrite(const OutputFile& file, int error) {
  throw RunStop{kExitFailure,
                "arcweave: cannot write " + shownText(file.name) + ": " + std::strerror(error)};
}

[[noreturn]] void stopCreatedMeanwhile(const OutputFile& file) {
  stop(file, " was created by another program while the scene was written; it was not replaced.");
}

[[noreturn]] void stopChangedMeanwhile(const OutputFile& file) {
  stop(file, " became another file while the scene was written; it was not replaced.");
}

bool sameAsAnswered(const OutputFile& file, const struct stat& now) {
  return now.st_dev == file.answered.st_dev && now.st_ino == file.answered.st_ino;
}

// False when the name holds nothing; a stop when it cannot be looked at.
bool statusNow(const OutputFile& file, struct stat& now) {
  if (::fstatat(file.folder, file.base.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) return true;
  if (errno != ENOENT) stopCannotWrite(file, errno);
  return false;
}

// What a new file gets: the usual 0666 less the umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The replaced file's mode, owner and group, as far as the process may set
// them: a setuid or setgid bit goes only with the owner and group it was for.
void takeOverOwnership(const OutputFile& file, const struct stat& replaced) {
  struct stat own {};
  mode_t mode = replaced.st_mode & 07777;
  bool kept = true;
  if (::fstat(file.fd, &own) != 0 ||
      ((own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) &&
       ::fchown(file.fd, replaced.st_uid, replaced.st_gid) != 0)) {
    // A user may still give a file of their own any group they are in.
    kept = own.st_uid == replaced.st_uid &&
           ::fchown(file.fd, static_cast<uid_t>(-1), replaced.st_gid) == 0;
  }
  if (!kept) mode &= static_cast<mode_t>(~(S_ISUID | S_ISGID));
  ::fchmod(file.fd, mode);
}

// Runs `step` with the ending signals held off, so that a signal sees the
// temporary file either still to remove or already in its place.
template <class Step>
int whileSignalsWait(Step step) {
  const sigset_t signals = endingSignals();
  sigset_t outside;
  ::sigprocmask(SIG_BLOCK, &signals, &outside);
  const int error = step();
  ::sigprocmask(SIG_SETMASK, &outside, nullptr);
  return error;
}

void tookItsName(OutputFile& file) {
  releaseTemporaryFile(file.signalSlot);
  file.signalSlot = -1;
  file.temporary.clear();
}

// Only if the name is still free: where the file system cannot rename so, a
// hard link, which cannot replace either, and then the temporary name removed.
void placeAtNewName(OutputFile& file) {
  ::fchmod(file.fd, newFileMode());
  const int error = whileSignalsWait([&] {
    const char* temporary = file.temporary.c_str();
    const char* base = file.base.c_str();
    int failed =
        ::renameat2(file.folder, temporary, file.folder, base, RENAME_NOREPLACE) == 0 ? 0 : errno;
    if (failed == EINVAL || failed == ENOSYS) {
      failed = ::linkat(file.folder, temporary, file.folder, base, 0) == 0 ? 0 : errno;
      if (failed == 0) ::unlinkat(file.folder, temporary, 0);
    }
    if (failed == 0) tookItsName(file);
    return failed;
  });
  if (error == EEXIST) stopCreatedMeanwhile(file);
  if (error != 0) stopCannotWrite(file, error);
}

// The folder lets no one but the file's owner (and its own) replace a file in it.
bool stickyFolderForbids(const OutputFile& file, const struct stat& replaced) {
  struct stat folder {};
  return ::fstat(file.folder, &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
         replaced.st_uid != ::geteuid() && folder.st_uid != ::geteuid();
}

void replaceByRename(OutputFile& file, const struct stat& replaced) {
  takeOverOwnership(file, replaced);
  const int error = whileSignalsWait([&] {
    if (::renameat(file.folder, file.temporary.c_str(), file.folder, file.base.c_str()) != 0)
      return errno;
    tookItsName(file);
    return 0;
  });
  if (error == EPERM && stickyFolderForbids(file, replaced))
    stop(file, " belongs to another user in a sticky folder, which forbids replacing it.");
  if (error != 0) stopCannotWrite(file, error);
}

bool writeAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Truncate and write: every other name of the file sees the new contents.
void copyIntoLinkedFile(OutputFile& file, const struct stat& replaced) {
  const int target =
      ::openat(file.folder, file.base.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  if (target < 0) stopCannotWrite(file, errno);
  struct stat opened {};
  if (::fstat(target, &opened) != 0 || opened.st_dev != replaced.st_dev ||
      opened.st_ino != replaced.st_ino) {
    ::close(target);
    stopChangedMeanwhile(file);
  }
  std::vector<char> chunk(kCopyChunk);
  int error = ::ftruncate(target, 0) == 0 ? 0 : errno;
  for (off_t offset = 0; error == 0;) {
    const ssize_t got = ::pread(file.fd, chunk.data(), chunk.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error = got < 0 ? errno : 0;
      break;
    }
    if (!writeAll(target, chunk.data(), static_cast<std::size_t>(got))) error = errno;
    offset += got;
  }
  if (::close(target) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) stopCannotWrite(file, error);
  removeTemporary(file);
}

}  // namespace

void checkNameUnchanged(const OutputFile& file, bool force) {
  if (file.temporary.empty()) return;
  struct stat now {};
  if (!statusNow(file, now)) return;
  if (!file.existed) stopCreatedMeanwhile(file);
  if (!force && !sameAsAnswered(file, now)) stopChangedMeanwhile(file);
}

void putInPlace(OutputFile& file, bool force) {
  if (file.temporary.empty()) return;
  checkNameUnchanged(file, force);
  struct stat now {};
  if (!statusNow(file, now)) return placeAtNewName(file);
  if (S_ISREG(now.st_mode) && now.st_nlink > 1) return copyIntoLinkedFile(file, now);
  replaceByRename(file, now);
}

}  // namespace arcweave
