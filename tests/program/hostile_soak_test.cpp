// Soak: one run over a million point lines. The run must complete, its scene
// file must hold every arc and end as a complete file ends, and without -p
// the program's memory must stay bounded whatever the length of the path.
//
// The scene file (about 750 MB) is a named pipe read here as it is written,
// so the test needs no disk space for it; since a pipe opens for reading and
// writing, the program asks before replacing it and gets a Y.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "program/hostile_child_process.h"

namespace arcweave {

namespace {

using namespace hostile;

constexpr long kPoints = 1000000;
constexpr long kPeakResidentLimitKb = 8 * 1024;

// A long helix, so that every arc is an ordinary one.
std::string pointLine(long i, const char* label = nullptr) {
  const long double t = 0.3L * static_cast<long double>(i);
  const long double x = 10 * std::cos(t), y = 10 * std::sin(t),
                    z = 0.05L * static_cast<long double>(i);
  char text[160];
  if (label)
    std::snprintf(text, sizeof text, "%s x:%12.6Lf y:%12.6Lf z:%12.6Lf\r\n", label, x, y, z);
  else
    std::snprintf(text, sizeof text, "%.6Lf %.6Lf %.6Lf\r\n", x, y, z);
  return text;
}

// Counts a text's occurrences in a stream of chunks and keeps its last bytes.
struct StreamWatch {
  explicit StreamWatch(std::string text) : what(std::move(text)) {}
  std::string what;
  long count = 0;
  long long bytes = 0;
  std::string tail;

  void take(const char* data, std::size_t size) {
    // Matches that start before `at` lie wholly in bytes already looked at.
    std::size_t at = tail.size() >= what.size() ? tail.size() - what.size() + 1 : 0;
    tail.append(data, size);
    bytes += static_cast<long long>(size);
    for (; (at = tail.find(what, at)) != std::string::npos; at += what.size()) ++count;
    constexpr std::size_t kKept = 512;
    if (tail.size() > kKept) tail.erase(0, tail.size() - kKept);
  }
};

TEST(Soak, AMillionPointLinesInBoundedMemory) {
  const fs::path folder = freshFolder();
  {
    std::FILE* input = std::fopen((folder / "path.txt").c_str(), "wb");
    ASSERT_NE(input, nullptr);
    for (long i = 0; i < kPoints; ++i) std::fputs(pointLine(i).c_str(), input);
    ASSERT_EQ(std::fclose(input), 0);
  }
  ASSERT_EQ(::mkfifo((folder / "path.inc").c_str(), 0644), 0);
  // Held open for reading first, so that the program's open for writing never waits.
  const int scene = ::open((folder / "path.inc").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(scene, 0);

  const auto started = std::chrono::steady_clock::now();
  Child child = startProgram(folder, {"path.txt", "path.inc"});
  ASSERT_EQ(::write(child.keys, "y", 1), 1);

  StreamWatch sceneWatch("torus{");
  StreamWatch consoleWatch("\r\n");
  bool sceneOpen = true, consoleOpen = true;
  auto lastData = std::chrono::steady_clock::now();
  char bytes[1 << 16];
  while (sceneOpen || consoleOpen) {
    pollfd streams[2] = {{sceneOpen ? scene : -1, POLLIN, 0},
                         {consoleOpen ? child.console : -1, POLLIN, 0}};
    ASSERT_GE(::poll(streams, 2, 100), 0);
    ASSERT_LT(std::chrono::steady_clock::now() - lastData, std::chrono::minutes(5))
        << "no output for five minutes";
    if (streams[0].revents != 0) {
      const ssize_t got = ::read(scene, bytes, sizeof bytes);
      if (got > 0) {
        sceneWatch.take(bytes, static_cast<std::size_t>(got));
        lastData = std::chrono::steady_clock::now();
      } else if (got == 0 && sceneWatch.bytes == 0 && consoleOpen) {
        // No writer yet: the program has not opened the pipe for writing.
        ::usleep(1000);
      } else if (got == 0 || errno != EAGAIN) {
        sceneOpen = false;
      }
    }
    if (streams[1].revents != 0) {
      const ssize_t got = ::read(child.console, bytes, sizeof bytes);
      if (got > 0) {
        consoleWatch.take(bytes, static_cast<std::size_t>(got));
        lastData = std::chrono::steady_clock::now();
      } else {
        consoleOpen = false;
      }
    }
  }
  const Ended ended = awaitEnd(child);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  ::close(scene);
  std::printf("soak: %ld points in %.1f s, scene %lld bytes, peak resident set %ld kB\n", kPoints,
              seconds, sceneWatch.bytes, ended.peakResidentKb);

  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(readAll(folder / "stderr"), "");
  // The first arc joins three points, every later point adds one.
  EXPECT_EQ(sceneWatch.count, kPoints - 2);
  EXPECT_TRUE(sceneWatch.tail.ends_with("\r\n      }\r\n    }\r\n  }\r\n\r\n")) << sceneWatch.tail;
  // The question, "Joining points:", a line per point, then the closing three.
  EXPECT_EQ(consoleWatch.count, 1 + 1 + kPoints + 3);
  EXPECT_TRUE(consoleWatch.tail.ends_with(pointLine(kPoints - 1, "Control point: ") +
                                          "\r\nPatch file written successfully.\r\n"
                                          "Thanks for using ARCWEAVE!\r\n"))
      << consoleWatch.tail;
  EXPECT_LT(ended.peakResidentKb, kPeakResidentLimitKb);
  fs::remove_all(folder);
}

}  // namespace

}  // namespace arcweave
