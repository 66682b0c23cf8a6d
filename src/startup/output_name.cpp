// Following a name to the place of its file by hand, one last-component
// link at a time, each in the folder it stands in, as the system would.
#include "startup/output_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

namespace arcweave {

namespace {

// As the system resolves a path; beyond this many links it refuses too.
constexpr int kMostLinks = 40;

bool isSharedStickyFolder(const struct stat& folder) {
  return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
}

// The rule the system's protected_symlinks setting applies.
bool mayFollow(int folder, const struct stat& link) {
  struct stat status {};
  if (::fstat(folder, &status) != 0 || !isSharedStickyFolder(status)) return true;
  return link.st_uid == ::geteuid() || link.st_uid == status.st_uid;
}

bool readLinkAt(int folder, const std::string& base, std::string& target) {
  std::vector<char> text(4096);
  for (;;) {
    const ssize_t length = ::readlinkat(folder, base.c_str(), text.data(), text.size());
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) < text.size()) {
      target.assign(text.data(), static_cast<std::size_t>(length));
      return true;
    }
    text.resize(text.size() * 2);
  }
}

}  // namespace

FileIdentity identityOf(const struct stat& status) {
  if (S_ISCHR(status.st_mode)) return {};
  return {true, status.st_dev, status.st_ino};
}

FileIdentity identityOfDescriptor(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? identityOf(status) : FileIdentity{};
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ResolvedName resolveName(const std::string& name) {
  ResolvedName resolved;
  std::string path = name;
  // A relative link target is relative to the folder of the link.
  int from = AT_FDCWD;
  for (int links = 0;; ++links) {
    // The folder before stays open until this one is: it may be where it is found.
    OwnedDescriptor opened(
        ::openat(from, folderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    resolved.folder = std::move(opened);
    const int folder = resolved.folder.fd;
    resolved.base = baseOf(path);
    resolved.exists = false;
    resolved.folderIdentity = {};
    if (folder < 0) {
      resolved.error = errno;
      return resolved;
    }
    from = folder;
    struct stat status {};
    if (::fstat(folder, &status) == 0) resolved.folderIdentity = identityOf(status);
    if (resolved.base.empty() || resolved.base == "." || resolved.base == "..") {
      resolved.error = EISDIR;
      return resolved;
    }
    if (::fstatat(folder, resolved.base.c_str(), &resolved.status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) resolved.error = errno;
      return resolved;
    }
    resolved.exists = true;
    if (!S_ISLNK(resolved.status.st_mode)) return resolved;
    if (!mayFollow(folder, resolved.status)) {
      resolved.foreignLink = true;
      return resolved;
    }
    if (links == kMostLinks) {
      resolved.error = ELOOP;
      return resolved;
    }
    if (!readLinkAt(folder, resolved.base, path)) {
      resolved.error = errno;
      return resolved;
    }
  }
}

bool sameName(const ResolvedName& a, const ResolvedName& b) {
  return sameFile(a.folderIdentity, b.folderIdentity) && a.base == b.base;
}

}  // namespace arcweave
