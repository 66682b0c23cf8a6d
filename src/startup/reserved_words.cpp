// POV-Ray 3.7's reserved words, compiled in: a patch name must not be one of them,
// since each is a parse error when declared as a name in a scene file.
#include "startup/reserved_words.h"

#include <algorithm>

namespace arcweave {

namespace {

// The words, one a line, from reserved_words.txt beside this file (made into
// a table by the build); sorted byte-wise, so that a binary search finds one.
constexpr std::string_view kReservedWords[] = {
#include "reserved_words_table.inc"
};

static_assert(std::ranges::is_sorted(kReservedWords));

}  // namespace

bool isReservedWord(std::string_view word) {
  return std::ranges::binary_search(kReservedWords, word);
}

std::span<const std::string_view> reservedWords() { return kReservedWords; }

}  // namespace arcweave
