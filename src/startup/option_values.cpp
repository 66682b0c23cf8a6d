// Checking the options' values: names POV-Ray can declare, numbers it reads
// as typed, the mesh's format from its name, the up axis.
#include "startup/option_values.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "base/shown_text.h"
#include "startup/reserved_words.h"
#include "startup/usage_text.h"

namespace arcweave {

namespace {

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

}  // namespace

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

}  // namespace arcweave
