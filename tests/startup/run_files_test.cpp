// Opening the run's files: a missing or unreadable input, the scene file being
// the input itself, the overwrite question answered through a pipe, and a
// scene file that cannot be created.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "startup/run_files.h"
#include "startup/usage_text.h"
#include "base/run_stop.h"
#include "base/text_sink.h"

namespace {

namespace fs = std::filesystem;

const std::string kOldScene = "// an earlier scene\r\n";
const std::string kPoints = "0 0 0\r\n1 0 0\r\n1 1 0\r\n";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

struct RunFiles {
  InputFile input;
  TextSink scene;
};

struct Opened {
  std::optional<RunFiles> files;
  int status = 0;
  std::string report;
  std::string console;
};

class RunFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/arcweave-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    writeAll(dir / "path.txt", kPoints);
  }
  void TearDown() override {
    if (opened.files) {
      closeInput(opened.files->input);
      closeText(opened.files->scene);
    }
    fs::remove_all(dir);
  }

  // Runs openRunFiles with `keys` waiting in a pipe, the writing end closed.
  // What the question left unread stays in `keysLeft`.
  void open(const std::string& inputName, const std::string& sceneName, const std::string& keys) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    ASSERT_EQ(::write(pipeFds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    ::close(pipeFds[1]);
    open(inputName, sceneName, pipeFds[0]);
    char rest[64];
    const ssize_t got = ::read(pipeFds[0], rest, sizeof rest);
    keysLeft = got > 0 ? std::string(rest, static_cast<std::size_t>(got)) : "";
    ::close(pipeFds[0]);
  }

  void open(const std::string& inputName, const std::string& sceneName, int keyboardFd) {
    RunOptions options;
    options.inputName = inputName;
    options.sceneName = sceneName;
    TextSink console = memorySink("console");
    try {
      RunFiles files;
      if (openRunFiles(options, console, keyboardFd, files.input, files.scene))
        opened.files = std::move(files);
    } catch (const RunStop& stop) {
      opened.status = stop.status;
      opened.report = stop.report;
    }
    opened.console = std::string(sinkText(console));
  }

  std::string at(const char* name) const { return (dir / name).string(); }

  fs::path dir;
  Opened opened;
  std::string keysLeft;
};

TEST_F(RunFilesTest, AnInputThatCannotBeReadIsNotFoundAndNoQuestionIsAsked) {
  writeAll(dir / "path.inc", kOldScene);
  fs::create_directory(dir / "folder");
  for (const char* input : {"missing.txt", "folder", "missing/path.txt"}) {
    SCOPED_TRACE(input);
    opened = Opened{};
    open(at(input), at("path.inc"), "y");
    EXPECT_FALSE(opened.files.has_value());
    EXPECT_EQ(opened.status, kExitFailure);
    EXPECT_EQ(opened.report, "");
    EXPECT_EQ(opened.console, "File " + at(input) + " not found.\r\n" + usageText());
    EXPECT_EQ(keysLeft, "y");
    EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  }
}

TEST_F(RunFilesTest, TheInputFileItselfIsNeverTheSceneFile) {
  fs::create_hard_link(dir / "path.txt", dir / "linked.txt");
  fs::create_symlink(dir / "path.txt", dir / "pointer.inc");
  for (const std::string& scene : {at("path.txt"), (dir / "." / "path.txt").string(),
                                    at("linked.txt"), at("pointer.inc")}) {
    SCOPED_TRACE(scene);
    opened = Opened{};
    open(at("path.txt"), scene, "y");
    EXPECT_FALSE(opened.files.has_value());
    EXPECT_EQ(opened.status, kExitFailure);
    EXPECT_EQ(opened.console, "File " + scene + " is the input file.\r\n");
    EXPECT_EQ(keysLeft, "y") << "asked before the check";
    EXPECT_EQ(readAll(dir / "path.txt"), kPoints);
  }
}

TEST_F(RunFilesTest, AFileWithTheSameContentIsNotTheInputFile) {
  writeAll(dir / "copy.txt", kPoints);
  open(at("path.txt"), at("copy.txt"), "n");
  EXPECT_EQ(opened.status, kExitSuccess);
  EXPECT_EQ(opened.console, "File " + at("copy.txt") + " exists. Overwrite (y/n)?\r\n");
}

