// The words POV-Ray 3.7 reserves: none of them can name a declared object.
#pragma once

#include <span>
#include <string_view>

namespace arcweave {

// Case matters, as it does to POV-Ray: "union" is reserved, "Union" is not.
bool isReservedWord(std::string_view word);
// Every reserved word, sorted byte-wise.
std::span<const std::string_view> reservedWords();

}  // namespace arcweave
