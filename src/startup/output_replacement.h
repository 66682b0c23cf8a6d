// Putting a finished output file in its place, only where its name still
// holds what the run was allowed to replace: nothing for a name that was new,
// the file that was asked about (or with -f, any file) for one that existed.
#pragma once

#include "startup/output_file.h"

namespace arcweave {

// Throws a RunStop, changing nothing, when the name can no longer take the
// finished file: another program made a file at a name that was new, or,
// without -f (`force`), the name now holds another file than the one asked
// about. Called for every output before any is put in place.
void checkNameUnchanged(const OutputFile& file, bool force);

// The finished, closed file takes its name; nothing to do for a file written
// directly. A name still new gets it only if no file has appeared there
// meanwhile. A replaced file's owner and group go to the new one where the
// process may set them, or else its setuid and setgid bits are dropped; a
// file with several links is written over instead, keeping its identity and
// links, the one moment a failure can leave it part written. Throws a
// RunStop when it cannot, with the temporary file removed.
void putInPlace(OutputFile& file, bool force);

}  // namespace arcweave
