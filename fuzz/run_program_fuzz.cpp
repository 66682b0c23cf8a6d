// Fuzz target: the whole program over an arbitrary control-point file, with
// the console in memory and the files in a temporary folder. The first byte
// picks the options (bit 0: -t, bit 1: -p, bit 2: -c, bit 3: -b, bit 4: -l,
// bit 5: -k 0.5 in place of -t, bits 6 and 7: no mesh, or -m to .obj, .ply
// or .glb at a coarse deviation); the rest is the file.
//
// Besides crashes, leaks and undefined behaviour, every run must end the way
// the program promises: exit status 0 with a complete scene file and the
// farewell, or status 1 after one of the input error lines with no scene
// file left behind; at most one piece of tube (a torus arc or a straight
// cylinder) for every control point echoed after the first, a repeated
// point drawing none; every line ended by CR LF; a report on standard error
// only for a bad line, naming the input, the line's number and its first 80
// bytes as a plain splitter of the input finds them (shown safely), or for a
// bad directive, naming the input and its line; and a scene file that
// POV-Ray's grammar takes, as far as a small scanner tells: braces and
// angle brackets balanced, every number a number that POV-Ray reads as a
// finite double (never INF or NAN, nor beyond the doubles), every word one
// the file's forms use; and no cylinder POV-Ray refuses: a straight piece's
// two ends, and with -c a tangent cylinder's point and that point plus its
// direction, never one point as doubles. A pipe from corners ends the same
// way or on one of its own stops, its summary before the farewell, at most
// two pieces a corner; a mesh file is left exactly where the scene is, and
// the mesh's one note says where the tube turns straight back. The mesh's
// deviation, 1e307, is at least an eighteenth of any arc's radius the mesh
// can hold, so that every ring has 8 sides and an arc at most 10 segments a
// turn: a short path can draw arcs of circles 1e41 units round, whose mesh
// at any finer deviation, true to it, takes gigabytes.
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

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/run_stop.h"
#include "base/shown_text.h"
#include "base/text_sink.h"
#include "program/run_program.h"

using namespace arcweave;

namespace {

constexpr int kMaxDirectiveLines = 4;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "whole program: %s\n", what);
  std::abort();
}

struct Workspace {
  std::string inputPath;
  std::string scenePath;
  std::string meshFolder;
  int keyboard = -1;  // no keys: an overwrite question would be a fault here
};

const Workspace& workspace() {
  static const Workspace made = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/arcweave-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) fail("cannot make a temporary folder");
    // The files are named relative to the working folder, so that a name
    // never reads as an option whatever the folder is called.
    const std::string folder = std::filesystem::relative(pattern).string();
    Workspace w;
    w.inputPath = folder + "/path.txt";
    w.scenePath = folder + "/path.inc";
    w.meshFolder = folder;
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
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  ::close(fd);
  return bytes;
}

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The words the scene file's forms use; INF or NAN in place of a number, or
// anything else, would be an identifier POV-Ray does not know.
bool isKnownWord(std::string_view word) {
  // clang-format off
  static constexpr std::string_view kWords[] = {
      "declare", "union", "object", "torus", "rotate", "x", "y", "z", "bounded_by", "box",
      "translate", "texture", "pigment", "Green", "White", "Red", "Blue", "clipped_by",
      "intersection", "plane", "cylinder", "open", "sphere", "sturm", "Minor_Radius",
      "Point_Radius", "Point_Texture", "Points", "Tangent_Radius", "Tangent_Length",
      "Tangent_Texture_In", "Tangent_Texture_Out", "Torus_Patch", "Torus_Patch_Texture"};
  // clang-format on
  for (const std::string_view known : kWords)
    if (word == known) return true;
  return false;
}

