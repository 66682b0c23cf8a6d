// The overwrite question: shown where the user sees it, answered by one key.
#include "startup/overwrite_question.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/run_stop.h"
#include "base/shown_text.h"
#include "startup/key_press.h"

namespace arcweave {

namespace {

[[noreturn]] void stopWithoutAnAnswer(const std::string& name, const KeyAnswer& key) {
  // Waiting on would never end, so the existing file stays and the run fails.
  const std::string why =
      key.error == 0 ? std::string("the keyboard input ended")
                     : "cannot read the keyboard: " + std::string(std::strerror(key.error));
  throw RunStop{kExitFailure, "arcweave: " + shownText(name) +
                                  " left unchanged, no answer to the overwrite question: " + why};
}

}  // namespace

bool askBeforeReplacing(const std::string& name, const RunOptions& options, TextSink& console,
                        int keyboardFd) {
  const std::string question = "File " + shownText(name) + " exists. Overwrite (y/n)?";
  writeLine(console, question);
  flushText(console);
  int keys = keyboardFd;
  if (options.inputName == "-") {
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

}  // namespace arcweave
