// Opening the run's files: a missing or unreadable input, the scene file being
// the input itself, the overwrite question answered through a pipe, a scene
// file written beside the named one until it replaces it, and a scene file
// that cannot be created.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/run_stop.h"
#include "base/text_sink.h"
#include "startup/expected_usage.h"
#include "startup/run_files.h"

namespace arcweave {

namespace {

namespace fs = std::filesystem;

// Tests call openRunFiles through a fixture that works in a fresh folder, feeds it keys from a
// pipe and keeps the result in Opened: either the opened files or the status and report of a
// caught RunStop. After a successful open the scene text goes to a separate sink, and the named
// file changes only when the sink is closed and replaceOutputFiles is then called. Dropping the
// files instead must leave the old scene alone. TearDown releases whatever the last open left
// behind.
const std::string kOldScene = "// an earlier scene\r\n";
const std::string kPoints = "0 0 0\r\n1 0 0\r\n1 1 0\r\n";

// Gives an empty string for a missing file, so comparing with kOldScene also fails if the file has
// vanished. Binary mode keeps the bytes exactly as they are on disk.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// caller goes on.
void writeAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A return of false without a RunStop leaves files empty, status at 0 and report empty. The sink
// stands beside files because openRunFiles fills it separately, so it also has to be closed
// separately.
struct Opened {
  std::optional<RunFiles> files;
  TextSink sceneSink;
  int status = 0;
  std::string report;
  std::string console;
  std::string errors;
};

class RunFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in place, so this must be a writable array, and dir can take the
    // name only after the call.
    char pattern[] = "/tmp/arcweave-files-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
    writeAll(dir / "path.txt", kPoints);
  }
  void TearDown() override {
    // A test that has closed the sink but still holds files comes through here too, so closeText
    // must accept a sink that is already closed.
    if (opened.files) {
      closeInput(opened.files->input);
      closeText(opened.sceneSink);
    }
    // The files are released while their folder still exists; only then is the folder removed.
    opened = Opened{};
    fs::remove_all(dir);
  }

