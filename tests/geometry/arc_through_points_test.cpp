// The arc through three points: worked examples, properties over seeded
// random triples, degenerate triples, and slopes whose reciprocals coincide.
#include "geometry/arc_through_points.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "geometry_checks.h"

namespace arcweave {

using namespace geometry_checks;

namespace {

struct ThroughPointsExample {
  const char* name;
  Vector p0, p1, p2;
  long double angleX, angleY;
  Vector centre;  // plane frame
  long double majorRadius;
  std::optional<Vector> startTangent, endTangent;
  long double tolerance;  // relative; 0 asks for the exact value
  bool passesMiddle;      // a true circle with P1 apart from P0 and P2
};

const long double kRootThree = std::sqrt(3.0L);
const long double kHalfRootTwo = std::sqrt(2.0L) / 2;
const long double kCos30 = kRootThree / 2;

// clang-format off
const ThroughPointsExample kExamples[] = {
    {"unit half circle", {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0, 0, {0, 0, 0}, 1,
     Vector{1, -1e10L, 0}, Vector{1, -1e10L, 0}, 0, true},
    {"unit half circle at z 5", {1, 0, 5}, {0, 1, 5}, {-1, 0, 5}, 0, 0, {0, 0, 5}, 1,
     Vector{1, -1e10L, 0}, Vector{1, -1e10L, 0}, 0, true},
    // The first point's tangent alone would run away from the middle point;
    // it is turned so that the kept arc passes it.
    {"points above and below the centre", {0, 1, 0}, {1, 0, 0}, {0, -1, 0}, 0, 0, {0, 0, 0}, 1,
     Vector{-1, -1e-10L, 0}, Vector{-1, 1e-10L, 0}, 0, true},
    {"30, 90, 150 degrees", {kCos30, 0.5L, 0}, {0, 1, 0}, {-kCos30, 0.5L, 0}, 0, 0, {0, 0, 0}, 1,
     Vector{1, -kRootThree, 0}, Vector{-1, -kRootThree, 0}, 1e-17L, true},
    {"150, 90, 30 degrees", {-kCos30, 0.5L, 0}, {0, 1, 0}, {kCos30, 0.5L, 0}, 0, 0, {0, 0, 0}, 1,
     Vector{-1, -kRootThree, 0}, Vector{1, -kRootThree, 0}, 1e-17L, true},
    {"vertical plane", {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, kPi / 2 - 5e-11L, 0, {0, 0, 0}, 1,
     Vector{1, -0.5L, -1e10L}, Vector{1, -0.5L, -1e10L}, 1e-8L, true},
    {"plane at 45 degrees", {2, 0, 0}, {0, 2, 2}, {-2, 0, 0}, kPi / 4, 0, {0, kHalfRootTwo, 0},
     3 * kHalfRootTwo, Vector{-1, -2, -2}, Vector{1, -2, -2}, 1e-17L, true},
    {"collinear level points", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 0, 0, {-99.5L, 1e12L, 0}, 1e12L,
     Vector{1, 9.95e-11L, 0}, Vector{-1, -1.015e-10L, 0}, 1e-6L, false},
    {"collinear diagonal points", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, 0, 0, {2e9L, -2e9L, 0},
     2e9L * std::sqrt(2.0L), std::nullopt, std::nullopt, 1e-3L, false},
    {"first two points equal", {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0, {1, 1, 0}, 1, std::nullopt,
     std::nullopt, 1e-9L, false},
    {"three equal points", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 0, 0, {1, 2, 3}, 0, Vector{1, -1e10L, 0},
     Vector{1, -1e10L, 0}, 0, false},
    {"points on the z axis", {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, 0, 0, {0, 0, 0}, 0, Vector{1, -1e10L, 0},
     Vector{1, -1e10L, 0}, 0, false},
};
// clang-format on

}  // namespace

TEST(ArcThroughPoints, WorkedExamples) {
  for (const ThroughPointsExample& e : kExamples) {
    SCOPED_TRACE(e.name);
    const ArcSegment arc = fitArcThroughPoints(e.p0, e.p1, e.p2);
    // Angles are compared absolutely: most of them are exactly zero.
    EXPECT_TRUE(within(arc.angleX, e.angleX, e.tolerance == 0 ? 0 : 1e-18L));
    EXPECT_TRUE(within(arc.angleY, e.angleY, e.tolerance == 0 ? 0 : 1e-18L));
    EXPECT_TRUE(closeVector(arc.centre, e.centre, e.tolerance, e.majorRadius));
    EXPECT_TRUE(
        within(arc.majorRadius, e.majorRadius, e.tolerance * std::fmax(1.0L, e.majorRadius)));
    if (e.startTangent) {
      EXPECT_TRUE(closeVector(arc.startTangent, *e.startTangent, e.tolerance));
    }
    if (e.endTangent) {
      EXPECT_TRUE(closeVector(arc.endTangent, *e.endTangent, e.tolerance));
    }
  }
}

TEST(ArcThroughPoints, TiltedPlaneCentreInTheWorld) {
  const ArcSegment arc = fitArcThroughPoints({2, 0, 0}, {0, 2, 2}, {-2, 0, 0});
  EXPECT_TRUE(closeVector(worldCircle(arc).centre, {0, 0.5L, 0.5L}, 1e-17L));
}

// The kept arc leaves the first point against startTangent and arrives along
// endTangent; on every true circle of the table it passes the middle point.
TEST(ArcThroughPoints, MarkedArcOfTheWorkedExamplesPassesTheMiddlePoint) {
  for (const ThroughPointsExample& e : kExamples) {
    if (!e.passesMiddle) continue;
    SCOPED_TRACE(e.name);
    const ArcSegment arc = fitArcThroughPoints(e.p0, e.p1, e.p2);
    const WorldCircle circle = worldCircle(arc);
    Vector leaving = arc.startTangent;
    leaving = scale(leaving, -1);
    const int sense = travelSense(circle, e.p0, leaving);
    ASSERT_NE(sense, 0);
    EXPECT_LT(sweep(circle, e.p0, e.p1, sense), sweep(circle, e.p0, e.p2, sense));
    EXPECT_EQ(travelSense(circle, e.p2, arc.endTangent), sense);
  }
}

namespace {

// Three points spread in a box, with the middle one clearly off the line
// through the outer two.
struct Triple {
  Vector p0, p1, p2;
};

Triple drawTriple(SeededDraws& draws) {
  for (;;) {
    const long double size = std::pow(10.0L, draw(draws, -2, 3));
    Vector offset = drawVector(draws, -1000, 1000);
    Triple t{drawVector(draws, -size, size), drawVector(draws, -size, size),
             drawVector(draws, -size, size)};
    t.p0 = add(t.p0, offset);
    t.p1 = add(t.p1, offset);
    t.p2 = add(t.p2, offset);
    const Vector a = subtract(t.p1, t.p0);
    const Vector b = subtract(t.p2, t.p1);
    const Vector c = subtract(t.p2, t.p0);
    const long double smallest = std::fmin(length(a), std::fmin(length(b), length(c)));
    if (smallest < 0.05L * size) continue;
    if (length(cross(a, b)) < 0.05L * length(a) * length(b)) continue;
    return t;
  }
}

}  // namespace

TEST(ArcThroughPoints, RandomTriplesGiveTheCircleThroughThemAndTheArcThroughTheMiddle) {
  SeededDraws draws(20240601);
  for (int i = 0; i < 4000; ++i) {
    const Triple t = drawTriple(draws);
    const ArcSegment arc = fitArcThroughPoints(t.p0, t.p1, t.p2);
    SCOPED_TRACE(testing::Message()
                 << "triple " << i << ": " << show(t.p0) << " " << show(t.p1) << " " << show(t.p2));
    ASSERT_TRUE(allFinite(arc));
    EXPECT_LT(std::fabs(arc.angleX), kPi / 2);
    EXPECT_LT(std::fabs(arc.angleY), kPi / 2);

    const WorldCircle circle = worldCircle(arc);
    const long double tolerance = 1e-13L * (circle.radius + length(circle.centre));
    EXPECT_LE(offCircle(circle, t.p0), tolerance);
    EXPECT_LE(offCircle(circle, t.p1), tolerance);
    EXPECT_LE(offCircle(circle, t.p2), tolerance);

    // Tangents perpendicular to their radii and in the circle's plane.
    const Vector startRadius = unit(subtract(t.p0, circle.centre));
    const Vector endRadius = unit(subtract(t.p2, circle.centre));
    const Vector startDirection = unit(arc.startTangent);
    const Vector endDirection = unit(arc.endTangent);
    EXPECT_LE(std::fabs(dot(startDirection, startRadius)), 1e-12L);
    EXPECT_LE(std::fabs(dot(startDirection, circle.normal)), 1e-12L);
    EXPECT_LE(std::fabs(dot(endDirection, endRadius)), 1e-12L);
    EXPECT_LE(std::fabs(dot(endDirection, circle.normal)), 1e-12L);

    // Both point away from one arc: they circulate in opposite senses.
    const int startSense = travelSense(circle, t.p0, arc.startTangent);
    const int endSense = travelSense(circle, t.p2, arc.endTangent);
    ASSERT_NE(startSense, 0);
    EXPECT_EQ(endSense, -startSense);

    // The kept arc, leaving P0 against startTangent, passes P1 before P2.
    EXPECT_LT(sweep(circle, t.p0, t.p1, endSense), sweep(circle, t.p0, t.p2, endSense));
  }
}

TEST(ArcThroughPoints, DegenerateTriplesGiveFiniteValues) {
  // clang-format off
  const Triple fixed[] = {
      {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},       {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {1, 0, 0}},       {{3, 4, 5}, {-1, 2, 0}, {3, 4, 5}},
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},       {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}},
      {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}},       {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
      {{0, 0, 0}, {1, 1, 0}, {-1, -1, 0}},     {{5, 5, 5}, {5, 5, 5}, {5, 5, 9}},
      {{1e6L, 0, 0}, {0, 0, 0}, {-1e-6L, 0, 0}},
  };
  // clang-format on
  for (const Triple& t : fixed) {
    SCOPED_TRACE(show(t.p0) + " " + show(t.p1) + " " + show(t.p2));
    const ArcSegment arc = fitArcThroughPoints(t.p0, t.p1, t.p2);
    EXPECT_TRUE(allFinite(arc));
  }

  // Collinear and coincident points along random lines.
  SeededDraws draws(99);
  for (int i = 0; i < 3000; ++i) {
    const Vector base = drawVector(draws, -100, 100);
    Vector direction = drawVector(draws, -10, 10);
    if (i % 3 == 0) direction.z = 0;
    if (i % 5 == 0) direction.x = 0;
    Vector p1 = direction;
    p1 = scale(p1, draw(draws, -3, 3));
    Vector p2 = direction;
    p2 = scale(p2, i % 7 == 0 ? 0 : draw(draws, -3, 3));
    const Triple t{base, add(base, p1), add(base, p2)};
    SCOPED_TRACE(show(t.p0) + " " + show(t.p1) + " " + show(t.p2));
    const ArcSegment arc = fitArcThroughPoints(t.p0, t.p1, t.p2);
    ASSERT_TRUE(allFinite(arc));
  }
}

namespace {

// Two slopes one unit in the last place apart whose reciprocals round to
// the same extended value, so that the bisectors' divisor 1/k2 - 1/k1 is 0.
// Just below 2 the reciprocals are spaced more finely than the slopes, so a
// few steps up from 1.9 find such a pair.
struct CoincidentReciprocals {
  long double k1, k2;
};

CoincidentReciprocals coincidentReciprocals() {
  long double k2 = 1.9L;
  for (;;) {
    const long double k1 = std::nextafter(k2, 2.0L);
    if (1 / k2 - 1 / k1 == 0) return {k1, k2};
    k2 = k1;
  }
}

}  // namespace

TEST(ArcThroughPoints, SlopesWithEqualReciprocalsStillMeet) {
  const auto [k1, k2] = coincidentReciprocals();
  ASSERT_NE(k1, k2);
  ASSERT_EQ(1 / k2 - 1 / k1, 0.0L);

  // Chord slopes k1 and k2 exactly, in the XY plane, so the plane frame is the world.
  const Vector p0{1, k1, 0};
  const Vector p1{0, 0, 0};
  const Vector p2{-1, -k2, 0};
  const Vector centre = centreThroughPoints(p0, p1, p2);
  ASSERT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));

