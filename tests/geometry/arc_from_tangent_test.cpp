// The arc from a start tangent: worked examples, properties over seeded
// random inputs, chains of arcs, degenerate inputs and coincident reciprocals.
#include "geometry/arc_from_tangent.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "geometry/arc_through_points.h"
#include "geometry_checks.h"

namespace arcweave {

using namespace geometry_checks;

namespace {

struct FromTangentExample {
  const char* name;
  Vector start, tangent, end;
  long double angleX, angleY;
  Vector centre;  // plane frame
  long double majorRadius;
  std::optional<Vector> endTangent;
  long double tolerance;  // relative; 0 asks for the exact value
};

// clang-format off
const FromTangentExample kExamples[] = {
    {"quarter turn to the left", {0, 0, 0}, {-1, 0, 0}, {1, 1, 0}, 0, 0, {-1e-10L, 1.0000000001L, 0},
     1.0000000001L, Vector{1, 1e10L, 0}, 1e-9L},
    {"quarter turn to the right", {0, 0, 0}, {-1, 0, 0}, {1, -1, 0}, 0, 0, {1e-10L, -0.9999999999L, 0},
     1, Vector{-1, -1e10L, 0}, 1e-9L},
    {"half turn", {0, 0, 0}, {0, -1, 0}, {2, 0, 0}, 0, 0, {1, 1e-10L, 0}, 1, Vector{-1, -1e10L, 0}, 1e-9L},
    {"three quarter turn", {0, 0, 0}, {0, -1, 0}, {1, -1, 0}, 0, 0, {1, 1e-10L, 0}, 1,
     Vector{-1, 1e-10L, 0}, 1e-9L},
    {"straight continuation", {0, 0, 0}, {-1, 0, 0}, {1, 0, 0}, 0, 0, {5e8L, -5e18L, 0}, 5e18L, std::nullopt,
     1e-8L},
    {"end on the start", {1, 1, 1}, {-1, 0, 0}, {1, 1, 1}, 0, 0, {1, 1, 1}, 0, Vector{1, -1e10L, 0}, 0},
    {"vertical straight continuation", {0, 0, 0}, {0, 0, -1}, {0, 0, 1}, 0, 0, {0, 0, 0}, 0,
     Vector{1, -1e10L, 0}, 0},
    {"turn in the XZ plane", {0, 0, 0}, {-1, 0, 0}, {1, 0, 1}, -(kPi / 2 - 1e-10L), 0,
     {1e-10L, -0.9999999999L, 0}, 1, Vector{-1, -1, 1e10L}, 1e-8L},
};
// clang-format on

}  // namespace

TEST(ArcFromTangent, WorkedExamples) {
  for (const FromTangentExample& e : kExamples) {
    SCOPED_TRACE(e.name);
    const ArcSegment arc = fitArcFromTangent(e.start, e.tangent, e.end);
    EXPECT_TRUE(within(arc.angleX, e.angleX, e.tolerance == 0 ? 0 : 1e-18L));
    EXPECT_TRUE(within(arc.angleY, e.angleY, e.tolerance == 0 ? 0 : 1e-18L));
    EXPECT_TRUE(closeVector(arc.centre, e.centre, e.tolerance, e.majorRadius));
    EXPECT_TRUE(
        within(arc.majorRadius, e.majorRadius, e.tolerance * std::fmax(1.0L, e.majorRadius)));
    if (e.endTangent) {
      EXPECT_TRUE(closeVector(arc.endTangent, *e.endTangent, e.tolerance));
    }
    EXPECT_TRUE(closeVector(arc.startTangent, e.tangent, 0));
  }
}

TEST(ArcFromTangent, TurnInTheXZPlaneHasItsCentreAboveTheStart) {
  const ArcSegment arc = fitArcFromTangent({0, 0, 0}, {-1, 0, 0}, {1, 0, 1});
  EXPECT_TRUE(closeVector(worldCircle(arc).centre, {0, 0, 1}, 1e-9L));
}

// The same inputs give the same bits, and the given tangent is left alone.
TEST(ArcFromTangent, KeepsNoStateAndLeavesTheStartTangent) {
  SeededDraws draws(5);
  for (int i = 0; i < 200; ++i) {
    const Vector start = drawVector(draws, -10, 10);
    const Vector tangent = drawVector(draws, -10, 10);
    const Vector end = drawVector(draws, -10, 10);
    const ArcSegment first = fitArcFromTangent(start, tangent, end);
    static_cast<void>(fitArcFromTangent(end, tangent, start));
    const ArcSegment second = fitArcFromTangent(start, tangent, end);
    EXPECT_TRUE(sameBits(first, second));
    EXPECT_TRUE(sameBits(first.startTangent, tangent));
  }
}

namespace {

struct TangentStart {
  Vector start, tangent, end;
};

// A start, a tangent and an end point clearly off the tangent's line.
TangentStart drawTangentStart(SeededDraws& draws) {
  for (;;) {
    const long double size = std::pow(10.0L, draw(draws, -2, 3));
    const Vector offset = drawVector(draws, -1000, 1000);
    TangentStart t{add(drawVector(draws, -size, size), offset), drawVector(draws, -1, 1),
                   add(drawVector(draws, -size, size), offset)};
    const Vector chord = subtract(t.end, t.start);
    if (length(chord) < 0.05L * size || length(t.tangent) < 0.05L) continue;
    if (length(cross(t.tangent, chord)) < 0.05L * length(t.tangent) * length(chord)) continue;
    return t;
  }
}

}  // namespace

TEST(ArcFromTangent, RandomInputsGiveACircleTouchingTheTangent) {
  SeededDraws draws(777);
  for (int i = 0; i < 4000; ++i) {
    const TangentStart t = drawTangentStart(draws);
    const ArcSegment arc = fitArcFromTangent(t.start, t.tangent, t.end);
    SCOPED_TRACE(testing::Message() << "input " << i << ": " << show(t.start) << " "
                                    << show(t.tangent) << " " << show(t.end));
    ASSERT_TRUE(allFinite(arc));

    const WorldCircle circle = worldCircle(arc);
    const long double tolerance = 1e-13L * (circle.radius + length(circle.centre));
    EXPECT_LE(offCircle(circle, t.start), tolerance);
    EXPECT_LE(offCircle(circle, t.end), tolerance);

    // The circle touches the given tangent at the start, and the end tangent
    // is a tangent at the end, both in the circle's plane.
    const Vector startDirection = unit(t.tangent);
    const Vector endDirection = unit(arc.endTangent);
    EXPECT_LE(std::fabs(dot(startDirection, unit(subtract(t.start, circle.centre)))), 1e-12L);
    EXPECT_LE(std::fabs(dot(startDirection, circle.normal)), 1e-12L);
    EXPECT_LE(std::fabs(dot(endDirection, unit(subtract(t.end, circle.centre)))), 1e-12L);
    EXPECT_LE(std::fabs(dot(endDirection, circle.normal)), 1e-12L);

    // The kept arc leaves the start against the tangent and arrives along
    // the end tangent; it spans less than half a turn exactly when the end
    // lies behind the start tangent.
    Vector leaving = t.tangent;
    leaving = scale(leaving, -1);
    const int sense = travelSense(circle, t.start, leaving);
    ASSERT_NE(sense, 0);
    EXPECT_EQ(travelSense(circle, t.end, arc.endTangent), sense);
    const long double behind = dot(subtract(t.end, t.start), t.tangent);
    if (std::fabs(behind) > 1e-6L * length(t.tangent) * length(subtract(t.end, t.start))) {
      EXPECT_EQ(sweep(circle, t.start, t.end, sense) < kPi, behind < 0);
    }
  }
}

// A path as the driver builds it: the first arc through three points, every
// later one from the negated end tangent of the arc before. Each arc's
// direction at its ends is rebuilt from its circle alone.
TEST(ArcFromTangent, ChainedArcsJoinWithEqualDirections) {
  SeededDraws draws(4242);
  for (int chain = 0; chain < 20; ++chain) {
    Vector p0{0, 0, 0};
    Vector p1 = drawVector(draws, -3, 3);
    Vector p2 = add(p1, drawVector(draws, -3, 3));
    ArcSegment arc = fitArcThroughPoints(p0, p1, p2);
    WorldCircle circle = worldCircle(arc);
    int sense = travelSense(circle, p2, arc.endTangent);
    Vector current = p2;
    for (int step = 0; step < 150; ++step) {
      const Vector arriving = travelDirection(circle, current, sense);
      Vector next;
      do {
        next = add(current, drawVector(draws, -4, 4));
      } while (length(cross(unit(subtract(next, current)), arriving)) < 0.05L ||
               length(subtract(next, current)) < 0.3L);

      arc = fitArcFromTangent(current, scale(arc.endTangent, -1), next);
      SCOPED_TRACE(testing::Message() << "chain " << chain << ", arc " << step);
      ASSERT_TRUE(allFinite(arc));

      circle = worldCircle(arc);
      const long double tolerance = 1e-12L * (circle.radius + length(circle.centre));
      EXPECT_LE(offCircle(circle, current), tolerance);
      EXPECT_LE(offCircle(circle, next), tolerance);
      sense = travelSense(circle, next, arc.endTangent);
      ASSERT_NE(sense, 0);
      const Vector leaving = travelDirection(circle, current, sense);
      EXPECT_LE(length(subtract(leaving, arriving)), 1e-12L);
      current = next;
    }
  }
}

TEST(ArcFromTangent, DegenerateInputsGiveFiniteValues) {
  // clang-format off
  const TangentStart fixed[] = {
      {{1, 2, 3}, {0, 0, 0}, {4, 5, 6}},   {{1, 2, 3}, {0, 0, 0}, {1, 2, 3}},  {{1, 2, 3}, {1, 0, 0}, {1, 2, 3}},
      {{0, 0, 0}, {0, 0, -1}, {0, 0, 1}},  {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}},  {{0, 0, 0}, {-1, 0, 0}, {1, 0, 0}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}},   {{0, 0, 0}, {0, -1, 0}, {0, 1, 0}}, {{0, 0, 0}, {-1, -1, 0}, {3, 3, 0}},
      {{0, 0, 0}, {-2, -2, -2}, {1, 1, 1}}, {{5, 5, 5}, {0, 0, 0}, {5, 5, 9}},
  };
  // clang-format on
  for (const TangentStart& t : fixed) {
    SCOPED_TRACE(show(t.start) + " " + show(t.tangent) + " " + show(t.end));
    EXPECT_TRUE(allFinite(fitArcFromTangent(t.start, t.tangent, t.end)));
  }

  // Tangents along the chord, either way, and zero tangents, on random lines.
  SeededDraws draws(123);
  for (int i = 0; i < 3000; ++i) {
    const Vector start = drawVector(draws, -100, 100);
    Vector direction = drawVector(draws, -10, 10);
    if (i % 3 == 0) direction.z = 0;
    if (i % 5 == 0) direction.x = direction.y = 0;
    Vector tangent = direction;
    tangent = scale(tangent, i % 11 == 0 ? 0 : draw(draws, -3, 3));
    Vector chord = direction;
    chord = scale(chord, i % 7 == 0 ? 0 : draw(draws, -3, 3));
    const Vector end = add(start, chord);
    SCOPED_TRACE(show(start) + " " + show(tangent) + " " + show(end));
    ASSERT_TRUE(allFinite(fitArcFromTangent(start, tangent, end)));
  }
}

