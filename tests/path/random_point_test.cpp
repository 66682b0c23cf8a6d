// The candidate search: which draw it returns and how many draws it spends,
// since every later point of a path depends on that count.
#include "path/random_point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "path/plain_random_search.h"
#include "path/random_generator.h"

namespace arcweave {

namespace {

constexpr std::uint32_t kSeed = 20240607;

// The generator's first `count` draws from kSeed, leaving it reseeded.
std::vector<long double> drawsFromSeed(std::size_t count) {
  setRandomState(kSeed);
  std::vector<long double> draws(count);
  for (long double& draw : draws) draw = randomUnit();
  setRandomState(kSeed);
  return draws;
}

// The point made of draws 3k, 3k+1 and 3k+2 from kSeed.
Vector candidate(std::size_t k, Vector c1, Vector c2) {
  PlainSearch plain{kSeed};
  Vector point = plain.draw(c1, c2);
  for (std::size_t i = 0; i < k; ++i) point = plain.draw(c1, c2);
  return point;
}

void expectSame(Vector actual, Vector expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

const Vector kLow{-2, 0, 10};
const Vector kHigh{6, 1, 30};

struct OutsideCase {
  const char* what;
  Vector reference;
  long double limit;
};

// Only the first draw is taken, and nothing more is drawn, whenever the
// reference is not strictly inside the box widened by the limit.
TEST(RandomPointNear, ReferenceOutsideTheWidenedBoxTakesTheFirstDraw) {
  // clang-format off
  const OutsideCase cases[] = {
      {"below on x", {-2.5L, 0.5L, 20}, 0.5L},  // exactly on the widened face
      {"above on y", {2, 1.5L, 20}, 0.5L},      // exactly on the widened face
      {"below on z", {2, 0.5L, 9}, 0.5L},
      {"above on z", {2, 0.5L, 31}, 0.5L},
      {"zero limit on a face", {-2, 0.5L, 20}, 0},
      {"negative limit shrinks the box", {2, 0.5L, 20}, -1},
  };
  // clang-format on
  for (const OutsideCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<long double> draws = drawsFromSeed(6);
    expectSame(randomPointNear(kLow, kHigh, c.reference, c.limit), candidate(0, kLow, kHigh));
    EXPECT_EQ(randomUnit(), draws[3]);
  }
}

TEST(RandomPointNear, ReachableReferenceThrowsTheFirstDrawAway) {
  const std::vector<long double> draws = drawsFromSeed(7);
  // Every point of the box lies within 100 of the reference, so the first
  // tested candidate is taken.
  expectSame(randomPointNear(kLow, kHigh, {2, 0.5L, 20}, 100), candidate(1, kLow, kHigh));
  EXPECT_EQ(randomUnit(), draws[6]);
}

TEST(RandomPointNear, TakesTheFirstCandidateWithinTheLimit) {
  const Vector q{2, 0.5L, 20};
  const long double limit = 2;
  PlainSearch plain{kSeed};
  static_cast<void>(plain.draw(kLow, kHigh));  // the untested first draw
  std::size_t k = 1;
  Vector expected = plain.draw(kLow, kHigh);
  for (; k <= 10000 && distance(expected, q) > limit; ++k) expected = plain.draw(kLow, kHigh);
  ASSERT_GT(k, 1u) << "pick a limit that rejects the first tested candidate";
  ASSERT_LE(k, 10000u) << "pick a limit that some candidate meets";
  setRandomState(kSeed);
  expectSame(randomPointNear(kLow, kHigh, q, limit), expected);
  EXPECT_EQ(randomState(), plain.state);
}

TEST(RandomPointNear, UnmetLimitEndsWithAnUntestedDraw) {
  const std::vector<long double> draws = drawsFromSeed(3 * 10002 + 1);
  // 1 + 10000 rejected candidates, then the one returned.
  expectSame(randomPointNear(kLow, kHigh, {2, 0.5L, 20}, 1e-30L), candidate(10001, kLow, kHigh));
  EXPECT_EQ(randomUnit(), draws[3 * 10002]);
}

TEST(RandomPointNear, ReversedBoxStillDrawsBetweenItsCorners) {
  const Vector c1{1, 1, 1};
  const Vector c2{0, 0, 0};
  const std::vector<long double> draws = drawsFromSeed(6);
  // c1 stays the lower bound of the test, so a reference in the middle is unreachable.
  const Vector point = randomPointNear(c1, c2, {0.5L, 0.5L, 0.5L}, 0.1L);
  expectSame(point, candidate(0, c1, c2));
  EXPECT_EQ(randomUnit(), draws[3]);
  for (long double v : {point.x, point.y, point.z}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
  }
}

}  // namespace

}  // namespace arcweave
