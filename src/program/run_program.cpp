// The run's stages in order: command line and files, the first segment, the
// path loop, the completion. The writers of the run's outputs are chosen here.
#include "program/run_program.h"

#include <vector>

#include "input/input_file.h"
#include "path/corner_path.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "scene/preview_framer.h"
#include "scene/scene_writer.h"
#include "startup/command_line.h"
#include "startup/run_files.h"

namespace arcweave {

namespace {

// Faster than the eye follows, and few enough scene writes to cost nothing.
constexpr std::int64_t kTerminalLineDelayNanoseconds = 5'000'000;

// The preview (-s) of the completed path, into its own file, closed: the
// scene file `include` names, framed on the tube and on the spheres of the
// Points block, which stand out by their own radius round the control points.
void writePreview(const PathState& path, const RunOptions& options, PreviewFrame frame,
                  TextSink& preview, std::string_view include) {
  constexpr long double kPointRadius = 0.1L;
  for (const Vector& point : path.points) framePoint(frame, point, kPointRadius);
  writePreviewScene(preview, {include, options.patchName, options.includePoints, frame});
  closeText(preview);
}

}  // namespace

void runProgram(const std::vector<std::string>& arguments, TextSink& console, TextSink& errors,
                TextSink& scene, int keyboardFd) {
  RunOptions options = parseCommandLine(arguments, console);
  if (options.request == RunOptions::Request::ShowHelp) return writeUsageText(console);
  if (options.request == RunOptions::Request::ShowVersion) return writeVersion(console);
  checkNamesAndRadius(options, console);

  RunFiles files;
  if (!openRunFiles(options, console, errors, keyboardFd, files, scene)) return;
  // A file's points never keep the run waiting, so a line held back goes out
  // with the next one; from a pipe or a terminal each line goes out at once.
  if (files.input.sizeAtOpen >= 0) console.lineDelayNanoseconds = kTerminalLineDelayNanoseconds;

  // Every writer takes the pieces in path order; a new output is one more here.
  SceneWriter sceneWriter(scene, options);
  PreviewFramer previewFramer(options.tubeRadius);
  std::vector<PieceWriter*> writers{&sceneWriter};
  if (options.writePreview) writers.push_back(&previewFramer);

  PathState path;
  if (options.cornerPath) {
    runCornerPath(path, options, files.input, console, writers);
  } else {
    runFirstSegment(path, options, files.input, console, writers);
    runPathLoop(path, options, files.input, console, writers);
  }
  sceneWriter.finish(path.points);
  if (options.writePreview) {
    TextSink preview = outputSink(files, OutputRole::Preview);
    writePreview(path, options, previewFramer.frame(), preview, absoluteSceneName(options));
  }
  replaceOutputFiles(files, options);
  closeInput(files.input);
  sayGoodbye(console);
}

}  // namespace arcweave
