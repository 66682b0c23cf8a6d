// ARCWEAVE's entry point: runs the stages and turns a stop into the exit status.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "base/run_stop.h"
#include "base/text_sink.h"
#include "program/run_program.h"

using namespace arcweave;

namespace {

// A standard stream that was closed would be the first file opened, and the
// console would then write into the scene file. Held by a /dev/null that
// cannot be written, it still fails like the closed stream it stands for.
void holdClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);
}

}  // namespace

int main(int argc, char** argv) {
  holdClosedStandardStreams();
  TextSink scene;
  TextSink console = fileSink("standard output", STDOUT_FILENO);
  console.flushEachLine = ::isatty(STDOUT_FILENO) == 1;
  // No console line goes out before the scene bytes made before it, and after
  // a failed scene write none that came later.
  console.orderedAfter = &scene;
  TextSink errors = fileSink("standard error", STDERR_FILENO);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  int status = kExitSuccess;
  std::string report;
  // Whatever ends the run, its temporary files are gone once runProgram has
  // been left: they belong to its stages' locals.
  try {
    runProgram(arguments, console, errors, scene, STDIN_FILENO);
  } catch (const RunStop& stop) {
    status = stop.status;
    report = stop.report;
  } catch (const std::bad_alloc&) {
    status = kExitFailure;
    report = "arcweave: out of memory";
  } catch (const std::exception& failure) {
    status = kExitFailure;
    report = std::string("arcweave: ") + failure.what();
  }
  // What the console still holds goes out now, after any stop; the first
  // failure is the one reported.
  try {
    flushText(console);
  } catch (const RunStop& consoleStop) {
    if (report.empty()) report = consoleStop.report;
    if (status == kExitSuccess) status = consoleStop.status;
  }
  if (!report.empty()) {
    // Written by its length: a report may show an input line, NUL bytes and all.
    std::fwrite(report.data(), 1, report.size(), stderr);
    std::fputc('\n', stderr);
  }
  return status;
}
