// Which file an output's name stands for: two spellings of one place are one
// file whether it exists or not, through "." and "..", a folder link, and a
// last-component link that dangles; and the temporary file's name, which
// always fits the folder.
#include "startup/output_name.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "startup/output_file.h"

namespace arcweave {

namespace {

namespace fs = std::filesystem;

class OutputNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/arcweave-names-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directory(dir / "sub");
    fs::create_directory(dir / "sd2");
    fs::create_directory_symlink("sd2", dir / "sdl");
    std::ofstream(dir / "old.inc") << "old";
    fs::create_hard_link(dir / "old.inc", dir / "linked.inc");
    fs::create_symlink("out.inc", dir / "p.pov");          // dangling
    fs::create_symlink("p.pov", dir / "q.pov");            // to a dangling link
    fs::create_symlink("sub/../old.inc", dir / "to.inc");  // to an existing file
    fs::create_symlink("la", dir / "lb");
    fs::create_symlink("lb", dir / "la");
    ASSERT_EQ(::getcwd(home, sizeof home), home);
    ASSERT_EQ(::chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(home), 0);
    fs::remove_all(dir);
  }

  fs::path dir;
  char home[4096] = {};
};

TEST_F(OutputNameTest, TwoNamesAreOneFileWhenTheyLeadToOnePlace) {
  struct Pair {
    const char* a;
    const char* b;
    bool same;
  };
  // clang-format off
  const Pair cases[] = {
      {"out.inc", "./out.inc", true},
      {"o2.inc", "sub/../o2.inc", true},
      {"sdl/new.inc", "sd2/new.inc", true},
      {"p.pov", "out.inc", true},
      {"q.pov", "out.inc", true},
      {"to.inc", "old.inc", true},
      {"out.inc", "out.pov", false},
      {"sub/out.inc", "out.inc", false},
      // Hard links are two names in one folder: the file's identity tells them apart.
      {"linked.inc", "old.inc", false},
      {"missing/out.inc", "missing/out.inc", false},
  };
  // clang-format on
  for (const Pair& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    const ResolvedName a = resolveName(c.a);
    const ResolvedName b = resolveName(c.b);
    EXPECT_EQ(sameName(a, b), c.same);
    EXPECT_EQ(sameName(b, a), c.same);
  }
  // An absolute path names the same place.
  EXPECT_TRUE(sameName(resolveName((dir / "out.inc").string()), resolveName("out.inc")));
}

TEST_F(OutputNameTest, WhatTheNameLeadsTo) {
  const ResolvedName dangling = resolveName("q.pov");
  EXPECT_EQ(dangling.base, "out.inc");
  EXPECT_FALSE(dangling.exists);
  EXPECT_EQ(dangling.error, 0);
  const ResolvedName existing = resolveName("to.inc");
  EXPECT_EQ(existing.base, "old.inc");
  EXPECT_TRUE(existing.exists && S_ISREG(existing.status.st_mode));
  EXPECT_EQ(resolveName("la").error, ELOOP);
  EXPECT_EQ(resolveName("missing/out.inc").error, ENOENT);
  for (const char* folder : {"sub/", "sub/.", "sub/..", "."}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(resolveName(folder).error, EISDIR);
  }
  EXPECT_FALSE(resolveName("sdl").error);  // a link to a folder leads to the folder
  EXPECT_TRUE(S_ISDIR(resolveName("sdl").status.st_mode));
}

// ".NAME." and six random characters, within the folder's limit on a name.
TEST(TemporaryName, AlwaysFitsTheFolder) {
  const std::string shortName = "scene.inc";
  EXPECT_EQ(temporaryStem(shortName, 255), ".scene.inc.");
  for (const std::size_t length : {246u, 247u, 248u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string name = std::string(length - 4, 'a') + "b.inc";
    const std::string stem = temporaryStem(name, 255);
    EXPECT_LE(stem.size() + 6, 255u);
    EXPECT_EQ(stem.front(), '.');
    EXPECT_EQ(stem.back(), '.');
    // The middle goes: the start and the end of the name stay.
    EXPECT_EQ(stem.substr(1, 10), name.substr(0, 10));
    EXPECT_EQ(stem.substr(stem.size() - 6), "b.inc.");
  }
}

}  // namespace

}  // namespace arcweave