// Past the leading comment box: braces and angle brackets never close more
// than they opened and end balanced; a number is digits with an optional
// point and exponent; a word is one of the forms' own.
bool grammarAccepts(std::string_view scene) {
  const std::size_t boxEnd = scene.find("*/");
  if (scene.substr(0, 2) != "/*" || boxEnd == std::string_view::npos) return false;
  int braces = 0, angles = 0;
  for (std::size_t i = boxEnd + 2; i < scene.size();) {
    const char c = scene[i];
    if (isDigit(c) || (c == '.' && i + 1 < scene.size() && isDigit(scene[i + 1]))) {
      std::size_t j = i;
      while (j < scene.size() && isDigit(scene[j])) ++j;
      if (j < scene.size() && scene[j] == '.')
        for (++j; j < scene.size() && isDigit(scene[j]);) ++j;
      if (j < scene.size() && (scene[j] == 'E' || scene[j] == 'e')) {
        ++j;
        if (j < scene.size() && (scene[j] == '+' || scene[j] == '-')) ++j;
        const std::size_t digits = j;
        while (j < scene.size() && isDigit(scene[j])) ++j;
        if (j == digits) return false;
      }
      if (j < scene.size() && isWordChar(scene[j])) return false;
      if (!std::isfinite(std::strtod(std::string(scene.substr(i, j - i)).c_str(), nullptr)))
        return false;
      i = j;
    } else if (isWordChar(c)) {
      std::size_t j = i;
      while (j < scene.size() && isWordChar(scene[j])) ++j;
      if (!isKnownWord(scene.substr(i, j - i))) return false;
      i = j;
    } else {
      if (c == '{') ++braces;
      if (c == '}' && --braces < 0) return false;
      if (c == '<') ++angles;
      if (c == '>' && --angles < 0) return false;
      if (c == '#' && scene.substr(i, 8) != "#declare") return false;
      ++i;
    }
  }
  return braces == 0 && angles == 0;
}

// The three numbers of "<x,y,z>" from `at`, as POV-Ray reads them; false
// where the text there is not one.
bool readVector(std::string_view scene, std::size_t at, double (&v)[3]) {
  if (at >= scene.size() || scene[at] != '<') return false;
  const std::string text(scene.substr(at + 1, 120));
  const char* p = text.c_str();
  for (int k = 0; k < 3; ++k) {
    char* end = nullptr;
    v[k] = std::strtod(p, &end);
    if (end == p || *end != (k < 2 ? ',' : '>')) return false;
    p = end + 1;
  }
  return true;
}

bool onePoint(const double (&a)[3], const double (&b)[3]) {
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Every cylinder has two ends apart as POV-Ray works them out: a straight
// piece's as written, a tangent cylinder's point and the point plus its unit
// direction (Tangent_Length is 1).
bool cylindersStand(std::string_view scene) {
  constexpr std::string_view kStraight = "    cylinder{\r\n      <";
  constexpr std::string_view kTangent = "      cylinder{\r\n        <";
  for (std::size_t at = scene.find(kStraight); at != std::string_view::npos;
       at = scene.find(kStraight, at + 1)) {
    const std::size_t first = at + kStraight.size() - 1;
    const std::size_t second = scene.find("      <", first) + 6;
    double from[3], to[3];
    if (!readVector(scene, first, from) || !readVector(scene, second, to) || onePoint(from, to))
      return false;
  }
  for (std::size_t at = scene.find(kTangent); at != std::string_view::npos;
       at = scene.find(kTangent, at + 1)) {
    const std::size_t first = at + kTangent.size() - 1;
    const std::size_t direction = scene.find("(<", first) + 1;
    double point[3], step[3];
    if (!readVector(scene, first, point) || !readVector(scene, direction, step)) return false;
    const double apex[3] = {point[0] + step[0], point[1] + step[1], point[2] + step[2]};
    if (onePoint(point, apex)) return false;
  }
  return true;
}

int directiveLines(std::string_view bytes) {
  int count = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const bool lineStart = i == 0 || bytes[i - 1] == '\r' || bytes[i - 1] == '\n';
    if (lineStart && (bytes[i] == 'R' || bytes[i] == 'r')) ++count;
  }
  return count;
}

// The text of line `number` (from 1) as a plain splitter finds it: a
// byte-order mark at the start passed over, CR, LF or CR LF ending a line,
// the data ending at a Ctrl-Z; none if there is no such line.
bool lineOfInput(std::string_view bytes, std::size_t number, std::string_view& text) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::size_t at = 0;
  for (std::size_t n = 1; at < bytes.size(); ++n) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", at), bytes.size());
    if (n == number) {
      text = bytes.substr(at, stop - at);
      return true;
    }
    at = stop;
    if (at < bytes.size() && bytes[at++] == '\r' && at < bytes.size() && bytes[at] == '\n') ++at;
  }
  return false;
}

