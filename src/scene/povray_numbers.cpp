// POV-Ray's view of the scene file's numbers, worked out as it works them
// out: every number the double the text stands for, every sum and length in
// double arithmetic, in the order its expressions give.
#include "scene/povray_numbers.h"

#include <cmath>

#include "base/write_number.h"

namespace arcweave {

namespace {

// POV-Ray's smallest length of a cylinder's axis and of a plane's normal.
constexpr double kShortestLength = 1e-10;

double lengthOf(DoubleVector v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

DoubleVector doublesAsWritten(Vector v) {
  return {doubleAsWritten(v.x), doubleAsWritten(v.y), doubleAsWritten(v.z)};
}

bool textReadsAsFinite(long double value) { return std::isfinite(doubleAsWritten(value)); }

bool sumReadsAsFinite(long double written, double term) {
  constexpr long double kSurelyFinite = 1e300L;
  if (std::fabs(written) < kSurelyFinite && std::fabs(term) < kSurelyFinite) return true;
  return std::isfinite(doubleAsWritten(written) + term);
}

bool cylinderCollapses(DoubleVector from, DoubleVector to) {
  return !(lengthOf({to.x - from.x, to.y - from.y, to.z - from.z}) >= kShortestLength);
}

bool tangentCylinderCollapses(Vector point, Vector unitDirection, double tangentLength) {
  // A unit direction has a component of at least 1/sqrt(3), a step of at
  // least 0.57 lengths, and half the last place of a double below 10^15
  // lengths is under 0.12 of them: adding the step moves the point by more
  // than 0.45 lengths, which from 10^-9 on is more than POV-Ray's least.
  constexpr long double kSurelyMoved = 1e15L;
  constexpr double kSurelyLong = 1e-9;
  if (tangentLength >= kSurelyLong && largestMagnitude(point) < kSurelyMoved * tangentLength)
    return false;
  const DoubleVector from = doublesAsWritten(point);
  const DoubleVector direction = doublesAsWritten(unitDirection);
  const DoubleVector to{from.x + direction.x * tangentLength, from.y + direction.y * tangentLength,
                        from.z + direction.z * tangentLength};
  return cylinderCollapses(from, to);
}

bool planeNormalUsable(Vector normal) {
  // A component from 0.000001 up is written as at least that, and up to
  // 10^150 none of the squares comes near overflowing.
  const long double largest = largestMagnitude(normal);
  if (largest >= 1e-6L && largest <= 1e150L) return true;
  const double length = lengthOf(doublesAsWritten(normal));
  return length >= kShortestLength && std::isfinite(length);
}

}  // namespace arcweave
