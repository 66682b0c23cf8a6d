// Reading the control-point file byte by byte through a buffer. A line ends
// at a carriage return, a CR LF pair or a lone line feed; the data ends at a
// Ctrl-Z or at the end of the file.
#include "input/input_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/run_stop.h"
#include "base/shown_text.h"

namespace arcweave {

namespace {

constexpr int kCtrlZ = 26;
constexpr std::size_t kChunk = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

[[noreturn]] void failRead(const InputFile& input, const std::string& why) {
  throw RunStop{kExitFailure, "arcweave: cannot read " + shownText(input.name) + ": " + why};
}

// Reads more bytes behind the unconsumed ones; false when the file has no more.
bool readMore(InputFile& input) {
  if (input.exhausted || input.fd < 0) {
    input.exhausted = true;
    return false;
  }
  input.buffer.erase(0, input.pos);
  input.pos = 0;
  const std::size_t kept = input.buffer.size();
  input.buffer.resize(kept + kChunk);
  for (;;) {
    const ssize_t got = ::read(input.fd, input.buffer.data() + kept, kChunk);
    if (got > 0) {
      input.buffer.resize(kept + static_cast<std::size_t>(got));
      input.bytesRead += static_cast<std::uint64_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    input.buffer.resize(kept);
    input.exhausted = true;
    if (got < 0) failRead(input, std::strerror(errno));
    // Whatever was cut off, the data would end early and look complete.
    if (input.sizeAtOpen >= 0 && input.bytesRead < static_cast<std::uint64_t>(input.sizeAtOpen))
      failRead(input, "the file shrank while it was read");
    return false;
  }
}

// Editors that save "UTF-8 with BOM" put it before the first point.
void passOverByteOrderMark(InputFile& input) {
  input.started = true;
  while (input.buffer.size() - input.pos < kByteOrderMark.size() && readMore(input)) {
  }
  if (std::string_view(input.buffer).substr(input.pos, kByteOrderMark.size()) == kByteOrderMark)
    input.pos += kByteOrderMark.size();
}

// Makes at least one unconsumed byte available; false when the file is done.
bool fill(InputFile& input) {
  if (!input.started) passOverByteOrderMark(input);
  if (input.pos < input.buffer.size()) return true;
  return readMore(input);
}

// Lines are numbered as they are ended: a CR, an LF or a CR LF pair ends one.
void countLineEnd(InputFile& input, int c) {
  if (c == '\r' || (c == '\n' && !input.afterCarriageReturn)) ++input.lineNumber;
  input.afterCarriageReturn = c == '\r';
}

std::int64_t sizeToRead(int fd, const struct stat& status) {
  if (!S_ISREG(status.st_mode)) return -1;
  const off_t offset = ::lseek(fd, 0, SEEK_CUR);
  return offset < 0 ? -1 : std::max<std::int64_t>(0, status.st_size - offset);
}

}  // namespace

InputFile inputFromText(std::string name, std::string text) {
  InputFile input;
  input.name = std::move(name);
  input.buffer = std::move(text);
  return input;
}

InputFile inputFromDescriptor(std::string name, int fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) status.st_mode = 0;
  return inputFromDescriptor(std::move(name), fd, status);
}

InputFile inputFromDescriptor(std::string name, int fd, const struct stat& openedAs) {
  InputFile input;
  input.name = std::move(name);
  input.fd = fd;
  input.sizeAtOpen = sizeToRead(fd, openedAs);
  return input;
}

void closeInput(InputFile& input) {
  if (input.fd >= 0) ::close(input.fd);
  input.fd = -1;
  input.buffer.clear();
  input.pos = 0;
  input.exhausted = true;
}

int peekByte(InputFile& input) {
  if (!fill(input)) return -1;
  const int c = static_cast<unsigned char>(input.buffer[input.pos]);
  return c == kCtrlZ ? -1 : c;
}

void advanceByte(InputFile& input) {
  const int c = peekByte(input);
  if (c < 0) return;
  ++input.pos;
  countLineEnd(input, c);
}

bool atEndOfData(InputFile& input) { return peekByte(input) < 0; }

bool atLineEnd(InputFile& input) {
  const int c = peekByte(input);
  return c < 0 || c == '\r' || c == '\n';
}

void skipLine(InputFile& input) {
  for (;;) {
    const int c = peekByte(input);
    if (c < 0) return;
    advanceByte(input);
    if (c == '\n') return;
    if (c == '\r') {
      if (peekByte(input) == '\n') advanceByte(input);
      return;
    }
  }
}

int readLine(InputFile& input, std::string& text, std::size_t limit) {
  text.clear();
  input.lastLineNumber = input.lineNumber;
  int firstDropped = -1;
  // Whole runs of the buffer at a time: this runs for every line of inputs
  // that may hold millions of them.
  while (fill(input)) {
    const char* const begin = input.buffer.data() + input.pos;
    const char* const end = input.buffer.data() + input.buffer.size();
    const char* stop = begin;
    while (stop != end && *stop != '\r' && *stop != '\n' && *stop != kCtrlZ) ++stop;
    const auto length = static_cast<std::size_t>(stop - begin);
    const std::size_t kept = std::min(length, limit - text.size());
    text.append(begin, kept);
    if (kept < length && firstDropped < 0) firstDropped = static_cast<unsigned char>(begin[kept]);
    if (length > 0) input.afterCarriageReturn = false;
    input.pos += length;
    if (stop != end) break;
  }
  skipLine(input);
  input.lastLineCut = firstDropped >= 0;
  return firstDropped;
}

}  // namespace arcweave
