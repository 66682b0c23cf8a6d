// Vector arithmetic: the cases that pin each formula down, and the rotation senses.
#include "geometry/vector.h"

#include <gtest/gtest.h>

#include "geometry_checks.h"

namespace arcweave {

using geometry_checks::closeVector;
using geometry_checks::kPi;

TEST(Vector, CrossProductIsRightHanded) {
  EXPECT_TRUE(closeVector(cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 0));
  EXPECT_TRUE(closeVector(cross({0, 1, 0}, {1, 0, 0}), {0, 0, -1}, 0));
  EXPECT_TRUE(closeVector(cross({0, 0, 1}, {1, 0, 0}), {0, 1, 0}, 0));
  EXPECT_TRUE(closeVector(cross({2, 3, 5}, {7, 11, 13}), {-16, 9, 1}, 0));
  EXPECT_TRUE(closeVector(cross({1, -2, 3}, {-2, 4, -6}), {0, 0, 0}, 0));
}

TEST(Vector, NormalizeDividesByLengthAndLeavesZeroAlone) {
  EXPECT_TRUE(closeVector(normalize({3, 0, 4}), {0.6L, 0, 0.8L}, 0));
  EXPECT_TRUE(closeVector(normalize({0, 0, 0}), {0, 0, 0}, 0));
  // Only a length of exactly zero is left alone; a tiny one is divided by.
  EXPECT_EQ(normalize({0x1p-8000L, 0, 0}).x, 1.0L);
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
  // clang-format off
  const Case cases[] = {
      {"rotateX (0,1,0)", true, {0, 1, 0}, {0, 0, -1}},
      {"rotateX (0,0,1)", true, {0, 0, 1}, {0, 1, 0}},
      {"rotateX (1,0,0)", true, {1, 0, 0}, {1, 0, 0}},
      {"rotateY (0,0,1)", false, {0, 0, 1}, {1, 0, 0}},
      {"rotateY (1,0,0)", false, {1, 0, 0}, {0, 0, -1}},
      {"rotateY (0,1,0)", false, {0, 1, 0}, {0, 1, 0}},
  };
  // clang-format on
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

  EXPECT_TRUE(closeVector(scale({1, -2, 3}, -1), {-1, 2, -3}, 0));
  EXPECT_TRUE(closeVector(addScalar({1, 2, 3}, 0.5L), {1.5L, 2.5L, 3.5L}, 0));
  EXPECT_EQ(dot({1, 2, 3}, {4, -5, 6}), 12.0L);
}

}  // namespace arcweave
