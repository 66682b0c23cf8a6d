// The rings of whole paths' meshes: each first vertex on a frame carried
// along by parallel transport (found here by another method), turned on a
// closed tube by the leftover angle spread along it; a closed tube's last
// band ending on its first ring, an open one's two caps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "mesh/mesh_cases.h"

namespace arcweave::test {

namespace {

class MeshFrames : public ::testing::TestWithParam<MeshCase> {};

// The reference frame: carried along dense samples of each piece by the
// double reflection method (Wang, Juettler, Zheng and Liu, 2008), and by the
// least turn where two pieces meet at an angle.
Vector reflect(Vector v, Vector across) {
  const long double c = dot(across, across);
  return c == 0 ? v : subtract(v, scale(across, 2 * dot(across, v) / c));
}

Vector leastTurnOf(Vector v, Vector from, Vector to);

// A step too short to give its chord a direction is taken as a turn on the spot.
Vector carry(Vector frame, Vector from, Vector fromTangent, Vector to, Vector toTangent) {
  const Vector chord = subtract(to, from);
  if (dot(chord, chord) < 1e-20L) return leastTurnOf(frame, fromTangent, toTangent);
  const Vector r = reflect(frame, chord);
  const Vector t = reflect(fromTangent, chord);
  return reflect(r, subtract(toTangent, t));
}

Vector leastTurnOf(Vector v, Vector from, Vector to) {
  if (dot(from, to) < 0) return normalize(subtract(v, scale(to, dot(v, to))));
  const Vector axis = cross(from, to);
  const long double s = std::sqrt(dot(axis, axis)), c = dot(from, to);
  if (s == 0) return v;
  const Vector k = scale(axis, 1 / s);
  return add(add(scale(v, c), scale(cross(k, v), s)), scale(k, dot(k, v) * (1 - c)));
}

// The angle about `tangent` from a to b, both taken across it.
long double angleAcross(Vector a, Vector b, Vector tangent) {
  const Vector pa = subtract(a, scale(tangent, dot(a, tangent)));
  const Vector pb = subtract(b, scale(tangent, dot(b, tangent)));
  return std::atan2(dot(cross(pa, pb), tangent), dot(pa, pb));
}

// Every ring's first vertex lies on the parallel-transported frame (for a
// closed tube, turned by the leftover angle spread along its length), to
// 1e-9 rad; a closed tube's last band ends on ring 0 and it has no caps.
TEST_P(MeshFrames, RingsFollowTheParallelTransportedFrame) {
  const MeshCase& c = GetParam();
  SCOPED_TRACE(c.name + ", input\n" + c.input);
  const MeshRun run = runMesh(c);
  const MeshPlan plan = planOf(run);
  CapturedMesh mesh(run, plan);
  const auto& rings = mesh.capture.rings;
  const TrueTube& tube = run.tube;
  ASSERT_FALSE(rings.empty());
  const long double r = run.options.tubeRadius;

  // Each ring with the piece it lies on (a ring where two meet goes with the
  // one arriving there), where along it, and the frame there.
  struct Place {
    std::size_t piece;
    long double along, s;
  };
  std::vector<Place> places;
  long double before = 0;
  std::size_t next = 1;
  places.push_back({0, 0, 0});
  for (std::size_t i = 0; i < tube.pieces.size(); ++i) {
    const auto& p = tube.pieces[i];
    while (next < rings.size()) {
      const long double along = lengthAt(p, rings[next].centre);
      const Vector onIt = centreAt(p, along);
      if (distance(onIt, rings[next].centre) > 1e-9L * (1 + r) ||
          along > p.length * (1 + 1e-12L) + 1e-15L)
        break;
      places.push_back({i, along, before + along});
      ++next;
    }
    before += p.length;
  }
  const bool closed = run.survey.closed;
  ASSERT_EQ(places.size(), rings.size()) << "a ring off the centre line, or out of order";

  // The reference frame at every ring, from ring 0's own first vertex.
  std::vector<Vector> frames(rings.size());
  std::vector<Vector> tangents(rings.size());
  Vector frame = rings[0].first;
  Vector at = tube.pieces[0].start, tangent = tangentAt(tube.pieces[0], 0);
  frame = normalize(subtract(frame, scale(tangent, dot(frame, tangent))));
  frames[0] = frame;
  tangents[0] = tangent;
  std::size_t ring = 1;
  for (std::size_t i = 0; i < tube.pieces.size(); ++i) {
    const auto& p = tube.pieces[i];
    const Vector startTangent = tangentAt(p, 0);
    frame = leastTurnOf(frame, tangent, startTangent);
    tangent = startTangent;
    const int steps = p.arc ? std::max(64, static_cast<int>(p.angle * 2000)) : 1;
    long double t = 0;
    for (int k = 1; k <= steps; ++k) {
      // The last step takes in a ring that rounding puts a hair past the end.
      const long double stepEnd = k == steps ? INFINITY : p.length * k / steps;
      // The rings on this step, in order, then the step's end.
      while (ring < rings.size() && places[ring].piece == i && places[ring].along <= stepEnd) {
        const long double a = places[ring].along;
        const Vector to = centreAt(p, a), toTangent = tangentAt(p, a);
        frame = carry(frame, at, tangent, to, toTangent);
        at = to;
        tangent = toTangent;
        t = a;
        frames[ring] = frame;
        tangents[ring] = tangent;
        ++ring;
      }
      const long double end = k < steps ? stepEnd : p.length;
      if (end > t) {
        const Vector to = centreAt(p, end), toTangent = tangentAt(p, end);
        frame = carry(frame, at, tangent, to, toTangent);
        at = to;
        tangent = toTangent;
        t = end;
      }
    }
  }
  long double spread = 0;
  if (closed) {
    const Vector back = leastTurnOf(frame, tangent, tangents[0]);
    spread = angleAcross(frames[0], back, tangents[0]);
  }
  const long double length = before;
  long double worst = 0;
  for (std::size_t i = 0; i < rings.size(); ++i) {
    const Vector first = normalize(subtract(mesh.capture.vertices[rings[i].base], rings[i].centre));
    const long double turned = angleAcross(frames[i], first, tangents[i]);
    const long double wanted = -spread * places[i].s / length;
    worst = std::max(worst, std::fabs(turned - wanted));
  }
  EXPECT_LE(worst, 1e-9L) << "a ring turned about the tube, spread " << spread;

  EXPECT_EQ(mesh.capture.counts.closed, closed);
  EXPECT_EQ(closed, c.closeLoop);
  ASSERT_FALSE(mesh.capture.bands.empty());
  if (closed) {
    EXPECT_EQ(mesh.capture.caps, 0);
    EXPECT_EQ(mesh.capture.bands.back().to, 0u) << "the last ring is not the first";
  } else {
    EXPECT_EQ(mesh.capture.caps, 2);
  }
  EXPECT_EQ(mesh.capture.triangles.size(), mesh.capture.counts.triangles());
  EXPECT_EQ(mesh.capture.rings.size(), mesh.capture.counts.rings);
}

INSTANTIATE_TEST_SUITE_P(SeededPaths, MeshFrames, ::testing::ValuesIn(meshCases()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace

}  // namespace arcweave::test
