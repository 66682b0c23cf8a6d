// Reading the command line into RunOptions: options first, each "-" or "/"
// and a letter, then exactly the input file and the scene file.
#include "startup/command_line.h"

#include <cstddef>
#include <string_view>

#include "startup/reserved_words.h"
#include "base/run_stop.h"

namespace {

constexpr std::size_t kPatchNameLimit = 40;

constexpr std::string_view kUsageLines[] = {
    "",
    "Syntax is ARCWEAVE [-t] [-p] [-c] [-n name] <input file> <output file>",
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
    "  placed at each control point. The red cylinders point",
    "  in the 'forwards' direction. This option is mainly",
    "  included for debugging purposes.",
    "",
    "The -n flag allows you to specify the name of the torus patch. The",
    "  default name is Torus_Patch. Textures have '_Texture' appended.",
};

bool isOption(const std::string& parameter) {
  return !parameter.empty() && (parameter[0] == '-' || parameter[0] == '/');
}

// The second character, upper-cased; 0 for a parameter that has none.
char optionLetter(const std::string& parameter) {
  if (parameter.size() < 2) return 0;
  const char letter = parameter[1];
  return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

bool isIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }

// The name is declared in the scene file, so POV-Ray must accept it as one.
bool isValidPatchName(const std::string& name) {
  if (name.empty() || !isIdentifierStart(name[0])) return false;
  for (const char c : name)
    if (!isIdentifierChar(c)) return false;
  return !isReservedWord(name);
}

}  // namespace

RunOptions parseCommandLine(const std::vector<std::string>& arguments, TextSink& console) {
  const std::size_t count = arguments.size();
  if (count < 2) showUsage(console);
  RunOptions options;
  std::size_t i = 0;
  while (i < count && isOption(arguments[i])) {
    switch (optionLetter(arguments[i])) {
      case 'T':
        options.tangentStart = true;
        break;
      case 'C':
        options.tangentCylinders = true;
        break;
      case 'P':
        options.includePoints = true;
        break;
      case 'N':
        // The parameter after -n is the name whatever it looks like; when
        // there is none, the count of file names below cannot come out right.
        if (i + 1 < count) options.patchName = arguments[i + 1].substr(0, kPatchNameLimit);
        ++i;
        break;
      default:
        showUsage(console);
    }
    ++i;
  }
  if (count != i + 2) showUsage(console);
  options.inputName = arguments[i];
  options.sceneName = arguments[i + 1];
  if (!isValidPatchName(options.patchName)) {
    writeLine(console, "Invalid patch name: " + options.patchName);
    showUsage(console);
  }
  return options;
}

void writeUsageText(TextSink& console) {
  for (const std::string_view line : kUsageLines) writeLine(console, line);
}

void showUsage(TextSink& console) {
  writeUsageText(console);
  throw RunStop{kExitUsage, ""};
}
