// The world box -b clips each torus arc by, on arcs made by hand whose
// extremes are known: the box holds them, widened by its margin.
#include "scene/arc_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ios>
#include <string>
#include <vector>

#include "base/write_number.h"
#include "geometry/arc_segment.h"
#include "pi.h"
#include "scene/torus_arc.h"

namespace arcweave {

namespace {

using test::kPi;
const long double kSqrt3 = std::sqrt(3.0L);

// ---------------------------------------------------------------------------------------------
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

// The numbers the file holds for the arc, as writing it gives them back.
WrittenArc writtenBy(Vector start, Vector end, const ArcSegment& arc) {
  return writtenArc(start, end, arc);
}

ArcSegment handSegment(const HandArc& h) {
  ArcSegment arc;
  arc.centre = h.centre;
  arc.majorRadius = h.radius;
  arc.angleX = h.angleX;
  arc.angleY = 0;
  arc.turnX = turnBy(h.angleX);
  arc.turnY = turnBy(0);
  // Both tangents point away from the kept arc.
  arc.startTangent = scale(handTangent(h, h.from), -h.sense);
  arc.endTangent = scale(handTangent(h, h.to), h.sense);
  long double span = h.sense * (h.to - h.from);
  while (span <= 0) span += 2 * kPi;
  arc.minorArc = span < kPi;
  return arc;
}

// The cosine below which a cut is steeper than the box holds: at or above it
// the tangent is below the tilt, and it lies a rounding above the exact one.
TEST(ArcBox, CosineHeldIsTheSteepestCutTheBoxHoldsRoundedUp) {
  const long double exact = 1 / std::sqrt(1 + kTiltTheBoxHolds * kTiltTheBoxHolds);
  EXPECT_GE(kCosineHeld, exact) << std::hexfloat << kCosineHeld << " " << exact;
  EXPECT_LE(kCosineHeld - exact, 1e-18L) << std::hexfloat << kCosineHeld << " " << exact;
  EXPECT_LT(std::sqrt(1 - kCosineHeld * kCosineHeld) / kCosineHeld, kTiltTheBoxHolds);
}

TEST(ArcBox, HandMadeArcsAreBoxedByTheirExtremesWidenedByTheMargin) {
  const long double d = 0.01L;  // how far an extreme lies past an end
  const long double c30 = std::cos(kPi / 6), s30 = std::sin(kPi / 6);
  // clang-format off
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
  // clang-format on
  for (const HandArc& h : cases) {
    SCOPED_TRACE(h.what);
    const Vector start = handPoint(h, h.from), end = handPoint(h, h.to);
    const ArcSegment segment = handSegment(h);
    const WorldBox box = keptArcBox(segment, writtenBy(start, end, segment), 0.05L);
    const long double margin =
        arcBoxMargin(std::max(largestMagnitude(start), largestMagnitude(end)),
                     kSqrt3 * largestMagnitude(tiltedAboutX(h.centre, h.angleX)) + h.radius,
                     std::max(largestMagnitude(h.low), largestMagnitude(h.high)));
    // The corners lie beyond the extremes by the margin and at most two units of the sixth
    // decimal more, to be numbers the file writes exactly. The box's arc ends where the
    // planes through the end points as written cut the circle, which moves an end that is an
    // extreme by up to the rounding of those points: far below every distance between a wrong
    // extreme and the right one.
    const long double near = 1e-6L;
    const long double lows[] = {box.low.x, box.low.y, box.low.z};
    const long double highs[] = {box.high.x, box.high.y, box.high.z};
    const long double extremeLows[] = {h.low.x, h.low.y, h.low.z};
    const long double extremeHighs[] = {h.high.x, h.high.y, h.high.z};
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE("axis " + std::to_string(k));
      EXPECT_LE(lows[k], extremeLows[k] - margin + near);
      EXPECT_GE(lows[k], extremeLows[k] - margin - 2e-6L - near);
      EXPECT_GE(highs[k], extremeHighs[k] + margin - near);
      EXPECT_LE(highs[k], extremeHighs[k] + margin + 2e-6L + near);
      EXPECT_EQ(valueAsWritten(lows[k]), lows[k]);
      EXPECT_EQ(valueAsWritten(highs[k]), highs[k]);
    }
  }
}

TEST(ArcBox, MarginCoversTheArithmeticAndGrowsWithMagnitudes) {
  // The box is found on the arc rebuilt from the written numbers, so only arithmetic is left.
  const long double least = arcBoxMargin(0, 0, 0);
  EXPECT_GE(least, 0);
  EXPECT_LT(least, 1e-12L);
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

// ---------------------------------------------------------------------------------------------
// Seeded paths run with -b and read back. Each arc's circle is placed as POV-Ray places it from
// the file's numbers; its kept part is what the file's two planes keep of it.

}  // namespace

}  // namespace arcweave
