// Placeholder until this piece lands.
#include "input/number_syntax.h"
bool parseReal(std::string_view, long double& value) { value = 0; return false; }
bool parseInteger(std::string_view, std::int32_t& value) { value = 0; return false; }
