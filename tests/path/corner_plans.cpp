// The seeded corner paths: each draws from its own generator, so a seed
// always gives the same corners, written back as the input will read them.
#include "path/corner_plans.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "pi.h"

namespace arcweave {

namespace {

using test::kPi;

// Each coordinate with all its digits, so the corners the checks measure
// against are the program's own.
Vec3 exactly(Vec3 v) {
  // Uses the format inputText prints corners in, so a corner passed through here reads back from
  // the input text unchanged.
  const auto keep = [](long double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Le", x);
    return std::strtold(text, nullptr);
  };
  return {keep(v.x), keep(v.y), keep(v.z)};
}

// A unit direction turned from `d` by `angle`, about an axis across it.
Vec3 turned(std::mt19937& random, Vec3 d, long double angle) {
  std::normal_distribution<double> gauss;
  const Vec3 any{gauss(random), gauss(random), gauss(random)};
  // Taking off the part along d leaves a vector across it; this holds only while d has unit
  // length. The result is then a unit vector too, so it can serve as the next heading.
  const Vec3 side = unit(any - dot(any, d) * d);
  return std::cos(angle) * d + std::sin(angle) * side;
}

}  // namespace

CornerPlan piping(unsigned seed, int count) {
  std::mt19937 random(seed);
  const auto whole = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  CornerPlan plan;
  const long double radii[] = {0.25L, 0.5L, 0.5L, 1};
  plan.radius = radii[whole(0, 3)];
  Vec3 at{1.0L * whole(-5, 5), 1.0L * whole(-5, 5), 1.0L * whole(-5, 5)};
  int axis = whole(0, 2), sign = 1;
  plan.corners.push_back(at);
  for (int i = 1; i < count; ++i) {
    const int k = whole(0, 9);
    if (k < 6) {
      // Adding 1 or 2 modulo 3 cannot give the same axis again, so this is a quarter turn
      // whichever sign is drawn.
      axis = (axis + whole(1, 2)) % 3;
      sign = whole(0, 1) ? 1 : -1;
    } else if (k == 9) {
      plan.corners.push_back(at);
    }
    Vec3 step;
    (axis == 0 ? step.x : axis == 1 ? step.y : step.z) = sign * 2 * plan.radius * whole(1, 3);
    at = at + step;
    plan.corners.push_back(at);
  }
  return plan;
}

CornerPlan inSpace(unsigned seed, int count, long double scale, long double share) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> turn(0.05, 2.0), runLength(1, 3);
  CornerPlan plan;
  Vec3 at{0, 0, 0}, heading{1, 0, 0};
  // The upper limit of runLength, so the first run drawn replaces it.
  long double shortest = 3;
  plan.corners.push_back(at);
  for (int i = 1; i < count; ++i) {
    const long double run = runLength(random);
    shortest = std::min(shortest, run);
    at = exactly(at + scale * run * heading);
    plan.corners.push_back(at);
    heading = turned(random, heading, turn(random));
  }
  // Turns reach 2 radians, a set-back of tan(1), about 1.56 radii. With a share of 0.2, two such
  // bends take about 0.62 of the shortest run.
  plan.radius = share * scale * shortest;
  return plan;
}

CornerPlan nearlyParallel(unsigned seed, int count) {
  std::mt19937 random(seed);
  const long double turns[] = {1e-7L,      4e-7L,      6e-7L,       9e-7L,       2e-6L,
                               1e-5L,      1e-3L,      kPi / 2,     kPi - 1e-2L, kPi - 1e-3L,
                               kPi - 2e-3, kPi - 5e-3, kPi - 0.02L, 0.5L};
  CornerPlan plan;
  plan.radius = 1;
  Vec3 at{3, -2, 1}, heading = unit(Vec3{1, 2, 2});
  plan.corners.push_back(at);
  for (int i = 1; i < count; ++i) {
    // The sharpest turn, 1e-3 short of a reversal, has a set-back of about 2000 radii, so two of
    // them fit even in a run of 1e4.
    at = exactly(at + std::uniform_real_distribution<double>(1e4, 2e4)(random) * heading);
    plan.corners.push_back(at);
    // The index range must match the 14 entries of turns.
    heading = turned(random, heading, turns[std::uniform_int_distribution<int>(0, 13)(random)]);
  }
  return plan;
}

CornerPlan polygon(unsigned seed, int count, bool firstAgain) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> wobble(-0.2, 0.2);
  CornerPlan plan;
  plan.closed = true;
  const Vec3 u = unit(Vec3{1, 0.3L, -0.2L}), v = unit(cross(Vec3{0.1L, 0.2L, 1}, u));
  for (int i = 0; i < count; ++i) {
    const long double t = 2 * kPi * i / count;
    const Vec3 lift{wobble(random), wobble(random), wobble(random)};
    plan.corners.push_back(exactly(5 * std::cos(t) * u + 5 * std::sin(t) * v + lift));
  }
  // A quarter of the unmoved polygon's side. For a triangle the side is about 8.66 and the radius
  // 2.17; its two set-backs of 3.75 leave about 1.16 of the side.
  plan.radius = 0.25L * 10 * std::sin(kPi / count);
  if (firstAgain) plan.corners.push_back(plan.corners.front());
  return plan;
}

CornerPlan pipingLoop(unsigned seed, bool firstAgain) {
  std::mt19937 random(seed);
  const auto whole = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  CornerPlan plan;
  plan.closed = true;
  plan.radius = 0.5L;
  const int a = whole(1, 4), b = whole(1, 4), c = whole(1, 4);
  const Vec3 steps[] = {{1.0L * a, 0, 0},  {0, 1.0L * b, 0},  {0, 0, 1.0L * c},
                        {-1.0L * a, 0, 0}, {0, -1.0L * b, 0}, {0, 0, -1.0L * c}};
  Vec3 at{1.0L * whole(-3, 3), 1.0L * whole(-3, 3), 0};
  plan.corners.push_back(at);
  for (Vec3 step : steps) {
    // A midpoint turns by nothing, so it gets no bend.
    if (whole(0, 2) == 0) plan.corners.push_back(at + 0.5L * step);
    at = at + step;
    plan.corners.push_back(at);
  }
  // The steps cancel out, and whole and half numbers add without rounding, so the last corner
  // equals the first exactly.
  if (!firstAgain) plan.corners.pop_back();
  return plan;
}

}  // namespace arcweave
