// Pi for every test, taken from the standard library rather than from the
// program, so that a wrong constant in the program cannot hide in both.
#pragma once

#include <numbers>

namespace arcweave::test {

inline constexpr long double kPi = std::numbers::pi_v<long double>;

}  // namespace arcweave::test
