// The input file's text conventions: where lines end (CR, CR LF or a lone
// LF), where the data ends (Ctrl-Z or the end of the file), and reading
// through the buffer from a real file.
#include "input/input_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "input/point_line.h"
#include "base/run_stop.h"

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
  for (const LinesCase& c : cases) {
    InputFile input = inputFromText("lines.txt", c.text);
    EXPECT_EQ(allLines(input), c.lines);
  }
}

TEST(InputFile, LineEndAndDataEndTests) {
  struct ProbeCase {
    std::string text;
    bool atLineEnd;
    bool atEndOfData;
  };
  const ProbeCase cases[] = {
      {"", true, true},        {"\x1a", true, true},  {"\r", true, false},
      {"\n", true, false},     {"a\r", false, false}, {" ", false, false},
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
  const SkipCase cases[] = {
      {"abc\r\ndef", 'd'}, {"abc\rdef", 'd'},    {"abc\ndef", 'd'},    {"abc\n\ndef", '\n'},
      {"abc\r\r\n", '\r'}, {"abc\n\r", '\r'},    {"ab\x1a" "c\r\n", -1}, {"abc", -1},
      {"", -1},            {"\r\nx", 'x'},
  };
  for (const SkipCase& c : cases) {
    InputFile input = inputFromText("skip.txt", c.text);
    skipLine(input);
    EXPECT_EQ(peekByte(input), c.next) << '"' << c.text << '"';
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
  const std::string text = std::string(65535, 'x') + "\r\n1 2 3\r\n" + std::string(70000, 'y') + "\r\n4 5 6" +
                           "\x1a" + "7 8 9\r\n";
  ASSERT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
  ::unlink(path);

  InputFile input = inputFromDescriptor(path, fd);
  EXPECT_EQ(allLines(input),
            (std::vector<std::string>{std::string(255, 'x'), "1 2 3", std::string(255, 'y'), "4 5 6"}));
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
