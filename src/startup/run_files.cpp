// Opening the run's files: the control-point file first, so that a missing
// one is reported before any question, then every output. No output is the
// input, the console or another output, by name or by identity: that is
// checked before the questions, again once each output is opened, and again
// before each takes its name.
#include "startup/run_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/run_stop.h"
#include "base/shown_text.h"
#include "startup/ending_signals.h"
#include "startup/output_replacement.h"
#include "startup/overwrite_question.h"
#include "startup/usage_text.h"

namespace arcweave {

namespace {

constexpr const char* kStandardStream = "-";

std::string reason(int error) { return std::strerror(error); }

[[noreturn]] void stopAsTheInputFile(const std::string& name, TextSink& console) {
  writeLine(console, "File " + shownText(name) + " is the input file.");
  throw RunStop{kExitFailure, ""};
}

[[noreturn]] void stopAsAnotherOutput(const std::string& name, TextSink& console) {
  writeLine(console, "File " + shownText(name) + " is the output file.");
  throw RunStop{kExitFailure, ""};
}

[[noreturn]] void stopWith(const std::string& report) {
  throw RunStop{kExitFailure, "arcweave: " + report};
}

[[noreturn]] void stopCannot(const char* what, const std::string& name, int error) {
  stopWith(std::string(what) + " " + shownText(name) + ": " + reason(error));
}

// Any way the input cannot be read as a file, a directory included, counts
// as missing; the system's reason goes to standard error.
void openInput(const RunOptions& options, TextSink& console, RunFiles& files) {
  if (options.inputName == kStandardStream) {
    files.input = inputFromDescriptor(options.inputName, STDIN_FILENO);
    files.inputIdentity = identityOfDescriptor(STDIN_FILENO);
    return;
  }
  int error = 0;
  const int fd = ::open(options.inputName.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  struct stat status {};
  if (fd < 0) {
    error = errno;
  } else if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    error = S_ISDIR(status.st_mode) ? EISDIR : errno;
    ::close(fd);
  }
  if (error != 0) {
    writeLine(console, "File " + shownText(options.inputName) + " not found.");
    writeUsageText(console);
    stopCannot("cannot open", options.inputName, error);
  }
  files.input = inputFromDescriptor(options.inputName, fd, status);
  files.inputIdentity = identityOf(status);
}

// Console lines appended to the input would be read back as points. The
// message goes where it does no harm: to standard error when the console is
// the input, nowhere when both are.
void stopIfConsoleIsTheInput(const RunOptions& options, TextSink& console, const RunFiles& files) {
  const bool consoleIsInput = sameFile(identityOfDescriptor(console.fd), files.inputIdentity);
  const bool errorsAreInput = sameFile(identityOfDescriptor(STDERR_FILENO), files.inputIdentity);
  if (!consoleIsInput && !errorsAreInput) return;
  if (consoleIsInput) {
    console.fd = errorsAreInput ? -1 : STDERR_FILENO;
    console.name = "standard error";
  }
  stopAsTheInputFile(options.inputName, console);
}

// The preview includes the scene file, which it can only where that is a
// regular file (or a new name, which the run makes one): a device, a pipe or
// a socket gives it nothing to read, or never ends. A folder is refused as
// the scene file's own name is.
void stopUnlessIncludable(const std::string& sceneName) {
  struct stat status {};
  if (::stat(sceneName.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
    return;
  stopWith(shownText(sceneName) + " is not a regular file, so the preview cannot include it.");
}

// What an output's name was found to be: where it leads, and the file there.
struct Sighting {
  ResolvedName place;  // not resolved for standard output
  FileIdentity identity;
};

Sighting sight(const std::string& name) {
  Sighting seen;
  if (name == kStandardStream) {
    seen.identity = identityOfDescriptor(STDOUT_FILENO);
    return seen;
  }
  seen.place = resolveName(name);
  if (seen.place.foreignLink)
    stopWith(shownText(name) +
             " is another user's symbolic link in a shared folder; not followed.");
  if (seen.place.exists && !S_ISLNK(seen.place.status.st_mode))
    seen.identity = identityOf(seen.place.status);
  return seen;
}

// The output `index` against the input and the outputs before it.
void checkAgainstOthers(const std::vector<RunOutput>& outputs, std::size_t index,
                        const std::vector<Sighting>& seen, const Sighting& input,
                        const RunFiles& files, TextSink& console) {
  const std::string& name = outputs[index].name;
  if (sameFile(seen[index].identity, files.inputIdentity) ||
      sameName(seen[index].place, input.place))
    stopAsTheInputFile(name, console);
  for (std::size_t other = 0; other < index; ++other)
    if (sameFile(seen[index].identity, seen[other].identity) ||
        sameName(seen[index].place, seen[other].place))
      stopAsAnotherOutput(name, console);
}

// An existing file that is replaced by renaming over it, once the work is
// done, in a folder that will refuse that: said before the work.
void checkReplaceable(const std::string& name, const ResolvedName& place) {
  if (!place.exists || !S_ISREG(place.status.st_mode)) return;
  if (place.status.st_nlink > 1) {
    // Written over in the end, to keep its links: it must be writable.
    if (::faccessat(place.folder.fd, place.base.c_str(), W_OK, AT_EACCESS) != 0)
      stopCannot("cannot write", name, errno);
    return;
  }
  struct stat folder {};
  const uid_t user = ::geteuid();
  if (user != 0 && ::fstat(place.folder.fd, &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
      place.status.st_uid != user && folder.st_uid != user)
    stopWith(shownText(name) +
             " belongs to another user in a sticky folder, which forbids replacing it.");
}

// A loop of links counts as a file: the user is asked, and the run then
// stops on it.
bool existsToAskAbout(const Sighting& seen) {
  if (seen.place.error == ELOOP) return true;
  return seen.place.exists && !S_ISDIR(seen.place.status.st_mode) &&
         !S_ISLNK(seen.place.status.st_mode);
}

void noteWrittenInPlace(const OutputFile& file, TextSink& console, TextSink& errors) {
  flushText(console);
  writeText(errors, "arcweave: writing " + shownText(file.name) +
                        " in place, as its folder takes no new file (" +
                        reason(file.inPlaceBecause) + "): a stop leaves it incomplete\n");
  // Only a note: a standard error that cannot take it changes nothing.
  try {
    flushText(errors);
  } catch (const RunStop&) {
  }
}

// Opens the output `index` for writing, now that it may be replaced; `asked`
// is what its name was when the user was asked (or -f took it).
void openOutput(std::vector<RunOutput>& outputs, std::size_t index, std::vector<Sighting>& seen,
                const Sighting& asked, const Sighting& input, RunFiles& files, TextSink& console,
                TextSink& errors) {
  RunOutput& output = outputs[index];
  // The name may have been pointed elsewhere while the questions waited.
  seen[index] = sight(output.name);
  if (output.name == kStandardStream) return;
  ResolvedName& place = seen[index].place;
  if (place.error == ELOOP) stopCannot("cannot write", output.name, ELOOP);
  if (place.error != 0) stopCannot("cannot create", output.name, place.error);
  if (place.exists && S_ISDIR(place.status.st_mode))
    stopCannot("cannot create", output.name, EISDIR);
  checkAgainstOthers(outputs, index, seen, input, files, console);
  checkReplaceable(output.name, place);
  OutputFile& file = output.file;
  const int error = openOutputFile(output.name, place, file);
  if (error != 0) stopCannot("cannot create", output.name, error);
  file.existed = asked.place.exists;
  file.answered = asked.place.status;
  if (file.inPlaceBecause != 0) noteWrittenInPlace(file, console, errors);
  if (!file.temporary.empty()) return;
  // Written directly: only now, after the check on the open file itself, is it emptied.
  struct stat opened {};
  if (::fstat(file.fd, &opened) == 0 && sameFile(identityOf(opened), files.inputIdentity))
    stopAsTheInputFile(output.name, console);
  if (S_ISREG(opened.st_mode) && ::ftruncate(file.fd, 0) != 0)
    stopCannot("cannot create", output.name, errno);
}

}  // namespace

std::vector<RunOutput> runOutputs(const RunOptions& options) {
  std::vector<RunOutput> outputs;
  outputs.push_back({OutputRole::Scene, options.sceneName, {}});
  if (options.writePreview) outputs.push_back({OutputRole::Preview, options.previewName, {}});
  if (options.writeMesh) outputs.push_back({OutputRole::Mesh, options.meshName, {}});
  return outputs;
}

bool fileExists(const std::string& name) {
  if (name.empty() || name == kStandardStream) return false;
  Sighting seen;
  seen.place = resolveName(name);
  return existsToAskAbout(seen);
}

bool openRunFiles(const RunOptions& options, TextSink& console, TextSink& errors, int keyboardFd,
                  RunFiles& files, TextSink& sceneSink) {
  // From the first question on, an ending signal leaves every file as it was.
  catchEndingSignals();
  openInput(options, console, files);
  stopIfConsoleIsTheInput(options, console, files);
  if (options.writePreview) stopUnlessIncludable(options.sceneName);
  Sighting input;
  if (options.inputName != kStandardStream) input.place = resolveName(options.inputName);

  files.outputs = runOutputs(options);
  std::vector<RunOutput>& outputs = files.outputs;
  std::vector<Sighting> asked;
  for (std::size_t index = 0; index < outputs.size(); ++index) {
    asked.push_back(sight(outputs[index].name));
    checkAgainstOthers(outputs, index, asked, input, files, console);
    if (outputs[index].name != kStandardStream)
      checkReplaceable(outputs[index].name, asked[index].place);
  }
  for (std::size_t index = 0; index < outputs.size(); ++index)
    if (existsToAskAbout(asked[index]) && !options.replaceWithoutAsking &&
        !askBeforeReplacing(outputs[index].name, options, console, keyboardFd))
      return false;
  std::vector<Sighting> opened(outputs.size());
  for (std::size_t index = 0; index < outputs.size(); ++index)
    openOutput(outputs, index, opened, asked[index], input, files, console, errors);
  sceneSink = outputSink(files, OutputRole::Scene);
  return true;
}

TextSink outputSink(const RunFiles& files, OutputRole role) {
  for (const RunOutput& output : files.outputs) {
    if (output.role != role) continue;
    if (output.name == kStandardStream) return fileSink("standard output", STDOUT_FILENO);
    // The sink closes its own descriptor; the file keeps one for its replacement.
    const int fd = ::fcntl(output.file.fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) stopCannot("cannot write", output.name, errno);
    return fileSink(shownText(output.name), fd);
  }
  std::abort();  // the run never writes an output it did not ask for
}

void replaceOutputFiles(RunFiles& files, const RunOptions& options) {
  for (RunOutput& output : files.outputs) {
    OutputFile& file = output.file;
    if (file.temporary.empty()) continue;
    struct stat now {};
    if (::fstatat(file.folder, file.base.c_str(), &now, 0) == 0 &&
        sameFile(identityOf(now), files.inputIdentity))
      stopWith(shownText(output.name) + " left unchanged: it has become the input file");
    checkNameUnchanged(file, options.replaceWithoutAsking);
  }
  for (RunOutput& output : files.outputs) putInPlace(output.file, options.replaceWithoutAsking);
}

std::string absoluteSceneName(const RunOptions& options) {
  const std::string& name = options.sceneName;
  if (!name.empty() && name[0] == '/') return name;
  char* real = ::realpath(folderOf(name).c_str(), nullptr);
  if (!real) return name;
  std::string path = real;
  std::free(real);
  return path + "/" + baseOf(name);
}

}  // namespace arcweave
