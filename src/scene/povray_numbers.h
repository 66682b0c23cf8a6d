// What POV-Ray makes of the scene file's numbers: it reads each into a
// double, works out the file's own sums in doubles, and refuses a cylinder
// or a plane that those doubles leave without a direction.
#pragma once

#include <cmath>

#include "geometry/vector.h"

namespace arcweave {

// A point or direction of the file as POV-Ray holds it.
struct DoubleVector {
  double x = 0;
  double y = 0;
  double z = 0;
};

DoubleVector doublesAsWritten(Vector v);

// Whether POV-Ray reads the number the file writes for `value` as a finite
// double. Both number forms write the same text from 10^36 on, and every
// text below that is finite, so the answer holds for either form. Inline,
// since every number of every piece is asked about, nearly all of them near.
bool textReadsAsFinite(long double value);
inline bool readsAsFinite(long double value) {
  // Below 10^35 the text is fixed-point and short of 10^36.
  return std::fabs(value) < 1e35L || textReadsAsFinite(value);
}
inline bool readsAsFinite(Vector v) {
  return readsAsFinite(v.x) && readsAsFinite(v.y) && readsAsFinite(v.z);
}

// Whether written + term, worked out in doubles, is finite: a box corner of
// the file widened by a multiple of Minor_Radius, `term` being that multiple
// as POV-Ray works it out.
bool sumReadsAsFinite(long double written, double term);

// POV-Ray refuses a cylinder whose two ends lie less than 1e-10 apart, as it
// measures them in doubles ("Degenerate cylinder").
bool cylinderCollapses(DoubleVector from, DoubleVector to);

// A tangent cylinder runs from `point` to point + direction * Tangent_Length,
// a sum POV-Ray works out in doubles: far out, the sum is the point itself.
// `tangentLength` is Tangent_Length as POV-Ray works it out.
bool tangentCylinderCollapses(Vector point, Vector unitDirection, double tangentLength);

// POV-Ray divides a plane's normal by its length, measured in doubles: it
// refuses one under 1e-10, and one whose square overflows becomes no normal
// at all.
bool planeNormalUsable(Vector normal);

}  // namespace arcweave
