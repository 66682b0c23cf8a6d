// The deviation budget: half of it to the rings' sides, what their whole
// number leaves to the arcs' segments (docs/mesh-deviation.md).
#include "mesh/mesh_budget.h"

#include <cmath>

#include "mesh/tube_frame.h"

namespace arcweave {

namespace {

constexpr std::uint32_t kFewestSides = 8;
constexpr long double kLargestCount = 4294967296.0L;  // 2^32
constexpr long double kQuarterTurn = kHalfTurn / 2;

// The largest angle whose sagitta on a circle of `radius` is at most `allowed`.
long double angleForSagitta(long double radius, long double allowed) {
  const long double half = allowed / (2 * radius);
  if (!(half < 1)) return 2 * kHalfTurn;
  return 4 * std::asin(std::sqrt(half));
}

}  // namespace

long double sagitta(long double radius, long double angle) {
  const long double s = std::sin(angle / 4);
  return 2 * radius * s * s;
}

MeshBudget meshBudget(long double radius, long double deviation, long double rounding) {
  MeshBudget budget;
  budget.radius = radius;
  const long double shape = rounding < deviation / 2 ? deviation - rounding : deviation / 2;
  const long double aroundAllowed = shape / 2;
  // A ring of m sides strays from the circle by radius (1 - cos(pi / m)).
  const long double estimate = std::ceil(2 * kHalfTurn / angleForSagitta(radius, aroundAllowed));
  if (!(estimate < kLargestCount)) return budget;
  std::uint32_t sides =
      estimate > kFewestSides ? static_cast<std::uint32_t>(estimate) : kFewestSides;
  while (sides > kFewestSides && sagitta(radius, 2 * kHalfTurn / (sides - 1)) <= aroundAllowed)
    --sides;
  while (sagitta(radius, 2 * kHalfTurn / sides) > aroundAllowed) ++sides;
  budget.sides = sides;
  budget.along = shape - sagitta(radius, 2 * kHalfTurn / sides);
  return budget;
}

std::uint64_t arcSegments(const MeshBudget& budget, long double arcRadius, long double angle) {
  // The outer side of the bend lies furthest from the centre, and strays most.
  const long double outer = arcRadius + budget.radius;
  const long double step = angleForSagitta(outer, budget.along);
  const long double most = step < kQuarterTurn ? step : kQuarterTurn;
  long double segments = std::ceil(angle / most);
  if (!(segments < kLargestCount)) return static_cast<std::uint64_t>(kLargestCount);
  if (segments < 1) segments = 1;
  auto n = static_cast<std::uint64_t>(segments);
  while (n > 1 && angle / (n - 1) <= kQuarterTurn &&
         sagitta(outer, angle / (n - 1)) <= budget.along)
    --n;
  while (angle / n > kQuarterTurn || sagitta(outer, angle / n) > budget.along) ++n;
  return n;
}

}  // namespace arcweave
