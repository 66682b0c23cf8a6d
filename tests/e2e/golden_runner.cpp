// Runs one golden case: the real program in a fresh temporary folder,
// its console, standard error, files and exit status compared byte for byte.
// Each folder under tests/e2e/cases/ is one case and one CTest test,
// e2e.<folder name>.
//
// A case folder holds:
//   args     the command line, one argument a line (LF-terminated)
//   given/   files copied into the temporary folder before the run
//   stdin    optional: the bytes fed to standard input (else /dev/null)
//   console  the exact bytes expected on standard output
//   stderr   optional: the exact bytes expected on standard error
//   status   the expected exit status
//   expect/  every file the folder must hold afterwards besides the given
//            ones left unchanged; no other file may appear
//   links    optional: symbolic links made in the folder before the run, one
//            a line as "<name> <target>"; each must still be that link
//            afterwards, and a file is never counted under a link's name
//   shared   optional: the case's files kept once in tests/e2e/shared/
//            because other cases have the same bytes, one a line as
//            "<case file> <shared file>", for instance
//                given/path.txt   four_points.txt
//                expect/path.inc  four_points.inc
//            Each counts as if the shared file were copied to that place in
//            the case; a file may not be both in the case and in its table.
//            shared/README.md says what each shared file holds.
//
// In args, console, stderr and the expect/ files, "@folder" stands for the
// absolute path of the folder the run takes place in, for cases that name
// their files by absolute paths.
//
// In console and stderr, a line that is exactly "@usage" stands for the usage
// text, the bytes of tests/e2e/shared/usage.txt (the unit tests read that
// file too). The line's own end, LF or CR LF, is not part of the text; no
// line the program writes starts with "@".
//
// The reading of a case is golden_case.h, used by the unit tests that
// compare with a golden case too; golden_case.py reads it the same way for
// the scripts.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "golden_case.h"

namespace fs = std::filesystem;
using golden::filesIn;
using golden::readFile;

namespace {

std::string visible(const std::string& bytes, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < bytes.size() && i < from + count; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else
      out += static_cast<char>(c);
  }
  return out;
}

// Reports the first difference with a little context of both sides.
bool sameBytes(const std::string& what, const std::string& expected, const std::string& actual) {
  if (expected == actual) return true;
  const std::size_t limit = std::min(expected.size(), actual.size());
  std::size_t at = 0;
  while (at < limit && expected[at] == actual[at]) ++at;
  const std::size_t from = at > 40 ? at - 40 : 0;
  std::cerr << what << ": first difference at byte " << at << " (expected " << expected.size()
            << " bytes, got " << actual.size() << ")\n"
            << "  expected: ..." << visible(expected, from, 100) << "\n"
            << "  actual:   ..." << visible(actual, from, 100) << "\n";
  return false;
}

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Everything a run of the case needs, read before it starts.
struct Case {
  std::vector<std::string> args;
  std::optional<std::string> keys;  // standard input; none: /dev/null
  std::string console;
  std::optional<std::string> errors;  // standard error; none: not compared
  int status = 0;
  std::map<std::string, std::string> given;
  std::map<std::string, std::string> expect;
  std::vector<std::pair<std::string, std::string>> links;  // name, target
};

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Puts the run folder's path where the case says "@folder".
void placeIn(Case& run, const fs::path& folder) {
  for (std::string& arg : run.args) replaceAll(arg, "@folder", folder.string());
  replaceAll(run.console, "@folder", folder.string());
  if (run.errors) replaceAll(*run.errors, "@folder", folder.string());
  for (auto& [name, bytes] : run.expect) replaceAll(bytes, "@folder", folder.string());
}

