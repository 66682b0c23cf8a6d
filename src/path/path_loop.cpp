// The rest of the path, line by line until the data ends, and the farewell
// of a run that ends normally.
#include "path/path_loop.h"

#include <cstdint>
#include <string>

#include "input/point_line.h"
#include "path/bad_input_stop.h"
#include "path/closing_loop.h"
#include "path/random_path.h"

namespace arcweave {

void runPathLoop(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                 PieceWriters writers) {
  Vector point;
  std::string lineText;
  // With -l, a point line that repeats the first path point may be the
  // input's own way of closing the path: its piece waits for the next line,
  // and where the data ends first, the loop's closing takes its place, so
  // that the tube comes back to its start in the direction it left it.
  bool holding = false;
  const auto joinHeldPoint = [&] {
    if (holding) joinPoint(path, options, input, console, writers, path.loopStart);
    holding = false;
  };
  while (!atEndOfData(input)) {
    const std::uint64_t lineNumber = input.lineNumber;
    if (readPointLine(input, point, lineText)) {
      appendControlPoint(path, options, point);
      echoPoint(console, options, "Control point: ", point);
      if (options.closeLoop && sameVector(point, path.loopStart)) {
        holding = true;
        continue;
      }
      joinHeldPoint();
      joinPoint(path, options, input, console, writers, point);
    } else if (startsRandomDirective(lineText)) {
      joinHeldPoint();
      generateRandomPoints(path, options, input, console, writers);
    } else if (!isBlankLine(lineText)) {
      stopAtBadLine(input, console, writers, lineNumber, lineText);
    }
  }
  if (options.closeLoop) closeTheLoop(path, options, input, console, writers);
}

void sayGoodbye(TextSink& console, const RunOptions& options) {
  if (options.quiet) return;
  writeLine(console, "");
  writeLine(console, "Patch file written successfully.");
  writeLine(console, "Thanks for using ARCWEAVE!");
}

}  // namespace arcweave
