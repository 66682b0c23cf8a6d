// The walk along the tube that makes the mesh: rings carried along the
// centre line by parallel transport, shared where pieces meet, and for a
// closed tube the frame's leftover turn spread along its length
// (docs/mesh-frames.md).
#pragma once

#include <cstdint>

#include "mesh/mesh_budget.h"
#include "mesh/mesh_plan.h"
#include "mesh/mesh_sink.h"

namespace arcweave {

// What a first walk without rings finds out about the whole tube.
struct TubeSurvey {
  // The last piece ends at the first point, arriving the way the first left.
  bool closed = false;
  long double length = 0;  // of the centre line
  // For a closed tube, the angle by which the frame carried once round comes
  // back turned about the tube at its first point; spread along the length.
  long double leftoverTurn = 0;
  Vector endDirection;  // the way the last piece arrives
  // Where the tube turns straight back: how many times, and the first place.
  std::uint64_t turnsBack = 0;
  Vector firstTurnBack;
  MeshCounts counts;
};

TubeSurvey surveyTube(const MeshPlan& plan, const MeshBudget& budget);

// Walks the tube once into the sink (the survey's counts are the sink's).
// May throw RunStop (a failed write).
void walkTube(const MeshPlan& plan, const MeshBudget& budget, const TubeSurvey& survey,
              MeshSink& sink);

}  // namespace arcweave
