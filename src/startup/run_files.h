// Opening the run's files: the control-point file for reading, then the
// scene file, after asking before an existing one is replaced.
#pragma once

#include <sys/types.h>

#include <string>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"
#include "startup/output_file.h"

namespace arcweave {

// Which file a descriptor or name stands for, to tell the input file from
// the scene file whatever names they go by.
struct FileIdentity {
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
};

struct RunFiles {
  InputFile input;
  FileIdentity inputIdentity;
  OutputFile scene;    // a temporary file until the run has ended normally
  OutputFile preview;  // with -s, the same
  OutputFile mesh;     // with -m, the same
};

// True when the name names an existing file that is not a folder, whatever
// its permissions: replacing it needs the user's word.
bool fileExists(const std::string& name);

// Opens the input (standard input for "-") and then the scene file into
// `sceneSink` (standard output for "-"), and the preview and mesh files
// where asked for, asking first when one exists, unless -f says not to; the keys come from
// `keyboardFd`, or from the controlling terminal when the points come from standard input. Returns
// false, touching nothing, when the answer is no; throws a RunStop for every
// other way the files cannot be had.
bool openRunFiles(const RunOptions& options, TextSink& console, int keyboardFd, RunFiles& files,
                  TextSink& sceneSink);

// Once the scene file (and with -s the preview, with -m the mesh) is complete and closed: each
// takes the place of its named file. Throws a RunStop when it cannot,
// leaving the named file as it was.
void replaceOutputFiles(RunFiles& files);

// The scene file's name as the preview includes it: its absolute path, so
// that the preview renders from whatever folder POV-Ray runs in.
std::string absoluteSceneName(const RunOptions& options);

}  // namespace arcweave
