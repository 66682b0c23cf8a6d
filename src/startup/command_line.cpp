// Reading the command line into RunOptions: options first, each "-" or "/"
// and a letter, then exactly the input file and the scene file.
#include "startup/command_line.h"

#include <unistd.h>

#include <cstddef>

#include "startup/usage_text.h"

namespace arcweave {

namespace {

constexpr std::size_t kPatchNameLimit = 40;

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

}  // namespace arcweave
