// Opening the run's files: the control-point file for reading, then every
// output file, after asking before an existing one is replaced.
#pragma once

#include <string>
#include <vector>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "startup/output_file.h"
#include "startup/output_name.h"

namespace arcweave {

// The run's outputs. Every check, question, temporary file, signal cleanup
// and replacement applies to each output in the list runOutputs gives, in
// its order: a new output is one more role, one more entry there, and the
// writing of it in runProgram.
enum class OutputRole { Scene, Preview, Mesh };

struct RunOutput {
  OutputRole role = OutputRole::Scene;
  std::string name;  // "-" for standard output
  OutputFile file;
};

struct RunFiles {
  InputFile input;
  FileIdentity inputIdentity;
  std::vector<RunOutput> outputs;  // as runOutputs lists them
};

// The outputs the options ask for: the scene file, then with -s the preview,
// then with -m the mesh.
std::vector<RunOutput> runOutputs(const RunOptions& options);

// True when the name names an existing file that is not a folder, whatever
// its permissions, or a loop of symbolic links: replacing it needs the user's word.
bool fileExists(const std::string& name);

// Opens the input (standard input for "-") and then every output, the scene
// file into `sceneSink` (standard output for "-"), asking first for each that
// exists, unless -f says not to; the keys come from `keyboardFd`, or from the
// controlling terminal when the points come from standard input. A note for
// a file written in place goes to `errors`. Returns false, touching nothing,
// when an answer is no; throws a RunStop for every other way the files
// cannot be had, before anything is written.
bool openRunFiles(const RunOptions& options, TextSink& console, TextSink& errors, int keyboardFd,
                  RunFiles& files, TextSink& sceneSink);

// A sink on the output of `role`, which the run asked for. Throws a RunStop
// when no descriptor is left for it.
TextSink outputSink(const RunFiles& files, OutputRole role);

// Once every output is complete and closed: each takes the place of its
// name, after every one has been checked. Throws a RunStop when one cannot,
// leaving its named file as it was.
void replaceOutputFiles(RunFiles& files, const RunOptions& options);

// The scene file's name as the preview includes it: its absolute path, so
// that the preview renders from whatever folder POV-Ray runs in.
std::string absoluteSceneName(const RunOptions& options);

}  // namespace arcweave
