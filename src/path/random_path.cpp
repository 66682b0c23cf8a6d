// A random stretch of path: each point is searched for until the arc that
// joins it to the path is tighter than the directive asks, or 501 tries
// have been spent, and then joins the path like any other control point.
#include "path/random_path.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/write_number.h"
#include "geometry/arc_from_tangent.h"
#include "input/random_directive.h"
#include "path/bad_input_stop.h"
#include "path/random_generator.h"
#include "path/random_point.h"

namespace arcweave {

namespace {

constexpr int kMaxTries = 501;  // the last try's point is taken, with a warning
constexpr int kTriesPerDot = 10;

// Fuzzing builds only: bound the work one input can ask for (a directive may
// ask for 32767 points of 501 tries of up to 10002 candidates each). Every
// other build takes the directive as it stands.
#if defined(ARCWEAVE_FUZZ_MAX_RANDOM_POINTS) && defined(ARCWEAVE_FUZZ_MAX_RANDOM_TRIES)
constexpr int kPointLimit = ARCWEAVE_FUZZ_MAX_RANDOM_POINTS;
constexpr int kTryLimit = std::min(kMaxTries, ARCWEAVE_FUZZ_MAX_RANDOM_TRIES);
#else
constexpr int kPointLimit = 32767;
constexpr int kTryLimit = kMaxTries;
#endif

// A long search shows it is alive, unless -q: every dot goes out the moment it is made.
void countTry(TextSink& console, const RunOptions& options, int tries) {
  if (options.quiet || tries % kTriesPerDot != 0) return;
  writeChar(console, '.');
  flushText(console);
}

void warnRadiusNotMet(TextSink& console, const RunOptions& options, long double radius) {
  if (!options.quiet) endLine(console);  // ends the row of dots
  writeLine(console, "WARNING: Unable to meet maximum radius specification.");
  writeText(console, "         Radius used: ");
  writeNumber(console, radius, 12, 6);
  endLine(console);
}

}  // namespace

void generateRandomPoints(PathState& path, const RunOptions& options, InputFile& input,
                          TextSink& console, PieceWriters writers) {
  // The directive's own line, which its report names, was the last one read whole.
  const std::uint64_t directiveLine = input.lastLineNumber;
  RandomDirective directive;
  std::string problem;
  if (!readRandomDirective(input, directive, &problem))
    stopAtBadDirective(input, console, writers, directiveLine, problem);
  setRandomState(static_cast<std::uint32_t>(directive.seed));
  const long double limit = directive.maxRadius * 2;

  for (int point = 0; point < directive.pointCount && point < kPointLimit; ++point) {
    Vector candidate;
    ArcSegment arc;
    int tries = 0;
    do {
      ++tries;
      countTry(console, options, tries);
      candidate =
          randomPointNear(directive.boxCorner1, directive.boxCorner2, path.currentPoint, limit);
      arc = fitArcFromTangent(path.currentPoint, path.startTangent, candidate);
    } while (!(arc.majorRadius < directive.maxRadius) && tries < kTryLimit);

    if (!(arc.majorRadius < directive.maxRadius))
      warnRadiusNotMet(console, options, arc.majorRadius);
    appendControlPoint(path, options, candidate);
    echoPoint(console, options, "Random control point: ", candidate);
    if (!emitArc(path, options, writers, arc, candidate))
      stopAtBadInput(input, console, writers, kCoordinatesTooLarge);
  }
}

}  // namespace arcweave
