// POV-Ray's view of the file's numbers, at the edges where it changes: the
// largest double, the distance at which a point plus a unit step is the
// point again, the squares that overflow and POV-Ray's least length.
#include "scene/povray_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "show.h"

namespace arcweave {

namespace {

constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

TEST(PovrayNumbers, ReadsAsFiniteWhereTheTextIsBelowTheDoublesLimit) {
  const struct {
    long double value;
    bool finite;
  } cases[] = {
      {0, true},
      {-1e35L, true},
      {1e36L, true},
      {1e308L, true},
      {static_cast<long double>(std::numeric_limits<double>::max()), true},
      {-1.7976931348623158e308L, true},  // written 1.79769313486231580E+0308
      // Below the limit, but written 1.79769313486231581E+0308, which is above.
      {1.797693134862315807e308L, false},
      {1e309L, false},
      {-1e4000L, false},
      {kInfinity, false},
      {std::numeric_limits<long double>::quiet_NaN(), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readsAsFinite(c.value), c.finite) << test::showReal(c.value);
}

TEST(PovrayNumbers, SumsOfTheFileAreWorkedOutInDoubles) {
  EXPECT_TRUE(sumReadsAsFinite(1.7e308L, 1));
  EXPECT_TRUE(sumReadsAsFinite(-1.7e308L, -1e300));
  EXPECT_FALSE(sumReadsAsFinite(1.7e308L, 1e308));
  EXPECT_FALSE(sumReadsAsFinite(-1.7e308L, -1e308));
}

// Far out, a point plus a unit direction is the point again in doubles: from
// 2^53 on, a step of 1 along an axis is half a unit of the last place, and
// the tie goes to the even neighbour, which may be the point; a diagonal's
// smaller steps are swallowed alike, and so are the shorter cylinders of a
// thin tube (with -r 0.000001 they are 0.00002 long) much nearer.
TEST(PovrayNumbers, ATangentCylinderCollapsesWhereThePointSwallowsItsStep) {
  const long double third = 1 / std::sqrt(3.0L);
  const struct {
    Vector point;
    Vector direction;
    bool collapses;
    double length = 1;
  } cases[] = {
      {{0, 0, 0}, {1, 0, 0}, false},
      {{9e15L, 0, 0}, {1, 0, 0}, false},
      {{1e16L, 0, 0}, {1, 0, 0}, true},
      {{1e16L, 0, 0}, {-1, 0, 0}, true},
      {{1e16L - 2, 0, 0}, {1, 0, 0}, false},  // 1e16 - 1 goes to 1e16, the even one
      {{1e17L, 0, 0}, {-1, 0, 0}, true},
      {{1e17L, 0, 0}, {0.6L, 0.8L, 0}, false},  // the step along y stays
      {{1e17L, 1e17L, 0}, {0.6L, 0.8L, 0}, true},
      {{4e15L, 4e15L, 4e15L}, {third, third, third}, false},
      {{1e16L, 1e16L, 1e16L}, {third, third, third}, true},
      {{-1e300L, 0, 5}, {1, 0, 0}, true},
      {{1e10L, 0, 0}, {1, 0, 0}, false, 2e-5},
      {{1e12L, 0, 0}, {1, 0, 0}, true, 2e-5},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tangentCylinderCollapses(c.point, c.direction, c.length), c.collapses)
        << test::showVector(c.point) << " along " << test::showVector(c.direction) << " times "
        << c.length;
}

TEST(PovrayNumbers, ACylinderShorterThanPovraysLeastLengthCollapses) {
  EXPECT_TRUE(cylinderCollapses({1, 2, 3}, {1, 2, 3}));
  EXPECT_TRUE(cylinderCollapses({0, 0, 0}, {5e-11, 0, 0}));
  EXPECT_FALSE(cylinderCollapses({0, 0, 0}, {0, 2e-10, 0}));
  EXPECT_FALSE(cylinderCollapses({0, 0, 0}, {1e200, 0, 0}));
}

TEST(PovrayNumbers, APlaneNeedsANormalWhoseLengthIsFiniteAndNotTiny) {
  EXPECT_TRUE(planeNormalUsable({0, -1, 0}));
  EXPECT_TRUE(planeNormalUsable({0.000001L, 0, 0}));
  EXPECT_TRUE(planeNormalUsable({1e150L, -1e150L, 1e150L}));
  EXPECT_FALSE(planeNormalUsable({0.0000004L, 0, 0}));  // written as 0
  EXPECT_FALSE(planeNormalUsable({1e155L, 0, 0}));      // its square overflows
  EXPECT_FALSE(planeNormalUsable({1, kInfinity, 0}));
}

}  // namespace

}  // namespace arcweave