  // Runs openRunFiles with `keys` waiting in a pipe, the writing end closed.
  // What the question left unread stays in `keysLeft`.
  void open(const std::string& inputName, const std::string& sceneName, const std::string& keys,
            bool force = false) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // Nothing reads the pipe yet, so the keys must fit in its buffer or this write would block.
    // With the writing end closed afterwards, reading past the last key gives end of file instead
    // of waiting.
    ASSERT_EQ(::write(pipeFds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    ::close(pipeFds[1]);
    open(inputName, sceneName, pipeFds[0], force);
    char rest[64];
    // At end of file read returns 0 and keysLeft becomes empty. After the keys "yn", with y taken
    // as the answer, it becomes "n".
    const ssize_t got = ::read(pipeFds[0], rest, sizeof rest);
    keysLeft = got > 0 ? std::string(rest, static_cast<std::size_t>(got)) : "";
    ::close(pipeFds[0]);
  }

  // Takes any descriptor as the keyboard and leaves closing it to the caller. It does not clear
  // opened, so a test that opens more than once must reset it before each call.
  void open(const std::string& inputName, const std::string& sceneName, int keyboardFd,
            bool force = false) {
    // Kept in the fixture because replaceOutputFiles later needs the same options as the open.
    options = RunOptions{};
    options.inputName = inputName;
    options.sceneName = sceneName;
    options.replaceWithoutAsking = force;
    TextSink console = memorySink("console");
    TextSink errors = memorySink("standard error");
    try {
      RunFiles files;
      // Only a true result hands the files over; otherwise the local object is destroyed on
      // leaving the try block.
      if (openRunFiles(options, console, errors, keyboardFd, files, opened.sceneSink))
        opened.files = std::move(files);
    } catch (const RunStop& stop) {
      opened.status = stop.status;
      opened.report = stop.report;
    }
    opened.console = std::string(sinkText(console));
    opened.errors = std::string(sinkText(errors));
  }

  std::string at(const char* name) const { return (dir / name).string(); }

  fs::path dir;
  RunOptions options;
  Opened opened;
  std::string keysLeft;
};

TEST_F(RunFilesTest, AnInputThatCannotBeReadIsNotFoundAndNoQuestionIsAsked) {
  // With an old scene present, a question asked too early would consume the waiting y, and the
  // check of keysLeft would show it.
  writeAll(dir / "path.inc", kOldScene);
  fs::create_directory(dir / "folder");
  const std::pair<const char*, int> inputs[] = {
      {"missing.txt", ENOENT}, {"folder", EISDIR}, {"missing/path.txt", ENOENT}};
  for (const auto& [input, error] : inputs) {
    SCOPED_TRACE(input);
    opened = Opened{};
    open(at(input), at("path.inc"), "y");
    EXPECT_FALSE(opened.files.has_value());
    EXPECT_EQ(opened.status, kExitFailure);
    EXPECT_EQ(opened.report, "arcweave: cannot open " + at(input) + ": " + std::strerror(error));
    EXPECT_EQ(opened.console, "File " + at(input) + " not found.\r\n" + usageText());
    EXPECT_EQ(keysLeft, "y");
    EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  }
}

TEST_F(RunFilesTest, TheInputFileItselfIsNeverTheSceneFile) {
  // The hard link shares the input's inode, the symbolic link resolves to it, and the "." path
  // merely spells it differently. Comparing names would miss all three.
  fs::create_hard_link(dir / "path.txt", dir / "linked.txt");
  fs::create_symlink(dir / "path.txt", dir / "pointer.inc");
  for (const std::string& scene :
       {at("path.txt"), (dir / "." / "path.txt").string(), at("linked.txt"), at("pointer.inc")}) {
    SCOPED_TRACE(scene);
    opened = Opened{};
    open(at("path.txt"), scene, "y");
    EXPECT_FALSE(opened.files.has_value());
    EXPECT_EQ(opened.status, kExitFailure);
    EXPECT_EQ(opened.console, "File " + scene + " is the input file.\r\n");
    EXPECT_EQ(keysLeft, "y") << "asked before the check";
    // Opening the scene for writing in place would have emptied the points.
    EXPECT_EQ(readAll(dir / "path.txt"), kPoints);
  }
}

TEST_F(RunFilesTest, AFileWithTheSameContentIsNotTheInputFile) {
  writeAll(dir / "copy.txt", kPoints);
  // Equal bytes in a separate file are no match, so the run gets as far as the question, and n
  // then ends it with success.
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
  // Either case answers, and other bytes are skipped, line ends and blanks included. In "Nyes" the
  // N declines and "yes" stays in the pipe; in "\r\n y" three bytes are passed over before the y.
  const Case cases[] = {
      {"xqn", false, ""}, {"xqN", false, ""}, {"n", false, ""},     {"Nyes", false, "yes"},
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
    // Until the run ends normally the old file stays as it was.
    EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
    EXPECT_EQ(keysLeft, c.left);
    if (opened.files) {
      EXPECT_EQ(opened.files->input.name, at("path.txt"));
      EXPECT_EQ(opened.sceneSink.name, at("path.inc"));
      // Each pass closes its own files, since the next one overwrites opened and TearDown sees
      // only the last.
      closeInput(opened.files->input);
      closeText(opened.sceneSink);
      opened.files.reset();
    }
  }
}

TEST_F(RunFilesTest, KeysThatEndBeforeAnAnswerLeaveTheSceneFileAndFail) {
  // The last case sends the Ctrl-Z and Ctrl-D bytes, which a pipe delivers as ordinary data, so
  // they are skipped like x and q. Running out of keys is a failure, unlike n, which ends with
  // success.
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

// The names a folder holds besides the input.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != "path.txt") names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to make comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(RunFilesTest, ANewSceneFileAppearsOnlyWhenItIsComplete) {
  open(at("path.txt"), at("path.inc"), "n");
  ASSERT_TRUE(opened.files.has_value()) << opened.report;
  EXPECT_EQ(opened.console, "");
  EXPECT_EQ(keysLeft, "n");
  EXPECT_FALSE(fs::exists(dir / "path.inc"));
  writeLine(opened.sceneSink, "the scene");
  closeText(opened.sceneSink);
  // Comes after closeText so that the whole text is in the file before it takes the final name.
  replaceOutputFiles(*opened.files, options);
  EXPECT_EQ(readAll(dir / "path.inc"), "the scene\r\n");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"path.inc"});
  // The mask can be read only by setting it, so it is put back at once. A mask of 022, for
  // example, makes the expected permissions 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(fs::status(dir / "path.inc").permissions(), static_cast<fs::perms>(0666 & ~mask));
}

