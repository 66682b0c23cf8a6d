// RunStop: how any stage ends the run early. It is thrown below main and
// caught once there, so that every stage can also run inside a test.
#pragma once

#include <string>

namespace arcweave {

struct RunStop {
  int status = 0;      // the process exit status
  std::string report;  // one line for standard error; empty for none
};

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // bad input, missing file, failed read or write
inline constexpr int kExitUsage = 2;    // unacceptable command line

}  // namespace arcweave
