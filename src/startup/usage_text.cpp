// The usage text, a line an entry as the console shows it, and the version.
#include "startup/usage_text.h"

#include <string_view>

#include "base/run_stop.h"

#ifndef ARCWEAVE_VERSION
#error "the build defines ARCWEAVE_VERSION, the project's version"
#endif

namespace arcweave {

namespace {

// Each entry is one console line without its line end, which writeLine adds; an empty entry gives
// a blank line, and the first one sets the text off from whatever the console showed before, such
// as the "not found" line of openInput. The syntax entry is two literals with no comma between
// them, so they join into one line; a comma forgotten between two other entries would join those
// just as silently. The defaults are plain text, tied to no constant: a changed default must be
// changed here too. With the stated radius of 0.05, the -d default comes to 0.05 / 100 = 0.0005.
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

}  // namespace

// Returns normally, so that openInput can follow the text with its own report and failure status.
void writeUsageText(TextSink& console) {
  for (const std::string_view line : kUsageLines) writeLine(console, line);
}

// Declared [[noreturn]] in the header, so every path must end in a throw. The report is empty
// because the text just written is the whole message.
void showUsage(TextSink& console) {
  writeUsageText(console);
  throw RunStop{kExitUsage, ""};
}

// The two literals join at compile time, so ARCWEAVE_VERSION must be defined as a quoted string:
// "1.2" would give "arcweave 1.2", while a bare 1.2 would not compile.
void writeVersion(TextSink& console) { writeLine(console, "arcweave " ARCWEAVE_VERSION); }

}  // namespace arcweave
