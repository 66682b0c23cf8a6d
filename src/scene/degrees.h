// Angles as the scene file states them: in degrees, from the radians the
// program works in, by one rule for every writer.
#pragma once

namespace arcweave {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Multiplied by 180, then divided by pi.
inline long double degrees(long double radians) { return radians * 180 / kPi; }

}  // namespace arcweave
