// ARCWEAVE's entry point: runs the stages and turns a stop into the exit status.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "run/run_program.h"
#include "scene/run_stop.h"
#include "scene/text_sink.h"

int main(int argc, char** argv) {
  TextSink console = fileSink("standard output", STDOUT_FILENO);
  console.flushEachLine = ::isatty(STDOUT_FILENO) == 1;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int status = kExitSuccess;
  std::string report;
  try {
    runProgram(arguments, console, STDIN_FILENO);
    flushText(console);
  } catch (const RunStop& stop) {
    status = stop.status;
    report = stop.report;
    try {
      flushText(console);
    } catch (const RunStop& consoleStop) {
      if (report.empty()) report = consoleStop.report;
      if (status == kExitSuccess) status = consoleStop.status;
    }
  }
  if (!report.empty()) std::fprintf(stderr, "%s\n", report.c_str());
  return status;
}
