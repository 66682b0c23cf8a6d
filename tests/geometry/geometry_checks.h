// Shared checks for the geometry tests: tolerant comparison of extended
// reals and vectors, the world circle of a fitted arc, and seeded draws.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "geometry/arc_segment.h"
#include "geometry/plane_frame.h"
#include "geometry/vector.h"
#include "pi.h"
#include "show.h"

namespace arcweave {

namespace geometry_checks {

using test::kPi;

inline std::string show(long double v) { return test::showReal(v); }
inline std::string show(Vector v) { return test::showVector(v); }

// |actual - expected| <= tolerance, with the values printed in full on failure.
inline testing::AssertionResult within(long double actual, long double expected,
                                       long double tolerance) {
  if (std::fabs(actual - expected) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << show(actual) << " is not within " << show(tolerance) << " of " << show(expected);
}

// Component by component, relative to each expected component; an expected
// zero is compared relative to the largest expected component, or to size
// when that is larger. A tolerance of 0 asks for equality.
inline testing::AssertionResult closeVector(Vector actual, Vector expected, long double relative,
                                            long double size = 0) {
  const long double largest = std::fmax(
      size,
      std::fmax(std::fabs(expected.x), std::fmax(std::fabs(expected.y), std::fabs(expected.z))));
  const long double a[] = {actual.x, actual.y, actual.z};
  const long double e[] = {expected.x, expected.y, expected.z};
  for (int i = 0; i < 3; ++i) {
    const long double bound = relative * (e[i] != 0 ? std::fabs(e[i]) : largest);
    if (!(std::fabs(a[i] - e[i]) <= bound))
      return testing::AssertionFailure() << show(actual) << " is not " << show(expected)
                                         << " (relative " << show(relative) << ")";
  }
  return testing::AssertionSuccess();
}

inline testing::AssertionResult closeReal(long double actual, long double expected,
                                          long double relative) {
  return within(actual, expected, relative * std::fabs(expected));
}

inline long double length(Vector v) { return std::sqrt(dot(v, v)); }
inline Vector unit(Vector v) { return normalize(v); }

inline bool allFinite(const ArcSegment& arc) {
  const long double values[] = {arc.centre.x,       arc.centre.y,       arc.centre.z,
                                arc.majorRadius,    arc.angleX,         arc.angleY,
                                arc.startTangent.x, arc.startTangent.y, arc.startTangent.z,
                                arc.endTangent.x,   arc.endTangent.y,   arc.endTangent.z};
  for (long double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// The same extended value bit for bit, sign of zero included (the ten bytes
// of the format; the rest of a long double's storage is padding).
inline bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }
inline bool sameBits(Vector a, Vector b) {
  return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
inline bool sameBits(const ArcSegment& a, const ArcSegment& b) {
  return sameBits(a.centre, b.centre) && sameBits(a.majorRadius, b.majorRadius) &&
         sameBits(a.angleX, b.angleX) && sameBits(a.angleY, b.angleY) &&
         sameBits(a.startTangent, b.startTangent) && sameBits(a.endTangent, b.endTangent) &&
         a.minorArc == b.minorArc;
}

// The fitted circle in world coordinates, rebuilt from the plane-frame
// centre and the frame's +z axis carried back by fromPlaneFrame.
struct WorldCircle {
  Vector centre;
  Vector normal;  // unit length
  long double radius = 0;
};

inline WorldCircle worldCircle(const ArcSegment& arc) {
  const PlaneFrame frame = planeFrame(arc.angleX, arc.angleY);
  return {fromPlaneFrame(arc.centre, frame), unit(fromPlaneFrame({0, 0, 1}, frame)),
          arc.majorRadius};
}

// How far p lies off the circle: its distance from the circle's plane and
// the difference between its distance from the centre and the radius.
inline long double offCircle(const WorldCircle& circle, Vector p) {
  const Vector r = subtract(p, circle.centre);
  const long double height = dot(r, circle.normal);
  const long double inPlane = std::sqrt(std::fmax(0.0L, dot(r, r) - height * height));
  return std::fmax(std::fabs(height), std::fabs(inPlane - circle.radius));
}

// +1 when moving along d at p runs counter-clockwise about the normal, -1
// when clockwise, 0 when d is radial.
inline int travelSense(const WorldCircle& circle, Vector p, Vector d) {
  const long double s = dot(circle.normal, cross(subtract(p, circle.centre), d));
  return (s > 0) - (s < 0);
}

// Unit direction of travel at p when running round the circle in sense.
inline Vector travelDirection(const WorldCircle& circle, Vector p, int sense) {
  return scale(unit(cross(circle.normal, subtract(p, circle.centre))), sense);
}

// The angle swept from a to b when running round the circle in sense, in [0, 2 pi).
inline long double sweep(const WorldCircle& circle, Vector a, Vector b, int sense) {
  const Vector u = unit(subtract(a, circle.centre));
  const Vector v = cross(circle.normal, u);
  const Vector r = subtract(b, circle.centre);
  long double angle = std::atan2(dot(r, v), dot(r, u));
  if (sense < 0) angle = -angle;
  if (angle < 0) angle += 2 * kPi;
  return angle;
}

// Seeded draws built on the fully specified 64-bit Mersenne Twister, so the
// same seed gives the same inputs with every standard library.
struct SeededDraws {
  std::mt19937_64 engine;
  explicit SeededDraws(std::uint64_t seed) : engine(seed) {}
};

inline long double draw(SeededDraws& draws, long double low, long double high) {
  const long double unitDraw = static_cast<long double>(draws.engine() >> 11) * 0x1p-53L;
  return low + (high - low) * unitDraw;
}

inline Vector drawVector(SeededDraws& draws, long double low, long double high) {
  const long double x = draw(draws, low, high);
  const long double y = draw(draws, low, high);
  const long double z = draw(draws, low, high);
  return {x, y, z};
}

}  // namespace geometry_checks

}  // namespace arcweave
