// How a report shows text it quotes from the input or a file name: so that
// no byte of it can steer the terminal it is shown on.
#pragma once

#include <string>
#include <string_view>

namespace arcweave {

// The bytes as they are, except control bytes (below 0x20 but tab, 0x7F, and
// the C1 controls U+0080 to U+009F) and every byte of invalid UTF-8, which
// are written as \xNN (two lower-case hex digits a byte).
std::string shownText(std::string_view bytes);

}  // namespace arcweave