Case readCase(const fs::path& dir) {
  const auto console = golden::caseFile(dir, "console");
  const auto status = golden::caseFile(dir, "status");
  if (!console || !status)
    throw std::runtime_error(dir.string() + ": a case needs 'console' and 'status'");
  Case read;
  std::istringstream lines(golden::caseFile(dir, "args").value_or(""));
  for (std::string line; std::getline(lines, line);) read.args.push_back(line);
  read.keys = golden::caseFile(dir, "stdin");
  read.console = *console;
  read.errors = golden::caseFile(dir, "stderr");
  read.status = std::atoi(status->c_str());
  read.given = golden::caseFolder(dir, "given");
  read.expect = golden::caseFolder(dir, "expect");
  std::istringstream links(golden::caseFile(dir, "links").value_or(""));
  for (std::string line; std::getline(links, line);) {
    std::istringstream words(line);
    std::string name, target, extra;
    if (!(words >> name >> target) || (words >> extra))
      throw std::runtime_error(dir.string() + "/links: wanted \"<name> <target>\": " + line);
    read.links.emplace_back(name, target);
  }
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: golden_runner PROGRAM CASE_DIR\n";
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const fs::path caseDir = argv[2];

  Case expected;
  try {
    expected = readCase(caseDir);
  } catch (const std::exception& bad) {
    std::cerr << bad.what() << "\n";
    return 2;
  }

  char pattern[] = "/tmp/arcweave-e2e-XXXXXX";
  if (!::mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path work = pattern;
  const fs::path outDir = work / "run";
  fs::create_directory(outDir);
  placeIn(expected, outDir);
  for (const auto& [name, bytes] : expected.given) writeFile(outDir / name, bytes);
  for (const auto& [name, target] : expected.links) {
    fs::create_directories((outDir / name).parent_path());
    fs::create_symlink(target, outDir / name);
  }
  fs::path stdinPath = "/dev/null";
  if (expected.keys) {
    stdinPath = work / "stdin";
    writeFile(stdinPath, *expected.keys);
  }
  const fs::path stdoutPath = work / "stdout";
  const fs::path stderrPath = work / "stderr";

  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(outDir.c_str()) != 0) _exit(127);
    const int in = ::open(stdinPath.c_str(), O_RDONLY);
    const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    std::vector<char*> argvChild;
    argvChild.push_back(const_cast<char*>(program.c_str()));
    for (auto& a : expected.args) argvChild.push_back(a.data());
    argvChild.push_back(nullptr);
    ::execv(program.c_str(), argvChild.data());
    _exit(127);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);

  bool ok = true;
  if (status != expected.status) {
    std::cerr << "exit status: expected " << expected.status << ", got " << status << "\n";
    ok = false;
  }
  ok &= sameBytes("console", expected.console, readFile(stdoutPath).value_or(""));
  if (expected.errors)
    ok &= sameBytes("stderr", *expected.errors, readFile(stderrPath).value_or(""));

  for (const auto& [name, target] : expected.links) {
    std::error_code error;
    if (!fs::is_symlink(outDir / name) || fs::read_symlink(outDir / name, error) != target) {
      std::cerr << "link " << name << ": no longer a link to " << target << "\n";
      ok = false;
    }
  }

  auto expectedFiles = expected.given;
  for (const auto& [name, bytes] : expected.expect) expectedFiles[name] = bytes;
  const auto actualFiles = filesIn(outDir);
  for (const auto& [name, bytes] : expectedFiles) {
    const auto found = actualFiles.find(name);
    if (found == actualFiles.end()) {
      std::cerr << "file " << name << ": missing\n";
      ok = false;
    } else {
      ok &= sameBytes("file " + name, bytes, found->second);
    }
  }
  for (const auto& [name, bytes] : actualFiles) {
    if (!expectedFiles.count(name)) {
      std::cerr << "file " << name << ": written but not expected (" << bytes.size() << " bytes)\n";
      ok = false;
    }
  }

  if (ok)
    fs::remove_all(work);
  else
    std::cerr << "run folder kept: " << work << "\n";
  return ok ? 0 : 1;
}
