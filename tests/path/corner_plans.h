// Seeded pipes given by their corners, for the whole-tube check of -k:
// piping on a grid, corners in space, runs nearly in line or reversing,
// closed polygons and closed piping.
#pragma once

#include <string>
#include <vector>

#include "path/scene_reader.h"

namespace arcweave {

struct CornerPlan {
  std::string what;
  std::vector<Vec3> corners;  // as the input gives them, repeats and all
  long double radius = 1;
  bool closed = false;
};

// Plant piping on a grid: runs of whole steps along the axes, quarter turns,
// corners the pipe runs straight on through, corners given twice; bends of a
// quarter, half or whole step, so that some runs of one step are filled.
CornerPlan piping(unsigned seed, int count);
// Corners anywhere in space at the given scale, each run turning from the
// last by up to two thirds of a half turn, and bends of `share` of the
// shortest run, small enough that the set-backs of such turns fit.
CornerPlan inSpace(unsigned seed, int count, long double scale, long double share);
// Runs of a few thousand bend radii, each corner turning by an angle near
// nothing or near a reversal: within the straight-run sine, just beyond
// it, where the bend would be drawn straight, and some way beyond.
CornerPlan nearlyParallel(unsigned seed, int count);
// A closed polygon round a circle in a tilted plane, its corners moved about.
CornerPlan polygon(unsigned seed, int count, bool firstAgain);
// A closed run of piping: out along x, y and z and back, with corners on
// the way that it passes straight through.
CornerPlan pipingLoop(unsigned seed, bool firstAgain);

}  // namespace arcweave
