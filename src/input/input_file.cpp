// Reading the control-point file byte by byte through a buffer. A line ends
// at a carriage return, a CR LF pair or a lone line feed; the data ends at a
// Ctrl-Z or at the end of the file.
#include "input/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "base/run_stop.h"

namespace {

constexpr int kCtrlZ = 26;
constexpr std::size_t kChunk = 1 << 16;

// Makes at least one unconsumed byte available; false when the file is done.
bool fill(InputFile& input) {
  if (input.pos < input.buffer.size()) return true;
  if (input.exhausted || input.fd < 0) {
    input.exhausted = true;
    return false;
  }
  input.buffer.resize(kChunk);
  input.pos = 0;
  for (;;) {
    const ssize_t got = ::read(input.fd, input.buffer.data(), kChunk);
    if (got > 0) {
      input.buffer.resize(static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    input.buffer.clear();
    input.exhausted = true;
    if (got < 0)
      throw RunStop{kExitFailure, "arcweave: cannot read " + input.name + ": " + std::strerror(errno)};
    return false;
  }
}

}  // namespace

InputFile inputFromText(std::string name, std::string text) {
  InputFile input;
  input.name = std::move(name);
  input.buffer = std::move(text);
  return input;
}

InputFile inputFromDescriptor(std::string name, int fd) {
  InputFile input;
  input.name = std::move(name);
  input.fd = fd;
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
  if (peekByte(input) >= 0) ++input.pos;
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

void readLine(InputFile& input, std::string& text, std::size_t limit) {
  text.clear();
  // Whole runs of the buffer at a time: this runs for every line of inputs
  // that may hold millions of them.
  while (fill(input)) {
    const char* const begin = input.buffer.data() + input.pos;
    const char* const end = input.buffer.data() + input.buffer.size();
    const char* stop = begin;
    while (stop != end && *stop != '\r' && *stop != '\n' && *stop != kCtrlZ) ++stop;
    const auto length = static_cast<std::size_t>(stop - begin);
    if (text.size() < limit) text.append(begin, std::min(length, limit - text.size()));
    input.pos += length;
    if (stop != end) break;
  }
  skipLine(input);
}
