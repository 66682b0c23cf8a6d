// Opening the run's two files: the control-point file for reading and the
// scene file, created empty, after asking before an existing one is replaced.
#pragma once

#include <string>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "input/input_file.h"

// True when the named file can be opened for reading and writing.
bool fileExists(const std::string& name);

// Opens the input and then the scene file into `scene`, asking first when the
// scene file exists (keys from `keyboardFd`). Returns false, touching
// nothing, when the answer is no; throws a RunStop for every other way the
// two files cannot be had.
bool openRunFiles(const RunOptions& options, TextSink& console, int keyboardFd, InputFile& input,
                  TextSink& scene);