TEST_F(RunFilesTest, TheOverwriteQuestionReadsKeysUntilYOrN) {
  struct Case {
    const char* keys;
    bool replaced;
    const char* left;  // keys after the answer stay unread
  };
  const Case cases[] = {
      {"xqn", false, ""}, {"xqN", false, ""}, {"n", false, ""},   {"Nyes", false, "yes"},
      {"xqy", true, ""},  {"Y", true, ""},    {"\r\n y", true, ""}, {"yn", true, "n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.keys)));
    writeAll(dir / "path.inc", kOldScene);
    opened = Opened{};
    open(at("path.txt"), at("path.inc"), c.keys);
    EXPECT_EQ(opened.console, "File " + at("path.inc") + " exists. Overwrite (y/n)?\r\n");
    EXPECT_EQ(opened.report, "");
    EXPECT_EQ(opened.files.has_value(), c.replaced);
    EXPECT_EQ(opened.status, kExitSuccess);
    EXPECT_EQ(readAll(dir / "path.inc"), c.replaced ? "" : kOldScene);
    EXPECT_EQ(keysLeft, c.left);
    if (opened.files) {
      EXPECT_EQ(opened.files->input.name, at("path.txt"));
      EXPECT_EQ(opened.files->scene.name, at("path.inc"));
      closeInput(opened.files->input);
      closeText(opened.files->scene);
      opened.files.reset();
    }
  }
}

TEST_F(RunFilesTest, KeysThatEndBeforeAnAnswerLeaveTheSceneFileAndFail) {
  for (const char* keys : {"", "xq", "\x1a\x04"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(keys)));
    writeAll(dir / "path.inc", kOldScene);
    opened = Opened{};
    open(at("path.txt"), at("path.inc"), keys);
    EXPECT_FALSE(opened.files.has_value());
    EXPECT_EQ(opened.status, kExitFailure);
    EXPECT_EQ(opened.console, "File " + at("path.inc") + " exists. Overwrite (y/n)?\r\n");
    EXPECT_NE(opened.report.find(at("path.inc")), std::string::npos) << opened.report;
    EXPECT_EQ(opened.report.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  }
}

TEST_F(RunFilesTest, AKeyboardThatCannotBeReadLeavesTheSceneFileAndFails) {
  writeAll(dir / "path.inc", kOldScene);
  // Reading a directory fails at once, with a reason of its own.
  const int keyboard = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(keyboard, 0);
  open(at("path.txt"), at("path.inc"), keyboard);
  ::close(keyboard);
  EXPECT_EQ(opened.status, kExitFailure);
  EXPECT_NE(opened.report.find(std::strerror(EISDIR)), std::string::npos) << opened.report;
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

TEST_F(RunFilesTest, ANewSceneFileIsCreatedEmptyWithoutAQuestion) {
  open(at("path.txt"), at("path.inc"), "n");
  ASSERT_TRUE(opened.files.has_value()) << opened.report;
  EXPECT_EQ(opened.console, "");
  EXPECT_EQ(keysLeft, "n");
  EXPECT_TRUE(fs::exists(dir / "path.inc"));
  EXPECT_EQ(fs::file_size(dir / "path.inc"), 0u);
}

TEST_F(RunFilesTest, ASceneFileThatCannotBeCreatedIsReportedWithTheReason) {
  fs::create_directory(dir / "folder.inc");
  const std::pair<const char*, int> cases[] = {{"missing/path.inc", ENOENT},
                                               // A directory cannot be opened for writing, so
                                               // it is not asked about either.
                                               {"folder.inc", EISDIR}};
  for (const auto& [scene, error] : cases) {
    SCOPED_TRACE(scene);
    opened = Opened{};
    open(at("path.txt"), at(scene), "y");
    EXPECT_FALSE(opened.files.has_value());
    EXPECT_EQ(opened.status, kExitFailure);
    EXPECT_EQ(opened.console, "");
    EXPECT_EQ(opened.report, "arcweave: cannot create " + at(scene) + ": " + std::strerror(error));
    EXPECT_EQ(keysLeft, "y");
  }
}

TEST_F(RunFilesTest, FileExistsMeansOpenableForReadingAndWriting) {
  writeAll(dir / "path.inc", kOldScene);
  fs::create_directory(dir / "folder");
  EXPECT_TRUE(fileExists(at("path.inc")));
  EXPECT_FALSE(fileExists(at("missing.inc")));
  EXPECT_FALSE(fileExists(at("folder")));
  EXPECT_FALSE(fileExists(""));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

}  // namespace
