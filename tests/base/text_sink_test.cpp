// A scene file that cannot be written: the stop it causes, and that the
// console, ordered after it, shows nothing produced after the failure.
#include "base/text_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/run_stop.h"
#include "scene/scene_layout.h"

namespace arcweave {

namespace {

std::string fileText(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char chunk[256];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
  return text;
}

TEST(TextSink, FullDeviceStopsTheRunAndSilencesLaterConsoleLines) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full on this system";
  std::FILE* consoleFile = std::tmpfile();
  ASSERT_NE(consoleFile, nullptr);

  TextSink scene = fileSink("out.inc", full);
  TextSink console = fileSink("standard output", ::fileno(consoleFile));
  console.orderedAfter = &scene;

  writeLine(console, "Joining points:");
  flushText(console);  // nothing of the scene yet, so this line goes out
  writeSceneHeader(scene, SceneDeclarations{"Torus_Patch"});
  writeLine(console, "Control point: after the header");

  try {
    flushText(console);
    FAIL() << "the failed scene write went unnoticed";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status, kExitFailure);
    EXPECT_EQ(stop.report, "arcweave: cannot write out.inc: No space left on device");
  }
  EXPECT_TRUE(hasFailed(scene));

  // What the driver does on the way out: show the console lines that came
  // before the failure, and only those.
  EXPECT_NO_THROW(flushText(console));
  writeLine(scene, "  }");
  EXPECT_NO_THROW(flushText(scene));
  EXPECT_EQ(fileText(consoleFile), "Joining points:\r\n");

  console.orderedAfter = nullptr;
  std::fclose(consoleFile);
  ::close(full);
}

TEST(TextSink, FullDeviceIsReportedWhenTheFileIsClosed) {
  const int full = ::open("/dev/full", O_WRONLY);
  if (full < 0) GTEST_SKIP() << "no /dev/full on this system";
  TextSink scene = fileSink("out.inc", full);
  writeSceneHeader(scene, SceneDeclarations{"Torus_Patch"});
  try {
    closeText(scene);
    FAIL() << "closing a file whose bytes were refused went unreported";
  } catch (const RunStop& stop) {
    EXPECT_EQ(stop.status, kExitFailure);
    EXPECT_EQ(stop.report, "arcweave: cannot write out.inc: No space left on device");
  }
  if (scene.fd >= 0) ::close(scene.fd);
}

}  // namespace

}  // namespace arcweave
