// The number syntax of the control-point file: reals and 32-bit integers.
#pragma once

#include <cstdint>
#include <string_view>

namespace arcweave {

// The whole text must be a number; on failure `value` is 0 and false is returned.
bool parseReal(std::string_view text, long double& value);
bool parseInteger(std::string_view text, std::int32_t& value);

}  // namespace arcweave
