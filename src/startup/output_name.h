// Which file a name stands for: its folder, opened by the system, and its
// last component there once every symbolic link in that place has been
// followed, the last one possibly dangling. Two names are one file when
// their folders are one folder and those last components are equal, whether
// or not the file exists yet.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <unistd.h>

#include <string>
#include <utility>

namespace arcweave {

// A descriptor closed with its owner and handed on when moved.
struct OwnedDescriptor {
  int fd = -1;

  OwnedDescriptor() = default;
  explicit OwnedDescriptor(int descriptor) : fd(descriptor) {}
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept {
    std::swap(fd, other.fd);
    return *this;
  }
  ~OwnedDescriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Which file a descriptor or an existing name stands for, to tell the input
// file from the outputs whatever names they go by.
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
};

// A terminal or /dev/null may be both read and written without harm, so
// only other files have an identity.
FileIdentity identityOf(const struct stat& status);
FileIdentity identityOfDescriptor(int fd);
bool sameFile(const FileIdentity& a, const FileIdentity& b);

struct ResolvedName {
  OwnedDescriptor folder;       // opened with O_PATH; -1 when the folder cannot be had
  FileIdentity folderIdentity;  // kept when the folder is handed on
  std::string base;             // the last component in that folder
  bool exists = false;          // `status` then holds what `base` names, not followed
  struct stat status {};
  // 0, or why the name cannot be followed to a file: the folder's error,
  // ELOOP for a loop of links or too many, EISDIR for a name that ends in a folder.
  int error = 0;
  // Stopped at a symbolic link in a sticky folder that others may write, one
  // owned by neither the running user nor the folder's owner: the system
  // follows none such, so neither does the program.
  bool foreignLink = false;
};

ResolvedName resolveName(const std::string& name);

// True when both names were followed to the same folder and last component.
bool sameName(const ResolvedName& a, const ResolvedName& b);

// The folder a path's last part stands in ("." where it names none), and that part.
std::string folderOf(const std::string& path);
std::string baseOf(const std::string& path);

}  // namespace arcweave
