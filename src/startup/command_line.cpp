// Reading the command line into RunOptions: options first, each "-" or "/"
// and a letter, then exactly the input file and the scene file.
#include "startup/command_line.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "base/run_stop.h"
#include "base/shown_text.h"
#include "startup/reserved_words.h"

#ifndef ARCWEAVE_VERSION
#error "the build defines ARCWEAVE_VERSION, the project's version"
#endif

namespace arcweave {

namespace {

constexpr std::size_t kPatchNameLimit = 40;
constexpr std::size_t kRadiusLimit = 40;

// The names a patch or its texture may not take, since declaring them would
// change what another name stands for. A name either file comes to declare
// or use goes here.
// clang-format off
constexpr std::string_view kDeclaredNames[] = {
    // What the scene file declares itself.
    "Minor_Radius",   "Point_Radius",   "Point_Texture",      "Points",
    "Tangent_Radius", "Tangent_Length", "Tangent_Texture_In", "Tangent_Texture_Out",
    // What the -s preview uses: the picture's size, which its camera reads,
    // and the switch that leaves its floor out.
    "image_width", "image_height", "No_Floor",
    // The colours of colors.inc that the scene file and the README's scene use.
    "White", "Red", "Green", "Blue",
};
// clang-format on

constexpr std::string_view kUsageLines[] = {
    "",
    "Syntax is ARCWEAVE [-t] [-p] [-c] [-b] [-f] [-l] [-q] [-n name] [-r radius] [-k radius] "
    "[-s name] [-u axis] [-m name] [-d deviation] <input file> <output file>",
    "",
    "The -t flag signifies that the first two points define a",
    "  tangent to the first torus. If this flag is not specified",
    "  then the first torus patch is defined to pass through the",
    "  first three points.",
    "",
    "The -p flag indicates that a structure called Points containing",
    "  the control points is to be included in the output.",
    "",
    "The -c flag indicates that tangent cylinders are to be",
    "  placed on every piece of the tube: a red one pointing back",
    "  out of the piece's start, and a blue one pointing forward",
    "  along the direction in which the piece arrives at its end.",
    "  This option is mainly included for debugging purposes.",
    "",
    "The -n flag allows you to specify the name of the torus patch. The",
    "  default name is Torus_Patch. Textures have '_Texture' appended.",
    "",
    "The -b flag puts a tight box around each torus patch and gives",
    "  the texture once to the whole patch, so that long paths",
    "  render much faster.",
    "",
    "The -f flag replaces an existing output file without asking.",
    "",
    "The -l flag closes the path: after the last point the tube goes",
    "  back to its first point, arriving the way it left it.",
    "",
    "The -q flag keeps the console quiet: the echoed points, the",
    "  dots and the closing lines are left out; questions, warnings",
    "  and errors still show.",
    "",
    "The -r flag sets the radius of the tube, as a plain positive",
    "  number such as 0.2. The default radius is 0.05.",
    "",
    "The -k flag reads the points as the corners of a pipe: straight",
    "  runs between them, each corner turned by a bend of the given",
    "  radius. It cannot be used with -t.",
    "",
    "The -s flag also writes a complete scene of the given name that",
    "  shows the tube, framed and lit, ready to render.",
    "",
    "The -u flag names the axis, x, y or z, that points up in the",
    "  scene of -s. The default is y.",
    "",
    "The -m flag also writes the tube as a triangle mesh of the given",
    "  name, in the format its extension gives: .obj, .stl, .ply or .glb.",
    "",
    "The -d flag sets the largest distance allowed between the mesh",
    "  and the tube, as a plain positive number. The default is the",
    "  radius divided by 100.",
    "",
    "The -h flag, or --help, shows this text; --version shows the",
    "  version of ARCWEAVE.",
    "",
    "A file named - is standard input or output; -- ends the options.",
};

// A lone "-" names standard input or output, and a parameter that begins
// with "/" and holds another "/" is an absolute path, not an option.
bool isOption(const std::string& parameter) {
  if (parameter.empty() || parameter == "-") return false;
  if (parameter[0] == '-') return true;
  return parameter[0] == '/' && parameter.find('/', 1) == std::string::npos;
}

// The second character, upper-cased; 0 for a parameter that has none.
char optionLetter(const std::string& parameter) {
  if (parameter.size() < 2) return 0;
  const char letter = parameter[1];
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool isIdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

bool isTaken(std::string_view name) {
  for (const std::string_view declared : kDeclaredNames)
    if (name == declared) return true;
  return false;
}

// The name is declared in the scene file, so POV-Ray must accept it as one,
// and neither it nor its texture's name may be one already taken.
bool isValidPatchName(const std::string& name) {
  if (name.empty() || !isIdentifierStart(name[0])) return false;
  for (const char c : name)
    if (!isIdentifierChar(c)) return false;
  return !isReservedWord(name) && !isTaken(name) && !isTaken(name + "_Texture");
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Digits with an optional point and an optional exponent, no sign: a
// number POV-Ray reads as written.
bool isPlainDecimal(std::string_view text) {
  std::size_t i = 0;
  std::size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t exponentStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i == exponentStart) return false;
  }
  return i == text.size();
}

// The radius is written into the file as typed, so it must be a number that
// POV-Ray, which reads doubles, takes as the same positive finite value; so
// must the sizes the file makes of it, up to `largestMultiple` times it.
// The bend radius of -k and the deviation of -m's mesh are never written,
// but take the same rules, so that the numbers of a command line are typed
// alike.
bool readRadius(const std::string& text, double largestMultiple, long double& radius) {
  if (text.size() > kRadiusLimit || !isPlainDecimal(text)) return false;
  const double asPovRayReadsIt = std::strtod(text.c_str(), nullptr);
  if (!(asPovRayReadsIt > 0) || !std::isfinite(asPovRayReadsIt * largestMultiple)) return false;
  radius = std::strtold(text.c_str(), nullptr);
  return true;
}

bool endsWith(std::string_view name, std::string_view extension) {
  if (name.size() < extension.size()) return false;
  const std::string_view end = name.substr(name.size() - extension.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = end[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != extension[i]) return false;
  }
  return true;
}

// The mesh's format follows its name's extension, in either case.
bool meshFormatOf(const std::string& name, MeshFormat& format) {
  constexpr std::pair<std::string_view, MeshFormat> kFormats[] = {{".obj", MeshFormat::Obj},
                                                                  {".stl", MeshFormat::Stl},
                                                                  {".ply", MeshFormat::Ply},
                                                                  {".glb", MeshFormat::Glb}};
  for (const auto& [extension, each] : kFormats) {
    if (!endsWith(name, extension)) continue;
    format = each;
    return true;
  }
  return false;
}

// One letter, x, y or z in either case, its index into a point's coordinates.
bool readAxis(const std::string& text, int& axis) {
  if (text.size() != 1) return false;
  const char letter =
      text[0] >= 'A' && text[0] <= 'Z' ? static_cast<char>(text[0] - 'A' + 'a') : text[0];
  if (letter < 'x' || letter > 'z') return false;
  axis = letter - 'x';
  return true;
}

// With -r, the tangent cylinders of -c are 20 tube radii long, and POV-Ray
// refuses a cylinder shorter than 1e-10.
bool tangentCylindersLongEnough(const RunOptions& options) {
  constexpr double kShortestCylinder = 1e-10;
  if (!options.tangentCylinders || !options.tubeRadiusGiven) return true;
  return std::strtod(options.tubeRadiusText.c_str(), nullptr) * 20 >= kShortestCylinder;
}

// The parameter after an option that takes one; when there is none, the
// count of file names cannot come out right and the usage text follows.
void takeParameter(const std::vector<std::string>& arguments, std::size_t& i, std::string& into,
                   std::size_t limit = std::string::npos) {
  if (i + 1 < arguments.size()) into = arguments[i + 1].substr(0, limit);
  ++i;
}

}  // namespace

void moveConsoleToStandardError(TextSink& console) {
  if (console.fd != STDOUT_FILENO) return;
  console.fd = STDERR_FILENO;
  console.name = "standard error";
  console.flushEachLine = ::isatty(STDERR_FILENO) == 1;
}

RunOptions parseCommandLine(const std::vector<std::string>& arguments, TextSink& console) {
  const std::size_t count = arguments.size();
  RunOptions options;
  // An unknown option is only shown once the console is where it belongs;
  // the options after it are read for their parameters alone.
  bool unknownOption = false;
  std::size_t i = 0;
  for (; i < count && isOption(arguments[i]); ++i) {
    const std::string& parameter = arguments[i];
    if (parameter == "--") {
      ++i;
      break;
    }
    if (parameter == "--help" && !unknownOption) {
      options.request = RunOptions::Request::ShowHelp;
      return options;
    }
    if (parameter == "--version" && !unknownOption) {
      options.request = RunOptions::Request::ShowVersion;
      return options;
    }
    switch (optionLetter(parameter)) {
      case 'T':
        options.tangentStart = true;
        break;
      case 'C':
        options.tangentCylinders = true;
        break;
      case 'P':
        options.includePoints = true;
        break;
      case 'B':
        options.tightBounds = true;
        break;
      case 'F':
        options.replaceWithoutAsking = true;
        break;
      case 'L':
        options.closeLoop = true;
        break;
      case 'Q':
        options.quiet = true;
        break;
      case 'H':
        if (unknownOption) break;
        options.request = RunOptions::Request::ShowHelp;
        return options;
      // The parameter after -n, -r, -k, -s, -u, -m or -d is its value whatever
      // it looks like.
      case 'N':
        takeParameter(arguments, i, options.patchName, kPatchNameLimit);
        break;
      case 'R':
        options.tubeRadiusGiven = true;
        takeParameter(arguments, i, options.tubeRadiusText);
        break;
      case 'K':
        options.cornerPath = true;
        takeParameter(arguments, i, options.bendRadiusText);
        break;
      case 'S':
        options.writePreview = true;
        takeParameter(arguments, i, options.previewName);
        break;
      case 'M':
        options.writeMesh = true;
        takeParameter(arguments, i, options.meshName);
        break;
      case 'D':
        takeParameter(arguments, i, options.deviationText);
        break;
      case 'U':
        takeParameter(arguments, i, options.upAxisText);
        break;
      default:
        unknownOption = true;
    }
  }
  // Standard output that is to hold the scene holds nothing else, not even
  // the usage text of a command line that is not acceptable.
  if (i + 1 < count && arguments[i + 1] == "-") moveConsoleToStandardError(console);
  if (unknownOption || count != i + 2) showUsage(console);
  options.inputName = arguments[i];
  options.sceneName = arguments[i + 1];
  // No file has an empty name; said now, not after the whole run.
  if (options.inputName.empty() || options.sceneName.empty() ||
      (options.writePreview && options.previewName.empty()))
    showUsage(console);
  // The preview includes the scene file, so it needs one, and a name of its own.
  if (options.writePreview && (options.sceneName == "-" || options.previewName == "-" ||
                               options.previewName == options.sceneName))
    showUsage(console);
  // A pipe starts at its first corner: no point is left to give a tangent.
  if (options.cornerPath && options.tangentStart) showUsage(console);
  // The mesh is a file of its own, never standard output.
  if (options.writeMesh && (options.meshName.empty() || options.meshName == "-"))
    showUsage(console);
  return options;
}

void checkOptionValues(RunOptions& options, TextSink& console) {
  if (!isValidPatchName(options.patchName)) {
    writeLine(console, "Invalid patch name: " + shownText(options.patchName));
    showUsage(console);
  }
  // Every torus arc's box is widened by Minor_Radius*1.001, and with -r the
  // file sizes the spheres of -p and the cylinders of -c by the tube.
  const double largestMultiple =
      std::fmax(1.001, !options.tubeRadiusGiven
                           ? 1
                           : (options.tangentCylinders ? 20 : (options.includePoints ? 2 : 1)));
  if (!readRadius(options.tubeRadiusText, largestMultiple, options.tubeRadius) ||
      !tangentCylindersLongEnough(options)) {
    writeLine(console, "Invalid radius: " + shownText(options.tubeRadiusText));
    showUsage(console);
  }
  if (options.cornerPath && !readRadius(options.bendRadiusText, 1, options.bendRadius)) {
    writeLine(console, "Invalid bend radius: " + shownText(options.bendRadiusText));
    showUsage(console);
  }
  if (options.deviationText.empty()) {
    options.deviation = options.tubeRadius / 100;
  } else if (!readRadius(options.deviationText, 1, options.deviation)) {
    writeLine(console, "Invalid deviation: " + shownText(options.deviationText));
    showUsage(console);
  }
  if (options.writeMesh && !meshFormatOf(options.meshName, options.meshFormat)) {
    writeLine(console, "Unknown mesh format: " + shownText(options.meshName));
    showUsage(console);
  }
  if (!readAxis(options.upAxisText, options.upAxis)) {
    writeLine(console, "Invalid axis: " + shownText(options.upAxisText));
    showUsage(console);
  }
}

void writeUsageText(TextSink& console) {
  for (const std::string_view line : kUsageLines) writeLine(console, line);
}

void showUsage(TextSink& console) {
  writeUsageText(console);
  throw RunStop{kExitUsage, ""};
}

void writeVersion(TextSink& console) { writeLine(console, "arcweave " ARCWEAVE_VERSION); }

}  // namespace arcweave
