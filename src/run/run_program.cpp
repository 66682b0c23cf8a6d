// The run's stages in order.
#include "run/run_program.h"

void runProgram(const std::vector<std::string>& arguments, TextSink& console, int keyboardFd) {
  (void)arguments;
  (void)console;
  (void)keyboardFd;
}
