// Keeping two line slopes apart so that the lines they describe always meet:
// the last step before both arc fits intersect two perpendiculars.
#pragma once

// Nudges k1 (by the factor 1.000000001) when it equals k2, and again, a few
// times at most, while 1/k2 - 1/k1 still comes out as exactly zero; returns
// that divisor. One nudge separates the reciprocals of any two finite slopes.
long double separateSlopes(long double& k1, long double k2);