// "<input>:<number>: " and the rest of the report; the line's number is
// read into `number`, and false where the head is not there.
bool reportHead(const std::string& report, const std::string& inputName, std::size_t& number,
                std::size_t& at) {
  const std::string head = inputName + ":";
  if (report.compare(0, head.size(), head) != 0) return false;
  at = head.size();
  number = 0;
  for (; at < report.size() && report[at] >= '0' && report[at] <= '9' && number < 100000000; ++at)
    number = number * 10 + static_cast<std::size_t>(report[at] - '0');
  if (report.compare(at, 2, ": ") != 0) return false;
  at += 2;
  return true;
}

// "<input>:<number>: not a point line: <first 80 bytes of that line>", or
// for a line longer than 255 bytes "<input>:<number>: line longer than 255
// characters: <its first 80 bytes less the blanks that end them>", each
// quoted as reports show text.
bool reportsBadLine(const std::string& report, const std::string& inputName,
                    std::string_view input) {
  std::size_t number = 0, at = 0;
  if (!reportHead(report, inputName, number, at)) return false;
  std::string_view line;
  if (!lineOfInput(input, number, line)) return false;
  std::string_view start = line.substr(0, 80);
  std::string middle = "not a point line: ";
  if (line.size() > 255) {
    middle = "line longer than 255 characters: ";
    while (!start.empty() && (start.back() == ' ' || start.back() == '\t')) start.remove_suffix(1);
  }
  return report.substr(at) == middle + shownText(start);
}

