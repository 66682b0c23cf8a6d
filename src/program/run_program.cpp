// The run's stages in order: command line and files, the first segment, the
// path loop, the completion. The writers of the run's outputs are chosen here.
#include "program/run_program.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/run_stop.h"
#include "base/shown_text.h"
#include "geometry/quoted_point.h"
#include "input/input_file.h"
#include "mesh/mesh_writer.h"
#include "path/corner_path.h"
#include "path/first_segment.h"
#include "path/path_loop.h"
#include "path/path_state.h"
#include "path/tight_bends.h"
#include "scene/preview_framer.h"
#include "scene/preview_scene.h"
#include "scene/scene_writer.h"
#include "startup/command_line.h"
#include "startup/option_values.h"
#include "startup/run_files.h"
#include "startup/usage_text.h"

namespace arcweave {

namespace {

// Faster than the eye follows, and few enough scene writes to cost nothing.
constexpr std::int64_t kTerminalLineDelayNanoseconds = 5'000'000;

// The preview's #include must name a file POV-Ray can open: else the run
// stops before anything is written.
void checkPreviewInclude(std::string_view include, TextSink& console) {
  const std::string problem = includeProblem(include);
  if (problem.empty()) return;
  writeLine(console, "ERROR: the preview cannot include the scene file.");
  throw RunStop{kExitFailure, "arcweave: POV-Ray cannot include the scene file: " + problem};
}

// The preview (-s) of the completed path, into its own file, closed: the
// scene file `include` names, framed on the tube and on the spheres of the
// Points block, which stand out by their own radius round the control points.
// Where its numbers cannot frame the tube, the run stops before any file
// takes its name.
void writePreview(const PathState& path, const RunOptions& options, PreviewFrame frame,
                  TextSink& preview, std::string_view include, TextSink& console) {
  const long double pointRadius = options.tubeRadiusGiven ? 2 * options.tubeRadius : 0.1L;
  for (const Vector& point : path.points) framePoint(frame, point, pointRadius);
  PreviewLayout layout;
  const std::string problem = layOutPreview(frame, layout);
  if (!problem.empty()) {
    writeLine(console, "ERROR: the preview cannot frame the tube.");
    throw RunStop{kExitFailure, "arcweave: " + shownText(options.previewName) + ": " + problem};
  }
  writePreviewScene(
      preview, {options.previewName, include, options.patchName, options.includePoints}, layout);
  closeText(preview);
}

// A note on standard error, after the console's lines so far (both may be
// standard error). Only a note: a standard error that cannot take it changes
// nothing.
void writeNote(const std::string& note, TextSink& console, TextSink& errors) {
  flushText(console);
  writeText(errors, note + "\n");
  try {
    flushText(errors);
  } catch (const RunStop&) {
  }
}

// Where the tube turns straight back, its mesh folds onto itself: said once
// a run, after the files are in place.
void reportTurnsBack(const MeshReport& mesh, TextSink& console, TextSink& errors) {
  if (mesh.turnsBack == 0) return;
  const std::string at = quotedPoint(mesh.firstTurnBack);
  const std::string where =
      mesh.turnsBack == 1 ? at : std::to_string(mesh.turnsBack) + " places, the first at " + at;
  writeNote("arcweave: the tube turns straight back at " + where +
                ": the mesh is not a closed solid there",
            console, errors);
}

// The bends tighter than the tube, after the console's last lines.
void noteTightBends(const TightBendWatch& tightBends, TextSink& console, TextSink& errors) {
  const std::string summary = tightBends.summary();
  if (!summary.empty()) writeNote(summary, console, errors);
}

}  // namespace

void runProgram(const std::vector<std::string>& arguments, TextSink& console, TextSink& errors,
                TextSink& scene, int keyboardFd) {
  RunOptions options = parseCommandLine(arguments, console);
  if (options.request == RunOptions::Request::ShowHelp) return writeUsageText(console);
  if (options.request == RunOptions::Request::ShowVersion) return writeVersion(console);
  checkOptionValues(options, console);
  const std::string include = options.writePreview ? absoluteSceneName(options) : "";
  if (options.writePreview) checkPreviewInclude(include, console);

  RunFiles files;
  if (!openRunFiles(options, console, errors, keyboardFd, files, scene)) return;
  // A file's points never keep the run waiting, so a line held back goes out
  // with the next one; from a pipe or a terminal each line goes out at once.
  if (files.input.sizeAtOpen >= 0) console.lineDelayNanoseconds = kTerminalLineDelayNanoseconds;

  // Every writer takes the pieces in path order; a new output is one more here.
  SceneWriter sceneWriter(scene, options);
  PreviewFramer previewFramer(options.tubeRadius, options.upAxis);
  TightBendWatch tightBends(console, options);
  MeshWriter meshWriter(
      {options.meshFormat, options.tubeRadius, options.deviation, options.patchName});
  std::vector<PieceWriter*> writers{&sceneWriter};
  if (options.writePreview) writers.push_back(&previewFramer);
  writers.push_back(&tightBends);
  if (options.writeMesh) writers.push_back(&meshWriter);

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
    writePreview(path, options, previewFramer.frame(), preview, include, console);
  }
  MeshReport mesh;
  if (options.writeMesh) {
    TextSink meshFile = outputSink(files, OutputRole::Mesh);
    mesh = meshWriter.finish(meshFile, console);
  }
  replaceOutputFiles(files, options);
  reportTurnsBack(mesh, console, errors);
  closeInput(files.input);
  sayGoodbye(console, options);
  noteTightBends(tightBends, console, errors);
}

}  // namespace arcweave