TEST_F(RunFilesTest, ARunThatStopsLeavesTheOldSceneFileAndNoOther) {
  writeAll(dir / "path.inc", kOldScene);
  open(at("path.txt"), at("path.inc"), "y");
  ASSERT_TRUE(opened.files.has_value()) << opened.report;
  writeLine(opened.sceneSink, "half a scene");
  closeText(opened.sceneSink);
  opened.files.reset();  // a stop: the files go out of scope unreplaced
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"path.inc"});
}

TEST_F(RunFilesTest, AReplacedFileKeepsItsPermissionsAndALinkKeepsPointingAtIt) {
  fs::create_directory(dir / "scenes");
  writeAll(dir / "scenes" / "real.inc", kOldScene);
  // Under a common mask such as 022 a new file would get 0644, so finding 0640 afterwards shows
  // that the old permissions were carried over.
  fs::permissions(dir / "scenes" / "real.inc", static_cast<fs::perms>(0640));
  // The relative target is resolved from the link's own folder. Renaming a new file onto path.inc
  // itself would destroy the link and leave real.inc unchanged.
  fs::create_symlink("scenes/real.inc", dir / "path.inc");
  open(at("path.txt"), at("path.inc"), "", /*force=*/true);
  ASSERT_TRUE(opened.files.has_value()) << opened.report;
  EXPECT_EQ(opened.console, "") << "-f asks nothing";
  writeLine(opened.sceneSink, "the scene");
  closeText(opened.sceneSink);
  replaceOutputFiles(*opened.files, options);
  EXPECT_TRUE(fs::is_symlink(dir / "path.inc"));
  EXPECT_EQ(readAll(dir / "scenes" / "real.inc"), "the scene\r\n");
  EXPECT_EQ(fs::status(dir / "scenes" / "real.inc").permissions(), static_cast<fs::perms>(0640));
}

TEST_F(RunFilesTest, AFileThatIsNotRegularIsWrittenInPlace) {
  ASSERT_EQ(::mkfifo((dir / "path.inc").c_str(), 0600), 0);
  // A reader, so that opening the FIFO for writing does not wait.
  const int reader = ::open((dir / "path.inc").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  open(at("path.txt"), at("path.inc"), "", /*force=*/true);
  ASSERT_TRUE(opened.files.has_value()) << opened.report;
  // An empty temporary name marks an output written directly, since renaming a file over the FIFO
  // would cut off its reader.
  EXPECT_TRUE(opened.files->outputs[0].file.temporary.empty());
  writeLine(opened.sceneSink, "through");
  // The text must reach the FIFO before the read below, which does not wait. The 9 bytes are the 7
  // of "through" plus the carriage return and line feed.
  flushText(opened.sceneSink);
  char bytes[16] = {};
  EXPECT_EQ(::read(reader, bytes, sizeof bytes), 9);
  ::close(reader);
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

// A file the user cannot read or write is still theirs: replacing it needs their word.
TEST_F(RunFilesTest, FileExistsForEveryFileButAFolder) {
  writeAll(dir / "path.inc", kOldScene);
  writeAll(dir / "locked.inc", kOldScene);
  // The file must count as existing even without read or write permission, so an attempt to open
  // it cannot be the test.
  fs::permissions(dir / "locked.inc", fs::perms::none);
  fs::create_directory(dir / "folder");
  EXPECT_TRUE(fileExists(at("path.inc")));
  EXPECT_TRUE(fileExists(at("locked.inc")));
  EXPECT_FALSE(fileExists(at("missing.inc")));
  EXPECT_FALSE(fileExists(at("folder")));
  EXPECT_FALSE(fileExists(""));
  EXPECT_EQ(readAll(dir / "path.inc"), kOldScene);
}

}  // namespace

}  // namespace arcweave
