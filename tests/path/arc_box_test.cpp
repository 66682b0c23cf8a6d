// The world box -b clips each torus arc by, on arcs whose extremes are known, and the margin
// it is widened by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/arc_segment.h"
#include "scene/arc_box.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
const long double kSqrt3 = std::sqrt(3.0L);

long double largestMagnitude(Vector v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// Arcs made by hand, each with its circle in the plane frame's X-Y plane (centre `centre`,
// radius `radius`), tilted into the world by a turn about X alone, and running from the angle
// `from` to the angle `to` in the sense `sense` (+1 for rising angle).

struct HandArc {
  const char* what;
  Vector centre;
  long double radius, angleX, from, to, sense;
  Vector low, high;  // the extremes of the kept arc's centre line
};

Vector tiltedAboutX(Vector v, long double angle) {
  const long double c = std::cos(angle), s = std::sin(angle);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

Vector handPoint(const HandArc& h, long double phi) {
  return tiltedAboutX(
      {h.centre.x + h.radius * std::cos(phi), h.centre.y + h.radius * std::sin(phi), h.centre.z},
      h.angleX);
}

// The direction of rising angle there.
Vector handTangent(const HandArc& h, long double phi) {
  return tiltedAboutX({-std::sin(phi), std::cos(phi), 0}, h.angleX);
}

ArcSegment handSegment(const HandArc& h) {
  ArcSegment arc;
  arc.centre = h.centre;
  arc.majorRadius = h.radius;
  arc.angleX = h.angleX;
  arc.angleY = 0;
  // Both tangents point away from the kept arc.
  arc.startTangent = scale(handTangent(h, h.from), -h.sense);
  arc.endTangent = scale(handTangent(h, h.to), h.sense);
  long double span = h.sense * (h.to - h.from);
  while (span <= 0) span += 2 * kPi;
  arc.minorArc = span < kPi;
  return arc;
}

TEST(ArcBox, HandMadeArcsAreBoxedByTheirExtremesWidenedByTheMargin) {
  const long double d = 0.01L;  // how far an extreme lies past an end
  const long double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  const HandArc cases[] = {
      {"a quarter in the x-y plane, rising", {0, 0, 0}, 1, 0, 0, kPi / 2, 1, {0, 0, 0}, {1, 1, 0}},
      {"a quarter in the x-y plane, falling", {0, 0, 0}, 1, 0, 0, -kPi / 2, -1, {0, -1, 0},
       {1, 0, 0}},
      {"three quarters round", {0, 0, 0}, 1, 0, 0, 3 * kPi / 2, 1, {-1, -1, 0}, {1, 1, 0}},
      {"three quarters round, falling, off the origin", {5, -7, 3}, 2, 0, kPi / 2, -kPi, -1,
       {3, -9, 3}, {7, -5, 3}},
      // The world centre is (1, 2 cos 30, 2 sin 30) = (1, sqrt 3, 1).
      {"tilted about x by 30 degrees, off the origin", {1, 2, 0}, 2, kPi / 6, -kPi / 3,
       kPi * 5 / 9, 1, {1 + 2 * std::cos(kPi * 5 / 9), kSqrt3 - 2 * c30 * std::sin(kPi / 3),
                        1 - 2 * s30 * std::sin(kPi / 3)},
       {3, kSqrt3 + 2 * c30, 1 + 2 * s30}},
      {"the extreme in x just before the start", {0, 0, 0}, 1, 0, d, kPi / 2, 1,
       {std::cos(kPi / 2), std::sin(d), 0}, {std::cos(d), 1, 0}},
      {"the extreme in y just before the end", {0, 0, 0}, 1, 0, 0, kPi / 2 - d, 1,
       {std::cos(kPi / 2 - d), 0, 0}, {1, std::cos(d), 0}},
      {"the extreme in y just past the start, so kept", {0, 0, 0}, 1, 0, kPi / 2 + d, 0, -1,
       {-std::sin(d), 0, 0}, {1, 1, 0}},
      {"a major arc whose gap holds the extreme in x", {0, 0, 0}, 1, 0, d, -d, 1, {-1, -1, 0},
       {std::cos(d), 1, 0}},
      {"a major arc whose gap holds no extreme", {0, 0, 0}, 1, 0, kPi / 4 + d, kPi / 4 - d, 1,
       {-1, -1, 0}, {1, 1, 0}},
  };
  for (const HandArc& h : cases) {
    SCOPED_TRACE(h.what);
    const Vector start = handPoint(h, h.from), end = handPoint(h, h.to);
    const WorldBox box = keptArcBox(start, end, handSegment(h));
    const long double margin =
        arcBoxMargin(std::max(largestMagnitude(start), largestMagnitude(end)),
                     kSqrt3 * largestMagnitude(tiltedAboutX(h.centre, h.angleX)) + h.radius,
                     std::max(largestMagnitude(h.low), largestMagnitude(h.high)));
    // Far below the margin and below every distance between a wrong extreme and the right one.
    const long double near = 1e-12L;
    EXPECT_NEAR(box.low.x, h.low.x - margin, near);
    EXPECT_NEAR(box.low.y, h.low.y - margin, near);
    EXPECT_NEAR(box.low.z, h.low.z - margin, near);
    EXPECT_NEAR(box.high.x, h.high.x + margin, near);
    EXPECT_NEAR(box.high.y, h.high.y + margin, near);
    EXPECT_NEAR(box.high.z, h.high.z + margin, near);
  }
}

TEST(ArcBox, MarginCoversTheWritingOfPointsAndCornersAndGrowsWithMagnitudes) {
  // A point written with six decimals is off by up to half a millionth on each axis, and so
  // is a corner: the margin covers both even for the smallest numbers.
  const long double least = arcBoxMargin(0, 0, 0);
  EXPECT_GE(least, (kSqrt3 + 1) * 5e-7L);
  EXPECT_LT(least, 2e-6L);
  const long double sizes[] = {1, 1e3L, 1e6L, 1e9L, 1e12L, 1e15L};
  long double before[3] = {least, least, least};
  for (long double s : sizes) {
    SCOPED_TRACE("size " + std::to_string(static_cast<double>(s)));
    const long double grown[3] = {arcBoxMargin(s, 0, 0), arcBoxMargin(0, s, 0),
                                  arcBoxMargin(0, 0, s)};
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(grown[k], before[k]) << "argument " << k;
      before[k] = grown[k];
    }
    // POV-Ray places the circle and reads the corners in doubles: their rounding, a few units
    // of 2^-53 of the magnitudes, must be inside the margin.
    EXPECT_GT(arcBoxMargin(s, s, s), 16 * 0x1p-53L * s);
  }
  for (int k = 0; k < 3; ++k) EXPECT_GT(before[k], least) << "argument " << k << " never counts";
}

}  // namespace
