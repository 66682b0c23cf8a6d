// Every real in the program is a long double, and the output depends on its
// exact format: the x87 extended format with a 64-bit significand.
#pragma once

#include <limits>

namespace arcweave {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "ARCWEAVE needs long double to be the 80-bit extended format with a 64-bit "
              "significand (GCC or Clang on x86-64); its output is defined in that precision.");
static_assert(std::numeric_limits<long double>::is_iec559,
              "ARCWEAVE needs IEEE 754 arithmetic for long double.");

}  // namespace arcweave
