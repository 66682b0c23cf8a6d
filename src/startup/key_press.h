// Single key presses for a yes-or-no question: from a terminal without echo
// and without waiting for Enter, from anything else byte by byte.
#pragma once

namespace arcweave {

struct KeyAnswer {
  char answer = 0;  // 'Y' or 'N'; 0 when the keys ended or failed first
  int error = 0;    // the system's error number of a failed read; 0 at the end of the keys
};

// Reads keys from `keyboardFd` until one is y or n, in either case, ignoring
// every other key. A terminal gets back its own settings on every way out,
// a signal that ends the process during the wait included; a stop gives them
// back while the process is stopped, and the wait goes on in single keys once
// it is continued. Signals the caller ignores stay ignored.
KeyAnswer readYesNo(int keyboardFd);

}  // namespace arcweave
