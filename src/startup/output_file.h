// An output file the run writes (the scene file, the preview): into a
// temporary file beside it that takes its place only when the run ends
// normally, so that a run that stops leaves an existing file as it was and
// creates no new one; or straight into the file for standard output, files
// that are not regular (a FIFO, /dev/null), and an existing file whose
// folder takes no new one.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "startup/output_name.h"

namespace arcweave {

struct OutputFile {
  std::string name;         // as given, for messages
  int folder = -1;          // the folder the file stands in, owned; -1 for standard output
  std::string base;         // its last component there, every link followed
  bool existed = false;     // the name held this file when it was asked about
  struct stat answered {};  // that file, as it was then
  std::string temporary;    // the temporary file's name in `folder`; empty when written directly
  int fd = -1;              // the file being written, owned; the sink writes through a copy
  int signalSlot = -1;      // where an ending signal finds the temporary file
  int inPlaceBecause = 0;   // the folder's refusal of a new file, when written in place

  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A temporary file that never took its name is removed.
  ~OutputFile();
};

// Opens the resolved name for writing as above, taking its folder. A regular
// file or a new name gets a temporary file, whose name is shortened in its
// middle to fit the folder's limit; an existing regular file is written in
// place only where the folder refuses new files (EACCES, EPERM, EROFS), and
// `inPlaceBecause` then says why. Nothing is emptied yet. Returns 0, or the
// errno of the failure, nothing created or changed.
int openOutputFile(const std::string& name, ResolvedName& resolved, OutputFile& file);

// The name a temporary file for `base` gets, less its six random characters:
// "." + base + "." where that fits in `limit` bytes with them, else with the
// middle of `base` cut out.
std::string temporaryStem(const std::string& base, std::size_t limit);

// Removes the temporary file, if there is one, and forgets it.
void removeTemporary(OutputFile& file);

}  // namespace arcweave
