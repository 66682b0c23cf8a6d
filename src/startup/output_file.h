// An output file the run writes (the scene file, the preview): into a
// temporary file beside it that replaces it only when the run ends normally,
// so that a run that stops leaves an existing file as it was and creates no
// new one; or, for standard output and files that are not regular (a FIFO,
// /dev/null), straight into the file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace arcweave {

struct OutputFile {
  std::string name;       // as given, for messages
  std::string target;     // where the finished file goes: the name, through any symbolic links
  std::string temporary;  // the file being written; empty when writing straight to the target
  int fd = -1;

  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A temporary file that never replaced its target is removed.
  ~OutputFile();
};

// The folder a path's last part stands in ("." where it names none), and that part.
std::string folderOf(const std::string& path);
std::string baseOf(const std::string& path);

// The path a name leads to once every symbolic link on the way is followed;
// the last one may point at a file that does not exist yet.
std::string followLinks(const std::string& name);

// Opens the named file for writing, as above. `existing` is the target's
// status when it exists (its permission bits are kept), null for a new name.
// On failure returns false with errno set; nothing is created or changed.
bool openOutputFile(const std::string& name, const std::string& target, const struct stat* existing,
                    OutputFile& file);

// Moves the finished temporary file over the target; true when there was
// nothing to move. False with errno set when the rename fails.
bool replaceTarget(OutputFile& file);

}  // namespace arcweave
