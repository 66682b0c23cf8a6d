// The mesh of whole paths within the deviation of the tube it stands for,
// both ways: every vertex and triangle centre from the true surface, the
// true surface's farthest point from the mesh, and not much finer than it
// needs to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "mesh/mesh_cases.h"
#include "mesh/mesh_distance.h"

namespace arcweave::test {

namespace {

class MeshDeviation : public ::testing::TestWithParam<MeshCase> {};

// Both ways within the deviation: every vertex and triangle centre from the
// true surface, and the true surface's farthest point from the mesh.
TEST_P(MeshDeviation, StaysWithinTheDeviation) {
  const MeshCase& c = GetParam();
  SCOPED_TRACE(c.name + ": radius " + c.radius + ", input\n" + c.input);
  const MeshRun run = runMesh(c);
  const MeshPlan plan = planOf(run);
  CapturedMesh mesh(run, plan);
  const auto& vertices = mesh.capture.vertices;
  const long double d = run.options.deviation;
  const long double allowed = d * (1 + 1e-9L);
  long double worstOff = 0;
  for (const Vector& v : vertices) {
    worstOff = std::max(worstOff, surfaceDistance(run.tube, v));
  }
  for (const auto& t : mesh.capture.triangles) {
    const Vector centre = scale(add(add(vertices[t[0]], vertices[t[1]]), vertices[t[2]]), 1.0L / 3);
    worstOff = std::max(worstOff, surfaceDistance(run.tube, centre));
  }
  EXPECT_LE(worstOff, allowed) << "a mesh point strays from the tube";

  const MeshDistance toMesh(vertices, mesh.capture.triangles, 2 * d);
  const FarthestPoint side = farthestSidePoint(run.tube, toMesh, run.budget.sides, d);
  EXPECT_LE(side.distance, allowed)
      << "the mesh misses part of the tube, by " << side.distance / d << " deviations at "
      << side.point.x << " " << side.point.y << " " << side.point.z;
  long double worstMissed = side.distance;
  for (const Vector& p : capSamples(run.tube, 2 * static_cast<int>(run.budget.sides)))
    worstMissed = std::max(worstMissed, toMesh(p));
  EXPECT_LE(worstMissed, allowed) << "the mesh misses part of a cap";
  // Not much finer than it needs to be: the rings alone take up to half.
  EXPECT_GE(worstMissed, 0.4L * d) << "the mesh is finer than the deviation asks";
}

INSTANTIATE_TEST_SUITE_P(SeededPaths, MeshDeviation, ::testing::ValuesIn(meshCases()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace

}  // namespace arcweave::test
