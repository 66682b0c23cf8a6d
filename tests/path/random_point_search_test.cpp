// The candidate search against a plain loop over the same draws: the point
// it returns and where it leaves the generator, over seeded boxes, reference
// points and limits, including the limits met exactly on a window's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "path/plain_random_search.h"
#include "path/random_generator.h"
#include "path/random_point.h"

namespace arcweave {

namespace {

bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

::testing::AssertionResult sameSearch(std::uint32_t seed, const Vector& c1, const Vector& c2,
                                      const Vector& q, long double limit) {
  PlainSearch plain{seed};
  const Vector expected = plain.near(c1, c2, q, limit);
  setRandomState(seed);
  const Vector actual = randomPointNear(c1, c2, q, limit);
  if (!sameBits(actual.x, expected.x) || !sameBits(actual.y, expected.y) ||
      !sameBits(actual.z, expected.z))
    return ::testing::AssertionFailure() << "seed " << seed << ": another point";
  if (randomState() != plain.state)
    return ::testing::AssertionFailure() << "seed " << seed << ": another count of draws";
  return ::testing::AssertionSuccess();
}

TEST(RandomPointSearch, AgreesWithThePlainLoopOnSeededBoxes) {
  std::mt19937_64 random(77);
  std::uniform_real_distribution<double> unit(0, 1);
  int met = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const long double scale = std::ldexp(1.0L, static_cast<int>(random() % 40) - 20);
    Vector c1{unit(random) * scale, unit(random) * scale, unit(random) * scale};
    Vector c2{c1.x + unit(random) * scale, c1.y + unit(random) * scale,
              c1.z + unit(random) * scale};
    if (trial % 7 == 0) std::swap(c1.y, c2.y);  // reversed on one axis
    if (trial % 11 == 0) c2.z = c1.z;           // flat on one axis
    const Vector q{c1.x + (c2.x - c1.x) * unit(random), c1.y + (c2.y - c1.y) * unit(random),
                   c1.z + (c2.z - c1.z) * unit(random)};
    // From a limit that is nearly never met to one met at once.
    const long double limit = scale * std::pow(10.0L, -3 + 3 * unit(random));
    const auto seed = static_cast<std::uint32_t>(random());
    EXPECT_TRUE(sameSearch(seed, c1, c2, q, limit)) << "trial " << trial;
    PlainSearch probe{seed};
    const Vector p = probe.near(c1, c2, q, limit);
    const long double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) <= limit) ++met;
  }
  // Both outcomes must be well represented for the comparison to mean much.
  EXPECT_GT(met, 100);
  EXPECT_LT(met, 500);
}

// The reference is a candidate itself, or lies exactly the limit away from
// one along an axis: the windows' edges must let it through.
TEST(RandomPointSearch, LimitMetExactlyOnTheEdge) {
  const Vector c1{-50, -50, -50};
  const Vector c2{50, 50, 50};
  for (std::uint32_t seed : {7u, 1234u, 99991u}) {
    for (int k : {1, 2, 517, 9999, 10000}) {
      PlainSearch plain{seed};
      Vector target;
      for (int i = 0; i <= k; ++i) target = plain.draw(c1, c2);
      EXPECT_TRUE(sameSearch(seed, c1, c2, target, 0)) << "candidate " << k;
      for (long double limit : {0.5L, 0.001L, 1e-12L}) {
        Vector q = target;
        q.x -= limit;  // dx = limit, as far as the rounding of q allows
        EXPECT_TRUE(sameSearch(seed, c1, c2, q, limit)) << "candidate " << k;
        q = target;
        q.z += limit;
        EXPECT_TRUE(sameSearch(seed, c1, c2, q, std::nextafter(limit, 0.0L))) << "candidate " << k;
      }
    }
  }
}

TEST(RandomPointSearch, LimitsNeverOrBarelyMet) {
  const Vector c1{-50, -50, -50};
  const Vector c2{50, 50, 50};
  // A negative limit that still leaves the reference inside the narrowed box,
  // a zero limit, and a ball that misses a flat box.
  EXPECT_TRUE(sameSearch(5, c1, c2, {0, 0, 0}, -1));
  EXPECT_TRUE(sameSearch(5, c1, c2, {0.25L, 0, 0}, 0));
  EXPECT_TRUE(sameSearch(5, {-50, -50, 3}, {50, 50, 3}, {0, 0, 3.5L}, 0.75L));
  EXPECT_TRUE(sameSearch(5, {-50, -50, 3}, {50, 50, 3}, {0, 0, 3.5L}, 0.25L));
}

}  // namespace

}  // namespace arcweave
