// Opening the run's two files: the control-point file first, so that a
// missing one is reported before any question, then the scene file, created
// empty once an existing one may be replaced.
#include "startup/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "startup/command_line.h"
#include "startup/key_press.h"
#include "base/run_stop.h"

namespace {

// Any way the input cannot be read as a file, a directory included, counts as missing.
int openInput(const std::string& name, struct stat& status) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Replacing the file being read would destroy the data still to be read.
bool isSameFile(const std::string& sceneName, const struct stat& input) {
  struct stat scene{};
  return ::stat(sceneName.c_str(), &scene) == 0 && scene.st_dev == input.st_dev &&
         scene.st_ino == input.st_ino;
}

[[noreturn]] void stopWithInputClosed(int inputFd, RunStop stop) {
  ::close(inputFd);
  throw stop;
}

// True for yes, false for no.
bool askBeforeReplacing(const std::string& sceneName, TextSink& console, int keyboardFd,
                        int inputFd) {
  writeLine(console, "File " + sceneName + " exists. Overwrite (y/n)?");
  flushText(console);
  const KeyAnswer key = readYesNo(keyboardFd);
  if (key.answer == 'Y') return true;
  if (key.answer == 'N') {
    ::close(inputFd);
    return false;
  }
  // Waiting on would never end, so the existing file stays and the run fails.
  const std::string why = key.error == 0
                              ? std::string("the keyboard input ended")
                              : "cannot read the keyboard: " + std::string(std::strerror(key.error));
  stopWithInputClosed(inputFd, RunStop{kExitFailure, "arcweave: " + sceneName +
                                                         " left unchanged, no answer to the "
                                                         "overwrite question: " + why});
}

}  // namespace

bool fileExists(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool openRunFiles(const RunOptions& options, TextSink& console, int keyboardFd, InputFile& input,
                  TextSink& scene) {
  struct stat inputStatus{};
  const int inputFd = openInput(options.inputName, inputStatus);
  if (inputFd < 0) {
    writeLine(console, "File " + options.inputName + " not found.");
    writeUsageText(console);
    throw RunStop{kExitFailure, ""};
  }
  if (isSameFile(options.sceneName, inputStatus)) {
    writeLine(console, "File " + options.sceneName + " is the input file.");
    stopWithInputClosed(inputFd, RunStop{kExitFailure, ""});
  }
  if (fileExists(options.sceneName) &&
      !askBeforeReplacing(options.sceneName, console, keyboardFd, inputFd))
    return false;
  const int sceneFd = ::open(options.sceneName.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
  if (sceneFd < 0) {
    const int error = errno;
    stopWithInputClosed(inputFd, RunStop{kExitFailure, "arcweave: cannot create " +
                                                           options.sceneName + ": " +
                                                           std::strerror(error)});
  }
  input = inputFromDescriptor(options.inputName, inputFd);
  scene = fileSink(options.sceneName, sceneFd);
  return true;
}
