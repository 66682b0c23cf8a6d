// Placeholder until the command-line reader lands.
#include "run/command_line.h"

#include "scene/run_stop.h"

// Takes exactly two arguments, input name first, then scene name; any other count ends in
// showUsage's throw, so both indexings stay in range.
RunOptions parseCommandLine(const std::vector<std::string>& arguments, TextSink& console) {
  if (arguments.size() != 2) showUsage(console);
  RunOptions options;
  options.inputName = arguments[0];
  options.sceneName = arguments[1];
  return options;
}

void showUsage(TextSink& console) {
  (void)console;
  throw RunStop{kExitUsage, ""};
}