TEST(ArcFromTangent, SlopesWithEqualReciprocalsStillMeet) {
  // Tangent slope k1 and chord slope k2, one unit in the last place apart,
  // with equal reciprocals.
  long double k2 = 1.9L;
  long double k1 = std::nextafter(k2, 2.0L);
  while (1 / k2 - 1 / k1 != 0) {
    k2 = k1;
    k1 = std::nextafter(k2, 2.0L);
  }
  ASSERT_NE(k1, k2);

  const Vector start{0, 0, 0};
  const Vector tangent{1, k1, 0};
  const Vector end{1, k2, 0};
  const Vector centre = centreFromTangent(start, end, tangent);
  ASSERT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));

  const ArcSegment arc = fitArcFromTangent(start, tangent, end);
  EXPECT_EQ(arc.angleX, 0);
  EXPECT_EQ(arc.angleY, 0);
  EXPECT_TRUE(closeVector(arc.centre, centre, 0));
  ASSERT_TRUE(allFinite(arc));

  // As far away as a tangent exactly along the chord would put it.
  EXPECT_TRUE(closeVector(centre, centreFromTangent(start, end, {1, k2, 0}), 1e-6L));
  EXPECT_TRUE(closeReal(distance(start, centre), distance(end, centre), 1e-15L));
}

