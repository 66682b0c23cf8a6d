// Random stretches of path: the console as the search runs, the stop for a
// directive that cannot be used, and reproducibility from the input alone.
#include "path/random_path.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "base/run_stop.h"
#include "path/memory_scene.h"

namespace arcweave {

namespace {

// A path standing at the origin, about to leave it along +x.
PathState pathAtOrigin() {
  PathState path;
  path.startTangent = {-1, 0, 0};
  return path;
}

struct Outcome {
  std::string console;
  std::string scene;
  PathState path;
};

Outcome runDirective(const std::string& parameters, const RunOptions& options = {}) {
  Outcome out{"", "", pathAtOrigin()};
  InputFile input = inputFromText("in", parameters);
  TextSink console = memorySink("console");
  MemoryScene scene;
  generateRandomPoints(out.path, options, input, console, scene.writers());
  out.console = std::string(sinkText(console));
  out.scene = std::string(sinkText(scene.scene));
  return out;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A datagram socket keeps every write apart, so the reader sees exactly how
// the console's bytes were handed to the system.
TEST(GenerateRandomPoints, EachDotIsWrittenTheMomentItIsMade) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds), 0);
  PathState path = pathAtOrigin();
  InputFile input = inputFromText("in", "1 5 -1\r\n-1 -1 -1\r\n1 1 1\r\n");
  TextSink console = fileSink("console", fds[0]);
  MemoryScene scene;
  // A negative radius is never met: 501 tries, 50 dots.
  generateRandomPoints(path, {}, input, console, scene.writers());
  flushText(console);
  ::close(fds[0]);

  std::vector<std::string> writes;
  char buffer[4096];
  for (ssize_t got; (got = ::recv(fds[1], buffer, sizeof buffer, 0)) > 0;)
    writes.emplace_back(buffer, static_cast<std::size_t>(got));
  ::close(fds[1]);
  ASSERT_EQ(writes.size(), 51u);
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(writes[i], ".") << "write " << i;
  EXPECT_EQ(writes[50].rfind("\r\nWARNING: Unable to meet maximum radius specification.\r\n", 0),
            0u);
}

TEST(GenerateRandomPoints, UnmetRadiusEndsWithTheWarningBlockThenTheEcho) {
  const Outcome out = runDirective("2 5 -1\r\n-1 -1 -1\r\n1 1 1\r\n");
  const std::string dots(50, '.');
  const std::string pattern =
      dots +
      "\r\nWARNING: Unable to meet maximum radius specification.\r\n"
      "         Radius used: *[0-9]+\\.[0-9]{6}\r\n"
      "Random control point:  x: *-?[0-9]+\\.[0-9]{6} y: *-?[0-9]+\\.[0-9]{6}"
      " z: *-?[0-9]+\\.[0-9]{6}\r\n";
  EXPECT_TRUE(std::regex_match(out.console, std::regex("(" + pattern + "){2}"))) << out.console;
}

TEST(GenerateRandomPoints, EveryPointJoinsThePathOnce) {
  RunOptions options;
  options.includePoints = true;
  const Outcome out = runDirective("3 11 10\r\n-2 -2 -2\r\n2 2 2\r\nnext", options);
  ASSERT_EQ(out.path.points.size(), 3u);
  EXPECT_EQ(count(out.console, "Random control point: "), 3u);
  EXPECT_EQ(count(out.scene, "    object{\r\n"), 3u);
  const Vector last = out.path.points.back();
  EXPECT_EQ(out.path.currentPoint.x, last.x);
  EXPECT_EQ(out.path.currentPoint.y, last.y);
  EXPECT_EQ(out.path.currentPoint.z, last.z);
  for (const Vector& p : out.path.points)
    for (long double v : {p.x, p.y, p.z}) {
      EXPECT_GE(v, -2);
      EXPECT_LE(v, 2);
    }
}

TEST(GenerateRandomPoints, SameDirectiveGivesTheSameBytesWhateverCameBefore) {
  const std::string directive = "4 77 0.8\r\n-3 -3 -3\r\n3 3 3\r\n";
  const Outcome first = runDirective(directive);
  runDirective("6 78 0.5\r\n-9 -9 -9\r\n9 9 9\r\n");  // leaves the generator elsewhere
  const Outcome second = runDirective(directive);
  EXPECT_EQ(first.console, second.console);
  EXPECT_EQ(first.scene, second.scene);
  EXPECT_FALSE(first.scene.empty());
}

TEST(GenerateRandomPoints, UnusableDirectiveStopsTheRunAfterReadingIt) {
  PathState path = pathAtOrigin();
  RunOptions options;
  options.includePoints = true;
  InputFile input = inputFromText("in", "0 0 0\r\nR\r\n5, 7, 1.0\r\n0 0 0\r\n1 1 1\r\n");
  std::string line;
  skipLine(input);
  readLine(input, line, 255);  // the directive's own line, as the path loop reads it
  TextSink console = memorySink("console");
  MemoryScene scene;
  writeText(scene.scene, "arcs so far\r\n");
  try {
    generateRandomPoints(path, options, input, console, scene.writers());
    FAIL() << "the directive was used";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status, kExitFailure);
    // Named by the directive's line, where the values that follow it begin.
    EXPECT_EQ(stop.report, "in:2: random path directive: the count \"5,\" is not a whole number");
  }
  EXPECT_EQ(std::string(sinkText(console)), "ERROR: unable to parse random path directive.\r\n");
  EXPECT_EQ(std::string(sinkText(scene.scene)), "arcs so far\r\n");
  EXPECT_TRUE(path.points.empty());
  EXPECT_TRUE(atEndOfData(input));  // closed
}

}  // namespace

}  // namespace arcweave
