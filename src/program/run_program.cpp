// The run's stages in order: command line and files, the first segment, the
// path loop with its completion.
#include "program/run_program.h"

#include "startup/command_line.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "startup/run_files.h"
#include "base/run_stop.h"

void runProgram(const std::vector<std::string>& arguments, TextSink& console, int keyboardFd) {
  const RunOptions options = parseCommandLine(arguments, console);
  RunFiles files = openRunFiles(options, console, keyboardFd);
  console.orderedAfter = &files.scene;
  try {
    PathState path;
    runFirstSegment(path, options, files.input, console, files.scene);
    runPathLoop(path, options, files.input, console, files.scene);
    flushText(console);
  } catch (const RunStop&) {
    // Show what the console had to say before the stop while the scene file,
    // which orders it, still exists; the first report is the one that counts.
    try {
      flushText(console);
    } catch (const RunStop&) {
    }
    console.orderedAfter = nullptr;
    throw;
  }
  console.orderedAfter = nullptr;
}