  const ArcSegment arc = fitArcThroughPoints(p0, p1, p2);
  EXPECT_EQ(arc.angleX, 0);
  EXPECT_EQ(arc.angleY, 0);
  EXPECT_TRUE(closeVector(arc.centre, centre, 0));
  ASSERT_TRUE(allFinite(arc));

  // The centre stays where equal slopes would have put it.
  const Vector equalSlopes = centreThroughPoints({1, k2, 0}, p1, p2);
  EXPECT_TRUE(closeVector(centre, equalSlopes, 1e-6L));
  EXPECT_TRUE(closeReal(distance(p1, centre), distance(p2, centre), 1e-15L));
}

// Three collinear control points as a user would type them: the two chord
// slopes round to 15 and to 15 less about 1e-18, whose reciprocals coincide.
TEST(ArcThroughPoints, CollinearDecimalPointsReachTheEqualReciprocals) {
  const Vector p0{0, 0, 0};
  const Vector p1{0.1L, 1.5L, 0};
  const Vector p2{0.3L, 4.5L, 0};
  const long double k1 = (p0.y - p1.y) / (p0.x - p1.x);
  const long double k2 = (p1.y - p2.y) / (p1.x - p2.x);
  ASSERT_NE(k1, k2);
  ASSERT_EQ(1 / k2 - 1 / k1, 0.0L);

  const ArcSegment arc = fitArcThroughPoints(p0, p1, p2);
  ASSERT_TRUE(allFinite(arc));
  // Like the other collinear inputs: a centre very far off, and a start
  // tangent along the line.
  EXPECT_GT(arc.majorRadius, 1e8L);
  EXPECT_GT(std::fabs(dot(unit(arc.startTangent), unit(subtract(p2, p0)))), 1 - 1e-8L);
  EXPECT_TRUE(closeReal(distance(p1, arc.centre), distance(p2, arc.centre), 1e-15L));
}

}  // namespace arcweave
