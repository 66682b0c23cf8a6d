// Placeholder until the file opening lands.
#include "run/run_files.h"

#include <fcntl.h>
#include <unistd.h>

#include "scene/run_stop.h"

// Opens the input before the scene file, so that an input that cannot be opened stops the run
// while an earlier scene still has its contents.
bool fileExists(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDWR);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

RunFiles openRunFiles(const RunOptions& options, TextSink& console, int keyboardFd) {
  (void)keyboardFd;
  const int in = ::open(options.inputName.c_str(), O_RDONLY);
  if (in < 0) {
    writeLine(console, "File " + options.inputName + " not found.");
    throw RunStop{kExitFailure, ""};
  }
  // An existing file is emptied here but keeps its mode; a new one gets 0666 less the umask.
  const int out = ::open(options.sceneName.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) throw RunStop{kExitFailure, "arcweave: cannot create " + options.sceneName};
  return RunFiles{inputFromDescriptor(options.inputName, in), fileSink(options.sceneName, out)};
}
