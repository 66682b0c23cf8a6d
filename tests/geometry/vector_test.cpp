// Vector arithmetic: the defining formulas, rotation senses and aliasing.
#include "geometry/vector.h"

#include <gtest/gtest.h>

#include "geometry_checks.h"

using geometry_checks::closeVector;
using geometry_checks::kPi;

TEST(Vector, CrossProductIsRightHanded) {
  EXPECT_TRUE(closeVector(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 0));
  EXPECT_TRUE(closeVector(cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1}, 0));
  EXPECT_TRUE(closeVector(cross({0, 0, 1}, {1, 0, 0}), {0, 1, 0}, 0));
  EXPECT_TRUE(closeVector(cross({2, 3, 5}, {7, 11, 13}), {3 * 13 - 11 * 5, -(2 * 13 - 7 * 5), 2 * 11 - 7 * 3}, 0));
  EXPECT_TRUE(closeVector(cross({1, -2, 3}, {-2, 4, -6}), {0, 0, 0}, 0));
}

TEST(Vector, NormalizeDividesByLengthAndLeavesZeroAlone) {
  Vector v{3, 0, 4};
  normalize(v);
  EXPECT_TRUE(closeVector(v, {0.6L, 0, 0.8L}, 0));

  Vector zero{0, 0, 0};
  normalize(zero);
  EXPECT_TRUE(closeVector(zero, {0, 0, 0}, 0));

  // Only a length of exactly zero is left alone; a tiny one is divided by.
  Vector tiny{0x1p-8000L, 0, 0};
  normalize(tiny);
  EXPECT_EQ(tiny.x, 1.0L);
}

// Each rotation turns in its own sense: rotateX by -angle about X, rotateY by
// +angle about Y, so the two do not agree under the right-hand rule.
TEST(Vector, RotationSenses) {
  struct Case {
    const char* name;
    bool aboutX;
    Vector in;
    Vector out;
  };
  const Case cases[] = {
      {"rotateX (0,1,0)", true, {0, 1, 0}, {0, 0, -1}},
      {"rotateX (0,0,1)", true, {0, 0, 1}, {0, 1, 0}},
      {"rotateX (1,0,0)", true, {1, 0, 0}, {1, 0, 0}},
      {"rotateY (0,0,1)", false, {0, 0, 1}, {1, 0, 0}},
      {"rotateY (1,0,0)", false, {1, 0, 0}, {0, 0, -1}},
      {"rotateY (0,1,0)", false, {0, 1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector r = c.aboutX ? rotateX(c.in, kPi / 2) : rotateY(c.in, kPi / 2);
    EXPECT_TRUE(geometry_checks::within(r.x, c.out.x, 1e-18L));
    EXPECT_TRUE(geometry_checks::within(r.y, c.out.y, 1e-18L));
    EXPECT_TRUE(geometry_checks::within(r.z, c.out.z, 1e-18L));
  }
}

TEST(Vector, RotationThereAndBackReturnsTheVector) {
  geometry_checks::SeededDraws draws(31);
  for (int i = 0; i < 1000; ++i) {
    const Vector v = geometry_checks::drawVector(draws, -100, 100);
    const long double angle = geometry_checks::draw(draws, -kPi, kPi);
    EXPECT_TRUE(closeVector(rotateX(rotateX(v, angle), -angle), v, 1e-15L));
    EXPECT_TRUE(closeVector(rotateY(rotateY(v, angle), -angle), v, 1e-15L));
  }
}

TEST(Vector, SumsDifferencesScalingAndDistance) {
  EXPECT_TRUE(closeVector(subtract({1, 2, 3}, {4, 6, 3}), {-3, -4, 0}, 0));
  EXPECT_TRUE(closeVector(add({1, 2, 3}, {4, 6, 3}), {5, 8, 6}, 0));
  EXPECT_EQ(distance({1, 2, 3}, {4, 6, 3}), 5.0L);
  EXPECT_EQ(distance({4, 6, 3}, {1, 2, 3}), 5.0L);

  Vector v{1, -2, 3};
  scale(v, -1);
  EXPECT_TRUE(closeVector(v, {-1, 2, -3}, 0));

  Vector w{1, 2, 3};
  addScalar(w, 0.5L);
  EXPECT_TRUE(closeVector(w, {1.5L, 2.5L, 3.5L}, 0));
}

// The fits write a cross product over its first factor and rotate a vector
// into itself; the result must not depend on that.
TEST(Vector, ResultsMayOverwriteAnInput) {
  const Vector a{0.3L, -1.7L, 2.9L};
  const Vector b{-4.1L, 0.6L, 1.3L};
  const long double angle = 0.7L;

  Vector overwritten = a;
  overwritten = cross(overwritten, b);
  EXPECT_TRUE(closeVector(overwritten, cross(a, b), 0));

  overwritten = b;
  overwritten = cross(a, overwritten);
  EXPECT_TRUE(closeVector(overwritten, cross(a, b), 0));

  overwritten = a;
  overwritten = rotateX(overwritten, angle);
  EXPECT_TRUE(closeVector(overwritten, rotateX(a, angle), 0));

  overwritten = a;
  overwritten = rotateY(overwritten, angle);
  EXPECT_TRUE(closeVector(overwritten, rotateY(a, angle), 0));

  overwritten = a;
  overwritten = subtract(overwritten, b);
  EXPECT_TRUE(closeVector(overwritten, subtract(a, b), 0));
}
