// A golden case's files as a run of it sees them: its own, the ones its
// `shared` table takes from the shared folder, and "@usage" lines made the usage text.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace golden {

namespace fs = std::filesystem;

inline std::optional<std::string> readFile(const fs::path& path) {
  if (!fs::is_regular_file(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shared folder sits beside the cases folder: tests/e2e/shared/.
inline fs::path sharedFolder(const fs::path& caseDir) {
  return fs::canonical(caseDir).parent_path().parent_path() / "shared";
}

// The case's `shared` table: case file -> shared file, one "NAME SHARED" pair a line.
inline std::map<std::string, std::string> sharedTable(const fs::path& caseDir) {
  std::map<std::string, std::string> table;
  std::istringstream lines(readFile(caseDir / "shared").value_or(""));
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream words(line);
    std::string name, shared, extra;
    if (!(words >> name >> shared) || (words >> extra))
      throw std::runtime_error((caseDir / "shared").string() + " line " + std::to_string(number) +
                               ": wanted \"<case file> <shared file>\"");
    if (!table.emplace(name, shared).second)
      throw std::runtime_error((caseDir / "shared").string() + ": " + name + " is listed twice");
  }
  return table;
}

inline std::string sharedFile(const fs::path& caseDir, const std::string& shared) {
  const fs::path path = sharedFolder(caseDir) / shared;
  const auto bytes = readFile(path);
  if (!bytes) throw std::runtime_error(path.string() + ": no such shared file");
  return *bytes;
}

// A line that is exactly "@usage" stands for the usage text; its own line end
// (LF or CR LF) is not part of the text. No line the program writes starts with "@".
inline std::string withUsage(const fs::path& caseDir, const std::string& bytes) {
  std::string out;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    const std::string line = bytes.substr(at, next - at);
    if (line == "@usage" || line == "@usage\n" || line == "@usage\r\n")
      out += sharedFile(caseDir, "usage.txt");
    else
      out += line;
    at = next;
  }
  return out;
}

// The file NAME of the case ("console", "given/path.txt", ...), or nothing if it has none.
inline std::optional<std::string> caseFile(const fs::path& caseDir, const std::string& name) {
  const auto table = sharedTable(caseDir);
  const auto own = readFile(caseDir / name);
  const auto listed = table.find(name);
  if (listed != table.end() && own)
    throw std::runtime_error((caseDir / name).string() + " is in the case and in its shared table");
  std::optional<std::string> bytes = own;
  if (listed != table.end()) bytes = sharedFile(caseDir, listed->second);
  if (bytes && (name == "console" || name == "stderr")) bytes = withUsage(caseDir, *bytes);
  return bytes;
}

// Every file under DIR, by its path inside it; a symbolic link is no file.
inline std::map<std::string, std::string> filesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  if (!fs::exists(dir)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_symlink() && entry.is_regular_file())
      files[fs::relative(entry.path(), dir).string()] = readFile(entry.path()).value_or("");
  }
  return files;
}

// Every file under the case's FOLDER ("given" or "expect"), by its name inside it.
inline std::map<std::string, std::string> caseFolder(const fs::path& caseDir,
                                                     const std::string& folder) {
  auto files = filesIn(caseDir / folder);
  const std::string prefix = folder + "/";
  for (const auto& [name, shared] : sharedTable(caseDir)) {
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string inside = name.substr(prefix.size());
    if (files.count(inside))
      throw std::runtime_error((caseDir / name).string() +
                               " is in the case and in its shared table");
    files[inside] = sharedFile(caseDir, shared);
  }
  return files;
}

}  // namespace golden
