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
// The file declares Tangent_Length as 1.
constexpr double kTangentLength = 1;

double lengthOf(DoubleVector v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

DoubleVector doublesAsWritten(Vector v) {
  return {doubleAsWritten(v.x), doubleAsWritten(v.y), doubleAsWritten(v.z)};
}

bool readsAsFinite(long double value) {
  // Below 10^35 the text is fixed-point and short of 10^36.
  constexpr long double kSurelyFinite = 1e35L;
  if (std::fabs(value) < kSurelyFinite) return true;
  return std::isfinite(doubleAsWritten(value));
}

bool readsAsFinite(Vector v) {
  return readsAsFinite(v.x) && readsAsFinite(v.y) && readsAsFinite(v.z);
}

bool sumReadsAsFinite(long double written, double term) {
  return std::isfinite(doubleAsWritten(written) + term);
}

bool cylinderCollapses(DoubleVector from, DoubleVector to) {
  return !(lengthOf({to.x - from.x, to.y - from.y, to.z - from.z}) >= kShortestLength);
}

bool tangentCylinderCollapses(Vector point, Vector unitDirection) {
  const DoubleVector from = doublesAsWritten(point);
  const DoubleVector direction = doublesAsWritten(unitDirection);
  const DoubleVector to{from.x + direction.x * kTangentLength,
                        from.y + direction.y * kTangentLength,
                        from.z + direction.z * kTangentLength};
  return cylinderCollapses(from, to);
}

bool planeNormalUsable(Vector normal) {
  const double length = lengthOf(doublesAsWritten(normal));
  return length >= kShortestLength && std::isfinite(length);
}

}  // namespace arcweave
