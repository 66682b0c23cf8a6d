// The input file's text conventions: where lines end (CR, CR LF or a lone
// LF) and how they are numbered, where the data ends (Ctrl-Z or the end of
// the file), a byte-order mark at the start, and reading through the buffer
// from a real file, one that shrinks while it is read included.
#include "input/input_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/run_stop.h"
#include "input/point_line.h"
#include "show.h"

namespace arcweave {

namespace {

std::vector<std::string> allLines(InputFile& input) {
  std::vector<std::string> lines;
  Vector point;
  std::string lineText;
  while (!atEndOfData(input)) {
    readPointLine(input, point, lineText);
    lines.push_back(lineText);
  }
  return lines;
}

}  // namespace

TEST(InputFile, LineEnds) {
  struct LinesCase {
    std::string text;
    std::vector<std::string> lines;
  };
  // clang-format off
  const LinesCase cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r", {"a"}},
      {"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
      {"1 2 3\n4 5 6\n", {"1 2 3", "4 5 6"}},
      {"\n\r", {"", ""}},
      {"\r\r\n", {"", ""}},
      {"\r\n\n", {"", ""}},
      {"\n\r\n", {"", ""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\n\nb\r\r", {"a", "", "", "b", ""}},
      {"a\x1a", {"a"}},
      {"a\x1a" "b\r\n", {"a"}},
      {"a\r\n\x1a\r\nb", {"a"}},
      {"\x1a" "a\r\n", {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
  };
  // clang-format on
  for (const LinesCase& c : cases) {
    InputFile input = inputFromText("lines.txt", c.text);
    EXPECT_EQ(allLines(input), c.lines) << test::showText(c.text);
  }
}

// The number of a line is the count of line ends before it, plus one, however
// the bytes are consumed: a line at a time or byte by byte.
TEST(InputFile, LinesAreNumberedAsTheirEndsCountThem) {
  struct NumberCase {
    std::string text;
    std::vector<std::uint64_t> lineNumbers;  // of each line read, then after the last
  };
  // clang-format off
  const NumberCase cases[] = {
      {"", {1}},
      {"a", {1, 1}},
      {"a\r", {1, 2}},
      {"a\rb\r\nc\nd", {1, 2, 3, 4, 4}},
      {"\n\r", {1, 2, 3}},
      {"\r\r\n", {1, 2, 3}},
      {"\r\n\n", {1, 2, 3}},
      {"\n\r\n", {1, 2, 3}},
      {"a\n\n\nb\r\r", {1, 2, 3, 4, 5, 6}},
      {std::string(300, 'x') + "\r\n" + std::string(300, 'y') + "\n", {1, 2, 3}},
      {"a\r\n\x1a\r\nb", {1, 2}},
  };
  // clang-format on
  for (const NumberCase& c : cases) {
    InputFile byLines = inputFromText("lines.txt", c.text);
    std::vector<std::uint64_t> numbers{byLines.lineNumber};
    for (Vector point; !atEndOfData(byLines);) {
      std::string lineText;
      readPointLine(byLines, point, lineText);
      numbers.push_back(byLines.lineNumber);
    }
    EXPECT_EQ(numbers, c.lineNumbers) << test::showText(c.text);

    InputFile byBytes = inputFromText("lines.txt", c.text);
    while (!atEndOfData(byBytes)) advanceByte(byBytes);
    EXPECT_EQ(byBytes.lineNumber, c.lineNumbers.back()) << test::showText(c.text);
  }
}

// Only the three bytes EF BB BF, and only at the very start, are passed over.
TEST(InputFile, PassesOverAByteOrderMarkAtTheStart) {
  struct MarkCase {
    std::string text;
    std::vector<std::string> lines;
  };
  // clang-format off
  const MarkCase cases[] = {
      {"\xEF\xBB\xBF" "1 2 3\r\n", {"1 2 3"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\x1a" "1 2 3", {}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "1\r\n", {"\xEF\xBB\xBF" "1"}},
      {"\xEF\xBB", {"\xEF\xBB"}},
      {"\xEF\xBB" "1 2 3", {"\xEF\xBB" "1 2 3"}},
      {" \xEF\xBB\xBF", {" \xEF\xBB\xBF"}},
      {"a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
  };
  // clang-format on
  for (const MarkCase& c : cases) {
    InputFile input = inputFromText("marked.txt", c.text);
    EXPECT_EQ(allLines(input), c.lines) << test::showText(c.text);
  }
}

// A socket of packets hands each write to one read: the mark arrives a byte at a time.
TEST(InputFile, PassesOverAByteOrderMarkThatArrivesInPieces) {
  for (const std::vector<std::string>& writes :
       {std::vector<std::string>{"\xEF", "\xBB",
                                 "\xBF"
                                 "1 2 3\r\n"},
        std::vector<std::string>{"\xEF\xBB", "\xBF", "1 2 3\r\n"},
        std::vector<std::string>{"\xEF", "1 2 3\r\n"}}) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
    std::string all;
    for (const std::string& piece : writes) {
      ASSERT_EQ(::write(fds[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
      all += piece;
    }
    ::close(fds[1]);
    InputFile input = inputFromDescriptor("socket", fds[0]);
    const bool marked = all.rfind("\xEF\xBB\xBF", 0) == 0;
    EXPECT_EQ(allLines(input),
              std::vector<std::string>{marked ? "1 2 3" : all.substr(0, all.size() - 2)});
    closeInput(input);
  }
}

TEST(InputFile, LineEndAndDataEndTests) {
  struct ProbeCase {
    std::string text;
    bool atLineEnd;
    bool atEndOfData;
  };
  const ProbeCase cases[] = {
      {"", true, true},    {"\x1a", true, true},  {"\r", true, false},
      {"\n", true, false}, {"a\r", false, false}, {" ", false, false},
  };
  for (const ProbeCase& c : cases) {
    InputFile input = inputFromText("probe.txt", c.text);
    EXPECT_EQ(atLineEnd(input), c.atLineEnd);
    EXPECT_EQ(atEndOfData(input), c.atEndOfData);
    EXPECT_EQ(input.pos, 0u);
  }
}

TEST(InputFile, SkipLine) {
  struct SkipCase {
    std::string text;
    int next;  // the byte after the skip, -1 for the end of the data
  };
  // clang-format off
  const SkipCase cases[] = {
      {"abc\r\ndef", 'd'}, {"abc\rdef", 'd'},    {"abc\ndef", 'd'},    {"abc\n\ndef", '\n'},
      {"abc\r\r\n", '\r'}, {"abc\n\r", '\r'},    {"ab\x1a" "c\r\n", -1}, {"abc", -1},
      {"", -1},            {"\r\nx", 'x'},
  };
  // clang-format on
  for (const SkipCase& c : cases) {
    InputFile input = inputFromText("skip.txt", c.text);
    skipLine(input);
    EXPECT_EQ(peekByte(input), c.next) << test::showText(c.text);
  }
  InputFile stopped = inputFromText("skip.txt", "\x1a\r\n");
  skipLine(stopped);
  advanceByte(stopped);
  EXPECT_EQ(stopped.pos, 0u);
}

// Lines longer than the read buffer, and a CR LF split between two reads.
TEST(InputFile, ReadsThroughTheBufferFromAFile) {
  char path[] = "/tmp/arcweave_input_XXXXXX";
  const int fd = ::mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string text = std::string(65535, 'x') + "\r\n1 2 3\r\n" + std::string(70000, 'y') +
                           "\r\n4 5 6" + "\x1a" + "7 8 9\r\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  ::unlink(path);

  InputFile input = inputFromDescriptor(path, fd);
  EXPECT_EQ(allLines(input), (std::vector<std::string>{std::string(255, 'x'), "1 2 3",
                                                       std::string(255, 'y'), "4 5 6"}));
  closeInput(input);
}

TEST(InputFile, ReadFailureStopsTheRun) {
  const int fd = ::open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  InputFile input = inputFromDescriptor("points-dir", fd);
  try {
    atEndOfData(input);
    FAIL() << "no stop";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status, kExitFailure);
    EXPECT_NE(stop.report.find("points-dir"), std::string::npos) << stop.report;
    EXPECT_NE(stop.report.find("directory"), std::string::npos) << stop.report;
  }
  closeInput(input);
}

namespace {

// A regular file of the given bytes, opened for reading; its name is kept for truncating.
struct TempFile {
  std::string path;
  int fd = -1;
};

TempFile tempFileOf(const std::string& text) {
  char path[] = "/tmp/arcweave_shrink_XXXXXX";
  const int fd = ::mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  EXPECT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  return {path, fd};
}

// Point lines of 8 bytes each, "1 2 3\r\n" padded: `count` of them.
std::string pointLines(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "1 2  3\r\n";
  return text;
}

// Reads every line; the report of the stop that ended it, or "" if the data just ended.
std::string reportOfReadingAll(InputFile& input) {
  try {
    allLines(input);
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status, kExitFailure);
    return stop.report;
  }
  return "";
}

}  // namespace

// A regular file must give as many bytes as it held when it was opened;
// the end coming sooner means what followed was lost.
TEST(InputFile, FileThatShrinksWhileItIsReadStopsTheRun) {
  const std::size_t lines = 20000;  // 160000 bytes: three reads of the buffer
  struct ShrinkCase {
    const char* what;
    std::size_t readFirst;  // lines read before the cut
    off_t cutTo;
  };
  // clang-format off
  const ShrinkCase cases[] = {
      {"to nothing, after the first read", 10, 0},
      {"to what the first read took", 10, 65536},
      {"into the middle of a later read's line", 10, 100003},
      {"by one byte, the last read coming short", 100, 160000 - 1},
  };
  // clang-format on
  for (const ShrinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFile file = tempFileOf(pointLines(lines));
    InputFile input = inputFromDescriptor("points.txt", file.fd);
    Vector point;
    std::string lineText;
    for (std::size_t i = 0; i < c.readFirst; ++i)
      ASSERT_TRUE(readPointLine(input, point, lineText));
    ASSERT_EQ(::truncate(file.path.c_str(), c.cutTo), 0);
    EXPECT_EQ(reportOfReadingAll(input),
              "arcweave: cannot read points.txt: the file shrank while it was read");
    closeInput(input);
    ::unlink(file.path.c_str());
  }
}

// The size counts from when the file was opened, when the caller has that status.
TEST(InputFile, FileThatShrankBeforeTheFirstReadStopsTheRun) {
  const TempFile file = tempFileOf(pointLines(10));
  struct stat opened {};
  ASSERT_EQ(::fstat(file.fd, &opened), 0);
  ASSERT_EQ(::truncate(file.path.c_str(), 20), 0);
  InputFile input = inputFromDescriptor("points.txt", file.fd, opened);
  EXPECT_EQ(reportOfReadingAll(input),
            "arcweave: cannot read points.txt: the file shrank while it was read");
  closeInput(input);
  ::unlink(file.path.c_str());
}

TEST(InputFile, DataThatEndsWithoutShrinkingIsNoFailure) {
  {
    SCOPED_TRACE("a Ctrl-Z ends the data long before the end of the file");
    const TempFile file = tempFileOf("1 2 3\r\n\x1a" + pointLines(20000));
    InputFile input = inputFromDescriptor("points.txt", file.fd);
    EXPECT_EQ(reportOfReadingAll(input), "");
    closeInput(input);
    ::unlink(file.path.c_str());
  }
  {
    SCOPED_TRACE("a file that grows is read to its new end");
    const TempFile file = tempFileOf(pointLines(10000));
    InputFile input = inputFromDescriptor("points.txt", file.fd);
    Vector point;
    std::string lineText;
    ASSERT_TRUE(readPointLine(input, point, lineText));
    const int appending = ::open(file.path.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appending, 0);
    ASSERT_EQ(::write(appending, "4 5 6\r\n", 7), 7);
    ::close(appending);
    std::vector<std::string> rest = allLines(input);
    ASSERT_EQ(rest.size(), 10000u);
    EXPECT_EQ(rest.back(), "4 5 6");
    closeInput(input);
    ::unlink(file.path.c_str());
  }
  {
    SCOPED_TRACE("a pipe has no size to fall short of");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "1 2 3\r\n", 7), 7);
    ::close(fds[1]);
    InputFile input = inputFromDescriptor("pipe", fds[0]);
    EXPECT_EQ(reportOfReadingAll(input), "");
    closeInput(input);
  }
}

}  // namespace arcweave
