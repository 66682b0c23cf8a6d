// The plane frame: its angles, its two directions of travel, the tangent at a
// point, the circulation and the end tangent's orientation.
#include "geometry/plane_frame.h"

#include <cmath>

#include <gtest/gtest.h>

#include "geometry_checks.h"
#include "show.h"

namespace arcweave {

using geometry_checks::closeVector;
using geometry_checks::draw;
using geometry_checks::drawVector;
using geometry_checks::kPi;
using geometry_checks::SeededDraws;
using geometry_checks::within;

namespace {

// The right-handed turns the scene file applies: Rx carries (0,1,0) to
// (0, cos, sin) and Ry carries (0,0,1) to (sin, 0, cos).
Vector rightHandedX(Vector v, long double a) {
  return {v.x, std::cos(a) * v.y - std::sin(a) * v.z, std::sin(a) * v.y + std::cos(a) * v.z};
}
Vector rightHandedY(Vector v, long double a) {
  return {std::cos(a) * v.x + std::sin(a) * v.z, v.y, -std::sin(a) * v.x + std::cos(a) * v.z};
}

}  // namespace

// A world vector w and its plane-frame image p satisfy w = Rx(+angleX) Ry(-angleY) p.
TEST(PlaneFrame, GoesBackToTheWorldByTheSceneFilesTurns) {
  SeededDraws draws(7);
  for (int i = 0; i < 2000; ++i) {
    const Vector p = drawVector(draws, -50, 50);
    const long double angleX = draw(draws, -kPi / 2, kPi / 2);
    const long double angleY = draw(draws, -kPi / 2, kPi / 2);
    const Vector expected = rightHandedX(rightHandedY(p, -angleY), angleX);
    const PlaneFrame frame = planeFrame(angleX, angleY);
    const Vector world = fromPlaneFrame(p, frame);
    EXPECT_TRUE(closeVector(world, expected, 1e-12L)) << "angles " << angleX << ", " << angleY;
    EXPECT_TRUE(closeVector(toPlaneFrame(world, frame), p, 1e-12L));
  }
}

TEST(PlaneFrame, AnglesTurnTheNormalOntoTheZAxis) {
  SeededDraws draws(11);
  for (int i = 0; i < 3000; ++i) {
    const Vector n = drawVector(draws, -10, 10);
    const PlaneFrame frame = planeAngles(n);
    EXPECT_LT(std::fabs(frame.angleX), kPi / 2);
    EXPECT_LT(std::fabs(frame.angleY), kPi / 2);
    const Vector turned = toPlaneFrame(n, frame);
    const long double size = geometry_checks::length(n);
    EXPECT_TRUE(within(turned.x, 0, 1e-17L * size)) << geometry_checks::show(n);
    EXPECT_TRUE(within(turned.y, 0, 1e-17L * size)) << geometry_checks::show(n);
  }
}

// A zero z (before or after the first turn) takes the 1e10 stand-in, which
// leaves the normal within about 1e-10 radians of the axis.
TEST(PlaneFrame, AnglesOfNormalsWithZeroZ) {
  struct Case {
    Vector n;
    long double angleX;
    long double angleY;
  };
  const long double nearRight = kPi / 2 - 1e-10L;
  // clang-format off
  const Case cases[] = {
      {{0, 0, 0}, 0, 0},
      {{0, -2, 0}, kPi / 2 - 5e-11L, 0},
      {{0, 1, 0}, -nearRight, 0},
      {{1, 0, 0}, 0, -nearRight},
      {{-3, 0, 0}, 0, kPi / 2 - 1e-10L / 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(geometry_checks::show(c.n));
    const PlaneFrame frame = planeAngles(c.n);
    EXPECT_TRUE(within(frame.angleX, c.angleX, 1e-18L));
    EXPECT_TRUE(within(frame.angleY, c.angleY, 1e-18L));
    const Vector turned = toPlaneFrame(c.n, frame);
    EXPECT_TRUE(within(turned.x, 0, 1e-9L * geometry_checks::length(c.n)));
    EXPECT_TRUE(within(turned.y, 0, 1e-9L * geometry_checks::length(c.n)));
  }
  const PlaneFrame world = planeAngles({0, 0, 0});
  EXPECT_EQ(world.angleX, 0);
  EXPECT_EQ(world.angleY, 0);
}

TEST(PlaneFrame, TangentFromTheSlopeOfTheRadius) {
  struct Case {
    const char* name;
    Vector centre;
    Vector q;
    Vector tangent;
  };
  // clang-format off
  const Case cases[] = {
      {"level radius", {0, 0, 0}, {1, 0, 0}, {1, -1e10L, 0}},
      {"point above the centre", {0, 0, 0}, {0, 1, 0}, {1, 1e-10L, 0}},
      {"point below the centre", {0, 0, 0}, {0, -1, 0}, {1, -1e-10L, 0}},
      {"point on the centre", {1, 2, 3}, {1, 2, 3}, {1, -1e10L, 0}},
      {"diagonal", {0, 0, 0}, {1, 1, 0}, {1, -1, 0}},
      {"slope two", {1, 2, 7}, {3, 6, -1}, {1, -0.5L, 0}},
      {"slope minus a quarter", {0, 0, 0}, {-4, 1, 0}, {1, 4, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(closeVector(planeTangent(c.centre, c.q), c.tangent, 0));
  }
}

TEST(PlaneFrame, CirculationIsPositiveCounterClockwise) {
  EXPECT_EQ(circulation({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), 1.0L);
  EXPECT_EQ(circulation({0, 0, 0}, {1, 0, 0}, {0, -1, 0}), -1.0L);
  EXPECT_EQ(circulation({1, 1, 0}, {1, 3, 0}, {-1, 0, 5}), 2.0L);
  EXPECT_EQ(circulation({0, 0, 0}, {2, 0, 0}, {1, 0, 0}), 0.0L);
}

// The end tangent is turned exactly when it circulates with the start
// tangent, a zero start circulation counting as clockwise.
TEST(PlaneFrame, EndTangentRunsOppositeToTheStart) {
  struct Case {
    long double startCirculation;
    Vector t;  // at q = (1, 0, 0) about the origin: its circulation is t.y
    bool negated;
  };
  // clang-format off
  const Case cases[] = {
      {2, {0.5L, 3, 0}, true},  {2, {0.5L, -3, 0}, false},  {2, {0.5L, 0, 0}, false},
      {-2, {0.5L, -3, 0}, true}, {-2, {0.5L, 3, 0}, false}, {-2, {0.5L, 0, 0}, false},
      {0, {0.5L, -3, 0}, true},  {-0.0L, {0.5L, -3, 0}, true}, {0, {0.5L, 3, 0}, false},
      {0, {0.5L, 0, 0}, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << test::showReal(c.startCirculation) << ", t "
                                    << test::showVector(c.t));
    const Vector t = orientEndTangent(c.startCirculation, {0, 0, 0}, {1, 0, 0}, c.t);
    EXPECT_TRUE(closeVector(t, c.negated ? scale(c.t, -1) : c.t, 0));
  }
}

}  // namespace arcweave