// "<input>:<number>: random path directive: <why>", the line a directive's.
bool reportsBadDirective(const std::string& report, const std::string& inputName,
                         std::string_view input) {
  std::size_t number = 0, at = 0;
  if (!reportHead(report, inputName, number, at)) return false;
  std::string_view line;
  const std::string middle = "random path directive: ";
  return lineOfInput(input, number, line) && !line.empty() && (line[0] == 'R' || line[0] == 'r') &&
         report.compare(at, middle.size(), middle) == 0 && report.size() > at + middle.size();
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

// The stops of a pipe from corners, each of which names a line of the input
// on standard error.
bool isCornerStop(std::string_view line) {
  return line.starts_with("ERROR: the path turns straight back at corner ") ||
         line.starts_with("ERROR: the bend radius is too large for the run from corner ") ||
         line == "ERROR: random path directives cannot be used with -k.";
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

  const bool corners = (optionBits & 32) != 0;
  const char* const meshNames[] = {nullptr, "/path.obj", "/path.ply", "/path.glb"};
  const char* const meshName = meshNames[(optionBits >> 6) & 3];
  const std::string meshPath = meshName ? w.meshFolder + meshName : std::string();
  if (meshName) ::unlink(meshPath.c_str());

  std::vector<std::string> arguments;
  if ((optionBits & 1) && !corners) arguments.push_back("-t");
  if (optionBits & 2) arguments.push_back("-p");
  if (optionBits & 4) arguments.push_back("-c");
  if (optionBits & 8) arguments.push_back("-b");
  if (optionBits & 16) arguments.push_back("-l");
  if (corners) arguments.insert(arguments.end(), {"-k", "0.5"});
  if (meshName) arguments.insert(arguments.end(), {"-m", meshPath, "-d", "1e307"});
  arguments.push_back(w.inputPath);
  arguments.push_back(w.scenePath);

  TextSink console = memorySink("console");
  TextSink errors = memorySink("standard error");
  TextSink sceneSink;
  RunStop stop{kExitSuccess, ""};
  try {
    runProgram(arguments, console, errors, sceneSink, w.keyboard);
  } catch (const RunStop& thrown) {
    stop = thrown;
  }
  const std::string& out = std::string(sinkText(console));
  const bool sceneLeft = ::access(w.scenePath.c_str(), F_OK) == 0;
  if (meshName && (::access(meshPath.c_str(), F_OK) == 0) != sceneLeft)
    fail("a mesh file left where the scene file is not, or missing where it is");
  const std::string scene = readWhole(w.scenePath);

  const std::string_view last = lastLine(out);
  // A mesh the deviation makes too large for its file's counts (a path far
  // from the origin, whose stored coordinates take the deviation away)
  // stops the run once the path is read.
  const bool meshTooLarge = meshName && last == "ERROR: the mesh would be too large for its file.";
  if (meshTooLarge) {
    if (sceneLeft) fail("a stopped run left a scene file");
    return 0;
  }
  if (last == "ERROR: unable to parse input line.") {
    if (!reportsBadLine(stop.report, w.inputPath, inputBytes)) fail("a bad line reported wrongly");
  } else if (last == "ERROR: unable to parse random path directive.") {
    if (!reportsBadDirective(stop.report, w.inputPath, inputBytes))
      fail("a bad directive reported wrongly");
  } else if (corners && isCornerStop(last)) {
    std::size_t number = 0, at = 0;
    if (!reportHead(stop.report, w.inputPath, number, at)) fail("a corner's stop reported wrongly");
  } else if (!stop.report.empty()) {
    fail("a failure report where nothing can fail");
  }
  // The one note a run may leave on standard error: its bends tighter than
  // the tube, which the console warned of as it went.
  // With a mesh, also where the tube turns straight back.
  std::string_view note = sinkText(errors);
  const std::string_view turnsBack = "arcweave: the tube turns straight back at ";
  if (meshName && note.starts_with(turnsBack)) {
    const std::size_t end = note.find('\n');
    if (end == std::string_view::npos ||
        !note.substr(0, end).ends_with(": the mesh is not a closed solid there"))
      fail("a mesh's note on standard error without its end");
    note.remove_prefix(end + 1);
  }
  const bool tightBends = note.starts_with("arcweave: ") &&
                          note.find(" tighter than the tube's radius ") != std::string_view::npos &&
                          out.find("WARNING: Bend tighter than the tube") != std::string::npos;
  if (!note.empty() && !tightBends) fail("a note on standard error where nothing is unusual");
  if (!lineEndsSound(out)) fail("a console line without CR LF");
  if (!lineEndsSound(scene)) fail("a scene line without CR LF");

  const std::size_t echoed = occurrences(out, " x:");
  // Every control point after the first adds at most one piece of tube, an
  // arc or a straight cylinder (a repeated one adds none); under -t the first
  // point echoed only aims the path.
  const std::size_t pieces = occurrences(scene, "torus{") + occurrences(scene, "Minor_Radius open");
  const std::size_t notJoined = (optionBits & 1) != 0 ? 2 : 1;
  // A pipe's corner adds a run and a bend, and -l closes it with one more
  // of each.
  const bool piecesFit =
      corners ? echoed >= 2 && pieces <= 2 * echoed : echoed >= 3 && pieces <= echoed - notJoined;
  const bool includePoints = (optionBits & 2) != 0;
  const bool noDirection = last == "ERROR: the first two points are too close to give a direction.";
  if (stop.status == kExitSuccess) {
    if (!endsWith(out, "\r\nPatch file written successfully.\r\nThanks for using ARCWEAVE!\r\n"))
      fail("a normal end without the farewell");
    if (corners && out.find("\r\nPipe: ") == std::string::npos) fail("a pipe without its summary");
    if (!piecesFit) fail("more pieces of tube than points echoed");
    if (!endsWith(scene, includePoints ? "   }\r\n  }\r\n" : "\r\n  }\r\n\r\n"))
      fail("a normal end with an unfinished scene file");
    if (!grammarAccepts(scene)) fail("a normal end with a scene POV-Ray's grammar refuses");
    if (!cylindersStand(scene)) fail("a normal end with a cylinder POV-Ray refuses");
  } else if (stop.status == kExitFailure && corners) {
    if (last == "ERROR: fewer than two corners.") {
      if (echoed > 1) fail("too few corners, yet two were echoed");
    } else if (last == "ERROR: unable to parse input line." || isCornerStop(last)) {
      if (echoed < 2) fail("a stop after the first run with fewer than two corners echoed");
    } else if (last != "ERROR: coordinates too large to draw the path.") {
      fail("status 1 without a pipe's error line");
    }
    if (sceneLeft) fail("a stopped run left a scene file");
  } else if (stop.status == kExitFailure) {
    if (last == "ERROR: fewer than three control points.") {
      if (echoed != 0) fail("too few points, yet some were echoed");
    } else if (noDirection) {
      if ((optionBits & 1) == 0 || echoed != 3)
        fail("a start without direction, yet not the three echoes of -t alone");
    } else if (last == "ERROR: unable to parse input line." ||
               last == "ERROR: unable to parse random path directive." ||
               last == "ERROR: coordinates too large to draw the path.") {
      if (echoed < 3) fail("a stop after the first arc with fewer than three points echoed");
    } else {
      fail("status 1 without an input error line");
    }
    if (sceneLeft) fail("a stopped run left a scene file");
  } else {
    fail("an exit status other than 0 or 1");
  }
  if (stop.status == kExitSuccess && scene.empty()) fail("a normal end without a scene file");
  return 0;
}