// The straight continuation of a path typed in decimals, as the tangent
// start builds it: tangent first point minus second, 15 as a slope, and a
// chord slope 15 less about 1e-18 with the same reciprocal.
TEST(ArcFromTangent, StraightDecimalContinuationReachesTheEqualReciprocals) {
  const Vector tangent = subtract({0, 0, 0}, {0.1L, 1.5L, 0});
  const Vector start{0.1L, 1.5L, 0};
  const Vector end{0.3L, 4.5L, 0};
  const long double k1 = tangent.y / tangent.x;
  const long double k2 = (start.y - end.y) / (start.x - end.x);
  ASSERT_NE(k1, k2);
  ASSERT_EQ(1 / k2 - 1 / k1, 0.0L);

  const ArcSegment arc = fitArcFromTangent(start, tangent, end);
  ASSERT_TRUE(allFinite(arc));
  EXPECT_GT(arc.majorRadius, 1e8L);
  EXPECT_TRUE(closeReal(distance(start, arc.centre), distance(end, arc.centre), 1e-15L));
  EXPECT_LT(length(subtract(unit(arc.endTangent), unit(subtract(end, start)))), 1e-8L);
}

// An arc that arrives along an axis leaves the next one a tangent level but
// for rounding; its circle must still meet the end point.
TEST(ArcFromTangent, ATangentLevelButForRoundingStillGivesItsCircle) {
  struct Case {
    Vector start, tangent, end, centre;
    long double radius;
  };
  // clang-format off
  const Case cases[] = {
      {{0, 0, 0}, {-1, -1e-20L, 0}, {1, 1, 0}, {0, 1, 0}, 1},
      {{4, 2, 0}, {-1, 1e-19L, 0}, {5, 3, 0}, {4, 3, 0}, 1},
      {{2, 5, 0}, {1, -3e-15L, 0}, {0, 3, 0}, {2, 3, 0}, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(show(c.tangent));
    const ArcSegment arc = fitArcFromTangent(c.start, c.tangent, c.end);
    EXPECT_TRUE(closeVector(fromPlaneFrame(arc.centre, planeFrame(arc.angleX, arc.angleY)),
                            c.centre, 1e-12L, 1));
    EXPECT_TRUE(closeReal(arc.majorRadius, c.radius, 1e-12L));
  }
}

}  // namespace arcweave
