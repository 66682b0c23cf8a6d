// The generator's sequence is part of the output: these values must never change.
#include "path/random_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace arcweave {

namespace {

long double fromState(std::int64_t magnitude) {
  return std::ldexp(static_cast<long double>(magnitude), -31);
}

TEST(RandomGenerator, SeedZeroGivesTheKnownFirstDraws) {
  setRandomState(0);
  // States 1, 134775814 and 3698175007; the last one is negative as 32 signed bits.
  EXPECT_EQ(randomUnit(), fromState(1));
  EXPECT_EQ(randomUnit(), fromState(134775814));
  EXPECT_EQ(randomUnit(), fromState(4294967296 - 3698175007));
}

TEST(RandomGenerator, DrawsHaveTheirDocumentedValues) {
  setRandomState(0);
  EXPECT_NEAR(static_cast<double>(randomUnit()), 0.000000000466, 1e-12);
  EXPECT_NEAR(static_cast<double>(randomUnit()), 0.062759879045, 1e-12);
  EXPECT_NEAR(static_cast<double>(randomUnit()), 0.277903065551, 1e-12);
  setRandomState(1234);  // state 3104595995
  const long double draw = randomUnit();
  EXPECT_EQ(draw, fromState(4294967296 - 3104595995));
  EXPECT_NEAR(static_cast<double>(draw), 0.554309832398, 1e-12);
}

TEST(RandomGenerator, StatesAtTheEndsOfTheRange) {
  setRandomState(2796574515u);  // next state 2^31, whose magnitude needs 64 bits
  EXPECT_EQ(randomUnit(), 1.0L);
  setRandomState(649090867u);  // next state 0
  EXPECT_EQ(randomUnit(), 0.0L);
  EXPECT_EQ(randomUnit(), fromState(1));
}

TEST(RandomGenerator, ReseedingRepeatsTheSequence) {
  setRandomState(0xDEADBEEFu);
  long double first[5];
  for (long double& value : first) value = randomUnit();
  setRandomState(0xDEADBEEFu);
  for (long double value : first) EXPECT_EQ(randomUnit(), value);
}

}  // namespace

}  // namespace arcweave
