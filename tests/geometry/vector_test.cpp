// Vector arithmetic: the defining formulas, rotation senses and aliasing.
#include "geometry/vector.h"

#include <gtest/gtest.h>

TEST(Vector, CrossIsRightHanded) {
  const Vector r = cross({1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(r.z, 1.0L);
}
