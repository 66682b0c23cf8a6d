// The run's stages in order: command line and files, the first segment, the
// path loop, the completion.
#include "program/run_program.h"

#include "input/input_file.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "startup/command_line.h"
#include "startup/run_files.h"

void runProgram(const std::vector<std::string>& arguments, TextSink& console, TextSink& scene,
                int keyboardFd) {
  const RunOptions options = parseCommandLine(arguments, console);
  InputFile input;
  if (!openRunFiles(options, console, keyboardFd, input, scene)) return;
  PathState path;
  runFirstSegment(path, options, input, console, scene);
  runPathLoop(path, options, input, console, scene);
  finishRun(path, options, input, console, scene);
}
