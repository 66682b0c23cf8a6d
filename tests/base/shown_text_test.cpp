// Quoted text as reports show it: what could steer a terminal is escaped,
// plain text and valid UTF-8 are kept.
#include "base/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace arcweave {

namespace {

TEST(ShownText, EscapesWhatCouldSteerATerminal) {
  // clang-format off
  const std::pair<std::string, std::string> cases[] = {
      {"plain 1.5, -2e3", "plain 1.5, -2e3"},
      {"tab\tkept", "tab\tkept"},
      {"\x1b]0;HACKED\x07\x1b[2J", "\\x1b]0;HACKED\\x07\\x1b[2J"},
      {std::string("nul \0 byte", 10), "nul \\x00 byte"},
      {"cr\r lf\n del\x7f", "cr\\x0d lf\\x0a del\\x7f"},
      {"back\\slash", "back\\slash"},
      // Valid UTF-8, two to four bytes, is kept.
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x89", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\x89"},
      {"\xc2\xa0 no-break space", "\xc2\xa0 no-break space"},
      // A C1 control (here CSI, U+009B) acts as ESC [ does.
      {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},
      // Invalid UTF-8: a lone byte, a cut sequence, an overlong form, a
      // surrogate, a code point past U+10FFFF; each byte escaped.
      {"\xe9t\xe9", "\\xe9t\\xe9"},
      {"\xe2\x82", "\\xe2\\x82"},
      {"\xe2\x82x", "\\xe2\\x82x"},
      {"\xc0\xaf", "\\xc0\\xaf"},
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"\xff\xfe", "\\xff\\xfe"},
  };
  // clang-format on
  for (const auto& [bytes, shown] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(shownText(bytes), shown);
  }
}

}  // namespace

}  // namespace arcweave
