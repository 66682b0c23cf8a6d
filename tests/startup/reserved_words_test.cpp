// The compiled-in reserved words: every word of the project's list (the one
// POV-Ray 3.7 was asked about), and nothing else, looked up exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "startup/reserved_words.h"

namespace arcweave {

namespace {

TEST(ReservedWords, AreTheWordsOfTheList) {
  const std::filesystem::path list =
      std::filesystem::path(ARCWEAVE_SOURCE_DIR) / "src" / "startup" / "reserved_words.txt";
  std::ifstream in(list);
  ASSERT_TRUE(in) << "no word list at " << list;
  std::vector<std::string> expected;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') expected.push_back(line);
  const auto words = reservedWords();
  EXPECT_TRUE(std::ranges::equal(words, expected));
  for (const std::string& word : expected) EXPECT_TRUE(isReservedWord(word)) << word;
}

TEST(ReservedWords, LookUpIsExact) {
  // clang-format off
  const std::pair<const char*, bool> cases[] = {
      {"union", true},        {"aa_level", true}, {"z", true},      {"x", true},
      {"Union", false},       {"UNION", false},   {"unio", false},  {"unions", false},
      {"Torus_Patch", false}, {"", false},        {"zz", false},    {"a", false},
  };
  // clang-format on
  for (const auto& [word, reserved] : cases) EXPECT_EQ(isReservedWord(word), reserved) << word;
}

}  // namespace

}  // namespace arcweave
