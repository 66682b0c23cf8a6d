// The seeded paths the mesh tests measure, and each one's run: the pieces
// the path handed its writers, the tube they stand for, the mesh's budget
// and survey, and the mesh walked again into a capture.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "base/run_options.h"
#include "geometry/piece.h"
#include "mesh/mesh_capture.h"
#include "mesh/mesh_writer.h"
#include "mesh/true_tube.h"

namespace arcweave::test {

struct MeshCase {
  std::string name = {};
  std::string input = {};
  bool tangentStart = false;
  bool closeLoop = false;
  std::string radius = "0.05";
  std::string deviation = {};  // empty for the default
};

// The case's name and options on one line, as test listings show a
// parameter; the tests' traces show the input.
void PrintTo(const MeshCase& c, std::ostream* os);
// The case's name as a test's, letters and digits only.
std::string caseName(const MeshCase& c);

// Random walks (with -t, closed), a coil, knots and a rounded square closed
// with -l, a straight run, a turn straight back, tiny and huge radii, a
// coarse deviation.
std::vector<MeshCase> meshCases();

struct MeshRun {
  RunOptions options;
  std::vector<Piece> pieces;
  TrueTube tube;
  MeshBudget budget;
  TubeSurvey survey;
};

// The case's path run through the scene's and the mesh's writers.
MeshRun runMesh(const MeshCase& c);

// The mesh's plan kept again from the run's pieces.
MeshPlan planOf(const MeshRun& run);

// The mesh of a run, walked again into a capture.
struct CapturedMesh {
  RingTable table;
  MeshCapture capture;
  CapturedMesh(const MeshRun& run, const MeshPlan& plan)
      : table(ringTable(run.budget.sides, run.options.tubeRadius)), capture(table) {
    walkTube(plan, run.budget, run.survey, capture);
  }
};

}  // namespace arcweave::test
