// Corner paths: the corners are read one at a time and each bend is drawn
// once the corner after it is known. With -l the tube starts where the first
// corner's bend ends, which needs the last corner: the corners are checked as
// they come and kept, and the tube is drawn once the data ends.
#include "path/corner_path.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/write_number.h"
#include "geometry/bend_arc.h"
#include "input/point_line.h"
#include "path/bad_input_stop.h"
#include "path/corner_turn.h"

namespace arcweave {

namespace {

// What is left of a run between the bends at its ends, or by how much they
// overlap, within this share of its length is rounding: the bends meet and
// the run between them is empty. Lengths and set-backs are good to a few
// units in the last place, some 1e-18 of them.
constexpr long double kRunRounding = 1e-15L;

struct Corner {
  Vector at;
  std::uint64_t number = 0;  // counted from 1 among the input's corners
  std::uint64_t line = 0;    // the input line it stands on
};

struct CornerWalk {
  PathState& path;
  const RunOptions& options;
  InputFile& input;
  TextSink& console;
  PieceWriters writers;
  // False while -l's corners are read: they are checked, not drawn.
  bool drawing = true;
  std::uint64_t distinct = 0;  // corners so far, repeats left out
  // With -l, every distinct corner, and the first run and what is known of
  // it, which wait for the closing.
  std::vector<Corner> kept = {};
  Corner first = {}, second = {};
  CornerRun firstRun = {};
  long double secondSetBack = 0;
  // The last two distinct corners, the run between them, and the set-back
  // of the bend at the one before (0 at the first corner of an open pipe).
  Corner before = {}, last = {};
  CornerRun arriving = {};
  long double arrivingSetBack = 0;
  bool started = false;
  std::uint64_t bends = 0;
  long double length = 0;  // of the centre line so far
};

void startTube(CornerWalk& walk, Vector at) {
  walk.path.currentPoint = at;
  walk.path.tangentShownAt = at;
  walk.path.loopStart = at;
  if (!startPath(walk.writers, at))
    stopAtBadInput(walk.input, walk.console, walk.writers, kCoordinatesTooLarge);
  walk.started = true;
}

void drawn(CornerWalk& walk, bool written) {
  if (!written) stopAtBadInput(walk.input, walk.console, walk.writers, kCoordinatesTooLarge);
}

// Where a corner's bend starts and ends: the corner itself where there is none.
Vector bendStart(const Corner& corner, const CornerRun& arriving, const CornerTurn& turn) {
  if (turn.kind != CornerTurn::Kind::Bend) return corner.at;
  return subtract(corner.at, scale(arriving.unit, turn.setBack));
}
Vector bendEnd(const Corner& corner, const CornerRun& leaving, const CornerTurn& turn) {
  if (turn.kind != CornerTurn::Kind::Bend) return corner.at;
  return add(corner.at, scale(leaving.unit, turn.setBack));
}

// The turn at `corner`: in line, a bend, or a stop where the path turns
// straight back. A bend the straight rule draws straight is still a bend,
// set back from its corner like any other.
CornerTurn turnAt(CornerWalk& walk, const Corner& corner, const CornerRun& arriving,
                  const CornerRun& leaving) {
  const CornerTurn turn = turnAtCorner(arriving, leaving, walk.options.bendRadius);
  if (turn.kind == CornerTurn::Kind::StraightBack) {
    const std::string number = std::to_string(corner.number);
    stopAtInputLine(walk.input, walk.console, walk.writers,
                    "ERROR: the path turns straight back at corner " + number + ".", corner.line,
                    "corner " + number + " turns straight back");
  }
  return turn;
}

// What the bends at the two ends of the run from `from` to `to`, needing
// `needs` of it together, leave of it: 0 where they meet; a stop where they
// need more than it has.
long double runLeft(CornerWalk& walk, const Corner& from, const Corner& to, const CornerRun& run,
                    long double needs) {
  const long double left = run.length - needs;
  const long double rounding = kRunRounding * run.length;
  if (left < -rounding) {
    const std::string runText = "the run from corner " + std::to_string(from.number) +
                                " to corner " + std::to_string(to.number);
    stopAtInputLine(
        walk.input, walk.console, walk.writers,
        "ERROR: the bend radius is too large for " + runText + ".", to.line,
        runText + " needs " + quotedNumber(needs) + ", has " + quotedNumber(run.length));
  }
  return left > rounding ? left : 0;
}

// The straight piece to `end`, `left` long; none where the run is empty.
void drawRun(CornerWalk& walk, long double left, Vector end) {
  if (left == 0 || !walk.drawing) return;
  drawn(walk, emitStraight(walk.path, walk.writers, end));
  walk.length += left;
}

// The bend from where the path stands to `end`, handed over as every arc is,
// so that the straight rule and the Sturm solver's apply; nothing in line.
void drawBend(CornerWalk& walk, const CornerTurn& turn, const CornerRun& arriving,
              const CornerRun& leaving, Vector end) {
  if (turn.kind != CornerTurn::Kind::Bend || !walk.drawing) return;
  PathState& path = walk.path;
  path.startTangent = scale(arriving.unit, -1);
  const ArcSegment arc =
      bendArc(path.currentPoint, arriving.unit, end, leaving.unit, walk.options.bendRadius);
  drawn(walk, emitArc(path, walk.options, walk.writers, arc, end));
  ++walk.bends;
  walk.length += walk.options.bendRadius * turn.angle;
}

// A corner that is no repeat of the last: the last corner's bend is known now.
void addCorner(CornerWalk& walk, const Corner& corner) {
  if (++walk.distinct == 1) {
    walk.first = walk.last = corner;
    return;
  }
  const CornerRun leaving = runBetween(walk.last.at, corner.at);
  // A run too long for its length to be a number has no direction either.
  if (!std::isfinite(leaving.length))
    stopAtBadInput(walk.input, walk.console, walk.writers, kCoordinatesTooLarge);
  if (walk.distinct == 2) {
    walk.second = corner;
    walk.firstRun = leaving;
  } else {
    const CornerTurn turn = turnAt(walk, walk.last, walk.arriving, leaving);
    const Vector start = bendStart(walk.last, walk.arriving, turn);
    if (walk.options.closeLoop && walk.distinct == 3) {
      walk.secondSetBack = turn.setBack;
    } else {
      drawRun(
          walk,
          runLeft(walk, walk.before, walk.last, walk.arriving, walk.arrivingSetBack + turn.setBack),
          start);
    }
    drawBend(walk, turn, walk.arriving, leaving, bendEnd(walk.last, leaving, turn));
    walk.arrivingSetBack = turn.setBack;
  }
  walk.before = walk.last;
  walk.last = corner;
  walk.arriving = leaving;
}

// A corner of the input that is no repeat of the last, kept with -l.
void keepCorner(CornerWalk& walk, const Corner& corner) {
  if (walk.options.closeLoop) walk.kept.push_back(corner);
  addCorner(walk, corner);
}

// The open pipe's last run, to its last corner.
void finishOpenPipe(CornerWalk& walk) {
  if (walk.distinct < 2) return;
  drawRun(walk, runLeft(walk, walk.before, walk.last, walk.arriving, walk.arrivingSetBack),
          walk.last.at);
}

// -l, once the data ends: the bends at the last corner and at the first,
// towards the first corner, which `closing` stands for (the input's last
// corner where that repeats the first), and the runs on either side of the
// first corner's bend.
void checkClosing(CornerWalk& walk, const Corner& closing) {
  addCorner(walk, closing);
  const CornerTurn turn = turnAt(walk, walk.first, walk.arriving, walk.firstRun);
  runLeft(walk, walk.before, walk.last, walk.arriving, walk.arrivingSetBack + turn.setBack);
  runLeft(walk, walk.first, walk.second, walk.firstRun, turn.setBack + walk.secondSetBack);
}

// -l, every corner checked: the tube from the end of the first corner's
// bend, along the first run, round every corner in turn and round the first
// again, back to where it started. The checks pass again on the same
// numbers. The last piece ends on the tube's start itself.
void drawClosedPipe(CornerWalk& walk) {
  const std::vector<Corner>& corners = walk.kept;
  const std::size_t n = corners.size();
  const auto runFrom = [&](std::size_t i) {
    return runBetween(corners[i].at, corners[(i + 1) % n].at);
  };
  walk.drawing = true;
  CornerRun leaving = runFrom(0);
  const CornerRun closingRun = runFrom(n - 1);
  const CornerTurn firstTurn = turnAt(walk, corners[0], closingRun, leaving);
  const Vector tubeStart = bendEnd(corners[0], leaving, firstTurn);
  startTube(walk, tubeStart);
  long double setBack = firstTurn.setBack;
  for (std::size_t i = 1; i <= n; ++i) {
    const Corner& corner = corners[i % n];
    const CornerRun arriving = leaving;
    leaving = runFrom(i % n);
    const CornerTurn turn = i < n ? turnAt(walk, corner, arriving, leaving) : firstTurn;
    drawRun(walk, runLeft(walk, corners[i - 1], corner, arriving, setBack + turn.setBack),
            bendStart(corner, arriving, turn));
    // Where the first corner has no bend and the run to it is empty, the
    // last corner's bend is the tube's last piece.
    const bool last = i == n || (i == n - 1 && firstTurn.kind != CornerTurn::Kind::Bend &&
                                 runLeft(walk, corner, corners[0], closingRun, turn.setBack) == 0);
    drawBend(walk, turn, arriving, leaving, last ? tubeStart : bendEnd(corner, leaving, turn));
    setBack = turn.setBack;
  }
}

void writeSummary(TextSink& console, std::uint64_t bends, long double length) {
  writeText(console, "Pipe: " + std::to_string(bends) + " bends");
  writeText(console, ", centre-line length " + quotedNumber(length));
  endLine(console);
}

}  // namespace

void runCornerPath(PathState& path, const RunOptions& options, InputFile& input, TextSink& console,
                   PieceWriters writers) {
  if (!options.quiet) writeLine(console, "Joining points:");
  CornerWalk walk{path, options, input, console, writers};
  walk.drawing = !options.closeLoop;
  std::uint64_t corners = 0;
  // With -l, a corner that repeats the first may be the input's own closing
  // of the polygon: it waits for the next corner, and where the data ends
  // first, it stands for the first corner in the closing.
  Corner held;
  bool holding = false;
  Vector point;
  std::string lineText;
  while (!atEndOfData(input)) {
    const std::uint64_t lineNumber = input.lineNumber;
    if (readPointLine(input, point, lineText)) {
      appendControlPoint(path, options, point);
      echoPoint(console, options, "Corner", point);
      const Corner corner{point, ++corners, lineNumber};
      if (corners == 2 && !options.closeLoop) startTube(walk, walk.first.at);
      // A repeated corner draws nothing.
      if (walk.distinct > 0 && sameVector(point, holding ? held.at : walk.last.at)) continue;
      if (options.closeLoop && walk.distinct >= 2 && sameVector(point, walk.first.at)) {
        held = corner;
        holding = true;
        continue;
      }
      if (holding) keepCorner(walk, held);
      holding = false;
      keepCorner(walk, corner);
    } else if (corners < 2) {
      // Before the first two corners, as before the first points of any
      // path, other lines are passed over.
    } else if (startsRandomDirective(lineText)) {
      stopAtInputLine(input, console, writers,
                      "ERROR: random path directives cannot be used with -k.", lineNumber,
                      "a random path directive");
    } else if (!isBlankLine(lineText)) {
      stopAtBadLine(input, console, writers, lineNumber, lineText);
    }
  }
  if (corners < 2) stopAtBadInput(input, console, writers, "ERROR: fewer than two corners.");
  if (options.closeLoop && walk.distinct >= 2) {
    checkClosing(walk, holding ? held : walk.first);
    drawClosedPipe(walk);
  } else if (!options.closeLoop) {
    finishOpenPipe(walk);
  }
  // A closed pipe of one corner, given again and again, is no tube.
  if (!walk.started) startTube(walk, walk.first.at);
  // A closing line of the run, left out with -q like the others.
  if (!options.quiet) writeSummary(console, walk.bends, walk.length);
}

}  // namespace arcweave
