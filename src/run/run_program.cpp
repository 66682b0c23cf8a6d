// The run's stages in order: command line and files, the first segment, the
// path loop with its completion.
#include "run/run_program.h"

#include "run/command_line.h"
#include "run/first_segment.h"
#include "run/path_loop.h"
#include "run/path_state.h"
#include "run/run_files.h"

void runProgram(const std::vector<std::string>& arguments, TextSink& console, int keyboardFd) {
  const RunOptions options = parseCommandLine(arguments, console);
  RunFiles files = openRunFiles(options, console, keyboardFd);
  PathState path;
  runFirstSegment(path, options, files.input, console, files.scene);
  runPathLoop(path, options, files.input, console, files.scene);
}
