// Runs one golden case: the real program in a fresh temporary folder,
// its console, standard error, files and exit status compared byte for byte.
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
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string visible(const std::string& bytes, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < bytes.size() && i < from + count; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else if (c < 32 || c > 126) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else out += static_cast<char>(c);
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

std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    files[fs::relative(entry.path(), dir).string()] = readFile(entry.path()).value_or("");
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: golden_runner PROGRAM CASE_DIR\n";
    return 2;
  }
  const fs::path program = fs::absolute(argv[1]);
  const fs::path caseDir = argv[2];

  std::vector<std::string> args;
  {
    std::istringstream lines(readFile(caseDir / "args").value_or(""));
    for (std::string line; std::getline(lines, line);) args.push_back(line);
  }
  const auto expectedConsole = readFile(caseDir / "console");
  const auto expectedStatusText = readFile(caseDir / "status");
  if (!expectedConsole || !expectedStatusText) {
    std::cerr << caseDir << ": a case needs 'console' and 'status'\n";
    return 2;
  }
  const int expectedStatus = std::atoi(expectedStatusText->c_str());

  char pattern[] = "/tmp/arcweave-e2e-XXXXXX";
  if (!::mkdtemp(pattern)) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path work = pattern;
  const fs::path outDir = work / "run";
  fs::create_directory(outDir);
  const auto given = filesIn(caseDir / "given");
  if (fs::exists(caseDir / "given"))
    fs::copy(caseDir / "given", outDir, fs::copy_options::recursive);

  const fs::path stdinPath = fs::exists(caseDir / "stdin") ? caseDir / "stdin" : "/dev/null";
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
    for (auto& a : args) argvChild.push_back(a.data());
    argvChild.push_back(nullptr);
    ::execv(program.c_str(), argvChild.data());
    _exit(127);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);
  const int status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);

  bool ok = true;
  if (status != expectedStatus) {
    std::cerr << "exit status: expected " << expectedStatus << ", got " << status << "\n";
    ok = false;
  }
  ok &= sameBytes("console", *expectedConsole, readFile(stdoutPath).value_or(""));
  if (const auto expectedErr = readFile(caseDir / "stderr"))
    ok &= sameBytes("stderr", *expectedErr, readFile(stderrPath).value_or(""));

  auto expectedFiles = given;
  for (const auto& [name, bytes] : filesIn(caseDir / "expect")) expectedFiles[name] = bytes;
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

  if (ok) fs::remove_all(work);
  else std::cerr << "run folder kept: " << work << "\n";
  return ok ? 0 : 1;
}
