// Writing an output file so that it is replaced whole or not at all.
#include "startup/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace arcweave {

namespace {

// As the system resolves a path; beyond this many links it refuses too.
constexpr int kMostLinks = 40;

// What a new file gets: the usual 0666 less the umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputFile::OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  std::swap(name, other.name);
  std::swap(target, other.target);
  std::swap(temporary, other.temporary);
  std::swap(fd, other.fd);
  return *this;
}

OutputFile::~OutputFile() {
  if (!temporary.empty()) ::unlink(temporary.c_str());
}

std::string followLinks(const std::string& name) {
  std::string path = name;
  for (int links = 0; links < kMostLinks; ++links) {
    std::vector<char> text(4096);
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) >= text.size()) return path;
    const std::string link(text.data(), static_cast<std::size_t>(length));
    path = !link.empty() && link[0] == '/' ? link : folderOf(path) + "/" + link;
  }
  return path;
}

bool openOutputFile(const std::string& name, const std::string& target, const struct stat* existing,
                    OutputFile& file) {
  file = OutputFile{};
  file.name = name;
  file.target = target;
  if (existing == nullptr || S_ISREG(existing->st_mode)) {
    std::string pattern = folderOf(target) + "/." + baseOf(target) + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
      ::fchmod(fd, existing ? existing->st_mode & 07777 : newFileMode());
      file.temporary = pattern;
      file.fd = fd;
      return true;
    }
    // A folder that takes no new file may still hold a file that can be
    // written: that one is written in place, as it always could be.
    if (existing == nullptr) return false;
  }
  const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  file.fd = fd;
  return true;
}

bool replaceTarget(OutputFile& file) {
  if (file.temporary.empty()) return true;
  if (::rename(file.temporary.c_str(), file.target.c_str()) != 0) return false;
  file.temporary.clear();
  return true;
}

}  // namespace arcweave
