// Opening the run's files: the control-point file first, so that a missing
// one is reported before any question, then the scene file. The input file
// is never the scene file: that is checked before the question, again once
// the scene file's own path is known, and again before it is replaced.
#include "startup/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/run_stop.h"
#include "startup/command_line.h"
#include "startup/key_press.h"

namespace arcweave {

namespace {

constexpr const char* kStandardStream = "-";

std::string reason(int error) { return std::strerror(error); }

// A terminal or /dev/null may be both read and written without harm, so
// only other files count as one file.
FileIdentity identityOf(const struct stat& status) {
  if (S_ISCHR(status.st_mode)) return {};
  return {true, status.st_dev, status.st_ino};
}

FileIdentity identityOfDescriptor(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? identityOf(status) : FileIdentity{};
}

FileIdentity identityOfName(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 ? identityOf(status) : FileIdentity{};
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

[[noreturn]] void stopAsTheInputFile(const std::string& sceneName, TextSink& console) {
  writeLine(console, "File " + sceneName + " is the input file.");
  throw RunStop{kExitFailure, ""};
}

// Any way the input cannot be read as a file, a directory included, counts
// as missing; the system's reason goes to standard error.
void openInput(const RunOptions& options, TextSink& console, RunFiles& files) {
  if (options.inputName == kStandardStream) {
    files.input = inputFromDescriptor(options.inputName, STDIN_FILENO);
    files.inputIdentity = identityOfDescriptor(STDIN_FILENO);
    return;
  }
  int error = 0;
  const int fd = ::open(options.inputName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0) {
    error = errno;
  } else if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
  }
  if (error != 0) {
    writeLine(console, "File " + options.inputName + " not found.");
    writeUsageText(console);
    throw RunStop{kExitFailure,
                  "arcweave: cannot open " + options.inputName + ": " + reason(error)};
  }
  files.input = inputFromDescriptor(options.inputName, fd, status);
  files.inputIdentity = identityOf(status);
}

[[noreturn]] void stopWithoutAnAnswer(const std::string& sceneName, const KeyAnswer& key) {
  // Waiting on would never end, so the existing file stays and the run fails.
  const std::string why = key.error == 0 ? std::string("the keyboard input ended")
                                         : "cannot read the keyboard: " + reason(key.error);
  throw RunStop{kExitFailure, "arcweave: " + sceneName +
                                  " left unchanged, no answer to the overwrite question: " + why};
}

// True for yes, false for no. With the points on standard input, the keys
// come from the terminal the program was started from.
bool askBeforeReplacing(const std::string& name, const RunOptions& options, TextSink& console,
                        int keyboardFd) {
  const std::string question = "File " + name + " exists. Overwrite (y/n)?";
  writeLine(console, question);
  flushText(console);
  int keys = keyboardFd;
  if (options.inputName == kStandardStream) {
    keys = ::open("/dev/tty", O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (keys < 0) stopWithoutAnAnswer(name, KeyAnswer{0, errno});
  }
  // Someone at a terminal whose console goes to a file must still see it.
  if (console.fd >= 0 && ::isatty(console.fd) != 1 && ::isatty(keys) == 1) {
    const std::string line = question + "\r\n";
    [[maybe_unused]] const ssize_t shown = ::write(STDERR_FILENO, line.data(), line.size());
  }
  const KeyAnswer key = readYesNo(keys);
  if (keys != keyboardFd) ::close(keys);
  if (key.answer == 'Y') return true;
  if (key.answer == 'N') return false;
  stopWithoutAnAnswer(name, key);
}

[[noreturn]] void stopCannotCreate(const std::string& sceneName, int error) {
  throw RunStop{kExitFailure, "arcweave: cannot create " + sceneName + ": " + reason(error)};
}

// A named output file, opened for writing without emptying anything yet.
void openNamedOutput(const std::string& name, TextSink& console, const RunFiles& files,
                     OutputFile& file) {
  const std::string target = followLinks(name);
  struct stat status {};
  const bool exists = ::stat(target.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) stopCannotCreate(name, EISDIR);
  // The name may have been pointed at the input while the question waited.
  if (exists && sameFile(identityOf(status), files.inputIdentity))
    stopAsTheInputFile(name, console);
  if (!openOutputFile(name, target, exists ? &status : nullptr, file))
    stopCannotCreate(name, errno);
  if (!file.temporary.empty()) return;
  // Written in place: only now, after the check on the open file itself, is it emptied.
  struct stat opened {};
  if (::fstat(file.fd, &opened) == 0 && sameFile(identityOf(opened), files.inputIdentity))
    stopAsTheInputFile(name, console);
  if (S_ISREG(opened.st_mode) && ::ftruncate(file.fd, 0) != 0) stopCannotCreate(name, errno);
}

// The preview includes the scene file, which it can only where that is a
// regular file (or a new name, which the run makes one): a device, a pipe or
// a socket gives it nothing to read, or never ends. A folder is refused as
// the scene file's own name is.
void stopUnlessIncludable(const std::string& sceneName, TextSink& console) {
  struct stat status {};
  if (::stat(sceneName.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
    return;
  writeLine(console,
            "File " + sceneName + " is not a regular file: the preview cannot include it.");
  throw RunStop{kExitFailure, ""};
}

// The preview and the scene file it includes must be two files.
bool sameOutput(const std::string& preview, const std::string& scene) {
  const std::string previewTarget = followLinks(preview);
  const std::string sceneTarget = followLinks(scene);
  return previewTarget == sceneTarget ||
         sameFile(identityOfName(previewTarget), identityOfName(sceneTarget));
}

}  // namespace

bool fileExists(const std::string& name) {
  struct stat status {};
  return ::stat(name.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool openRunFiles(const RunOptions& options, TextSink& console, int keyboardFd, RunFiles& files,
                  TextSink& sceneSink) {
  openInput(options, console, files);
  const bool toStandardOutput = options.sceneName == kStandardStream;
  const FileIdentity scene =
      toStandardOutput ? identityOfDescriptor(STDOUT_FILENO) : identityOfName(options.sceneName);
  if (sameFile(scene, files.inputIdentity)) stopAsTheInputFile(options.sceneName, console);

  if (toStandardOutput) {
    sceneSink = fileSink("standard output", STDOUT_FILENO);
    return true;
  }
  if (options.writePreview) {
    stopUnlessIncludable(options.sceneName, console);
    if (sameFile(identityOfName(options.previewName), files.inputIdentity))
      stopAsTheInputFile(options.previewName, console);
    if (sameOutput(options.previewName, options.sceneName)) {
      writeLine(console, "File " + options.previewName + " is the output file.");
      throw RunStop{kExitFailure, ""};
    }
  }
  if (fileExists(options.sceneName) && !options.replaceWithoutAsking &&
      !askBeforeReplacing(options.sceneName, options, console, keyboardFd))
    return false;
  if (options.writePreview && fileExists(options.previewName) && !options.replaceWithoutAsking &&
      !askBeforeReplacing(options.previewName, options, console, keyboardFd))
    return false;
  openNamedOutput(options.sceneName, console, files, files.scene);
  if (options.writePreview) openNamedOutput(options.previewName, console, files, files.preview);
  sceneSink = fileSink(options.sceneName, files.scene.fd);
  return true;
}

namespace {

void replaceOutput(const RunFiles& files, OutputFile& file) {
  if (file.temporary.empty()) return;
  if (sameFile(identityOfName(file.target), files.inputIdentity))
    throw RunStop{kExitFailure,
                  "arcweave: " + file.name + " left unchanged: it has become the input file"};
  if (!replaceTarget(file))
    throw RunStop{kExitFailure, "arcweave: cannot write " + file.name + ": " + reason(errno)};
}

}  // namespace

void replaceOutputFiles(RunFiles& files) {
  replaceOutput(files, files.scene);
  replaceOutput(files, files.preview);
}

std::string absoluteSceneName(const RunOptions& options) {
  const std::string& name = options.sceneName;
  if (!name.empty() && name[0] == '/') return name;
  char* real = ::realpath(folderOf(name).c_str(), nullptr);
  if (!real) return name;
  std::string path = real;
  std::free(real);
  return path + "/" + baseOf(name);
}

}  // namespace arcweave
