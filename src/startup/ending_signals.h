// What a signal that ends the program undoes first: every temporary file of
// the run is removed and a terminal in single keys gets its settings back;
// then the signal ends the program as it would have, exit status and all.
// Only SIGKILL (and a power cut) can leave a temporary file behind.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace arcweave {

// Installs the one set of handlers for the signals whose default action ends
// the process, once; a signal the caller ignores or handles itself is left so.
void catchEndingSignals();

// The signals those handlers catch, for blocking them around a change they read.
sigset_t endingSignals();

// From now on an ending signal removes `name` in the folder `folderFd` (both
// kept by the caller until the release). Returns the slot to release.
int holdTemporaryFile(int folderFd, std::string_view name);
// The file is gone or has taken its place: a signal leaves it alone.
void releaseTemporaryFile(int slot);

// While held, an ending signal first gives terminal `fd` the settings `saved`.
void holdTerminal(int fd, const termios& saved);
void releaseTerminal();

}  // namespace arcweave
