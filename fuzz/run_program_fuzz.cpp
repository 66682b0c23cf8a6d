// Fuzz target: the whole program over an arbitrary control-point file, with
// the console in memory and both files in a temporary folder. The first byte
// picks the options (bit 0: -t, bit 1: -p, bit 2: -c); the rest is the file.
//
// Besides crashes, leaks and undefined behaviour, every run must end the way
// the program promises: exit status 0 with a complete scene file and the
// farewell, or status 1 after one of the input error lines with no scene
// file left behind; at most one piece of tube (a torus arc or a straight
// cylinder) for every point echoed after the first, a repeated point
// drawing none; every line ended by CR LF.
//
// A random-path directive may legitimately ask for 32767 points of up to
// 501 x 10002 candidates each. This target is built with the compile
// definitions ARCWEAVE_FUZZ_MAX_RANDOM_POINTS and ARCWEAVE_FUZZ_MAX_RANDOM_TRIES
// (fuzz/CMakeLists.txt), which bound the points of one directive and the tries
// of one point, and it passes over inputs that hold more than
// kMaxDirectiveLines lines that could start a directive.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "program/run_program.h"
#include "base/run_stop.h"
#include "base/text_sink.h"

namespace {

constexpr int kMaxDirectiveLines = 4;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "whole program: %s\n", what);
  std::abort();
}

struct Workspace {
  std::string inputPath;
  std::string scenePath;
  int keyboard = -1;  // no keys: an overwrite question would be a fault here
};

const Workspace& workspace() {
  static const Workspace made = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/arcweave-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail("cannot make a temporary folder");
    // A parameter that starts with "/" is an option, so the files are named
    // relative to the working folder.
    const std::string folder = std::filesystem::relative(pattern).string();
    Workspace w;
    w.inputPath = folder + "/path.txt";
    w.scenePath = folder + "/path.inc";
    if (w.inputPath[0] == '-') fail("the temporary folder's name reads as an option");
    w.keyboard = ::open("/dev/null", O_RDONLY);
    return w;
  }();
  return made;
}

void writeWhole(const std::string& path, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) fail("cannot write the input file");
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) fail("cannot write the input file");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

std::string readWhole(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return bytes;
  char chunk[65536];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

int directiveLines(std::string_view bytes) {
  int count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool lineStart = i == 0 || bytes[i - 1] == '\r' || bytes[i - 1] == '\n';
    if (lineStart && (bytes[i] == 'R' || bytes[i] == 'r')) ++count;
  }
  return count;
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t count = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

bool lineEndsSound(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

std::string_view lastLine(std::string_view text) {
  if (!endsWith(text, "\r\n")) return {};
  text.remove_suffix(2);
  const std::size_t start = text.rfind('\n');
  return start == std::string_view::npos ? text : text.substr(start + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const unsigned optionBits = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
  const std::string_view inputBytes = bytes.empty() ? bytes : bytes.substr(1);
  if (directiveLines(inputBytes) > kMaxDirectiveLines) return 0;

  const Workspace& w = workspace();
  writeWhole(w.inputPath, inputBytes);
  ::unlink(w.scenePath.c_str());

  std::vector<std::string> arguments;
  if (optionBits & 1) arguments.push_back("-t");
  if (optionBits & 2) arguments.push_back("-p");
  if (optionBits & 4) arguments.push_back("-c");
  arguments.push_back(w.inputPath);
  arguments.push_back(w.scenePath);

  TextSink console = memorySink("console");
  TextSink sceneSink;
  RunStop stop{kExitSuccess, ""};
  try {
    runProgram(arguments, console, sceneSink, w.keyboard);
  } catch (const RunStop& thrown) {
    stop = thrown;
  }
  const std::string& out = std::string(sinkText(console));
  const bool sceneLeft = ::access(w.scenePath.c_str(), F_OK) == 0;
  const std::string scene = readWhole(w.scenePath);

  if (!stop.report.empty()) fail("a failure report where nothing can fail");
  if (!lineEndsSound(out)) fail("a console line without CR LF");
  if (!lineEndsSound(scene)) fail("a scene line without CR LF");

  const std::size_t echoed = occurrences(out, " x:");
  const std::size_t pieces = occurrences(scene, "torus{") + occurrences(scene, "Minor_Radius open");
  const bool includePoints = (optionBits & 2) != 0;
  if (stop.status == kExitSuccess) {
    if (!endsWith(out, "\r\nPatch file written successfully.\r\nThanks for using ARCWEAVE!\r\n"))
      fail("a normal end without the farewell");
    if (echoed < 3 || pieces > echoed - 1) fail("more pieces than the points echoed allow");
    if (!endsWith(scene, includePoints ? "   }\r\n  }\r\n" : "\r\n  }\r\n\r\n"))
      fail("a normal end with an unfinished scene file");
  } else if (stop.status == kExitFailure) {
    const std::string_view last = lastLine(out);
    if (last == "ERROR: fewer than three control points.") {
      if (echoed != 0) fail("too few points, yet some were echoed");
    } else if (last == "ERROR: unable to parse input line." ||
               last == "ERROR: unable to parse random path directive.") {
      if (echoed < 3) fail("a stop after the first arc with fewer than three points echoed");
    } else if (last != "ERROR: the first two points are too close to give a direction.") {
      fail("status 1 without an input error line");
    }
    if (sceneLeft) fail("a stopped run left a scene file");
  } else {
    fail("an exit status other than 0 or 1");
  }
  if (stop.status == kExitSuccess && scene.empty()) fail("a normal end without a scene file");
  return 0;
}
