// Opening the run's two files: the control-point file for reading and the
// scene file, created empty, after asking before an existing one is replaced.
#pragma once

#include <string>

#include "input/input_file.h"
#include "base/run_options.h"
#include "base/text_sink.h"

struct RunFiles {
  InputFile input;
  TextSink scene;
};

// True when the named file can be opened for reading and writing.
bool fileExists(const std::string& name);
// Returns both files open, or stops the run. Key presses for the overwrite
// question are read from `keyboardFd`.
RunFiles openRunFiles(const RunOptions& options, TextSink& console, int keyboardFd);
