// Buffered output with failures reported once, as a RunStop.
#include "scene/text_sink.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "scene/run_stop.h"

namespace {

constexpr std::size_t kWorkingSize = 1 << 16;

[[noreturn]] void failWrite(TextSink& sink, int error) {
  sink.failed = true;
  sink.buffer.clear();
  throw RunStop{kExitFailure, "arcweave: cannot write " + sink.name + ": " + std::strerror(error)};
}

}  // namespace

TextSink memorySink(std::string name) {
  TextSink sink;
  sink.name = std::move(name);
  return sink;
}

TextSink fileSink(std::string name, int fd) {
  TextSink sink;
  sink.name = std::move(name);
  sink.fd = fd;
  sink.buffer.reserve(kWorkingSize + 4096);
  return sink;
}

void writeText(TextSink& sink, std::string_view text) { sink.buffer.append(text); }

void writeChar(TextSink& sink, char c) { sink.buffer.push_back(c); }

void endLine(TextSink& sink) {
  sink.buffer.append("\r\n", 2);
  if (sink.flushEachLine) flushText(sink);
}

void writeLine(TextSink& sink, std::string_view text) {
  writeText(sink, text);
  endLine(sink);
}

void flushText(TextSink& sink) {
  if (sink.failed) {
    sink.buffer.clear();
    return;
  }
  if (sink.fd < 0) return;
  const char* data = sink.buffer.data();
  std::size_t left = sink.buffer.size();
  while (left > 0) {
    const ssize_t written = ::write(sink.fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      failWrite(sink, errno);
    }
    if (written == 0) failWrite(sink, EIO);
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  sink.buffer.clear();
}

void flushIfFull(TextSink& sink) {
  if (sink.buffer.size() >= kWorkingSize) flushText(sink);
}

void closeText(TextSink& sink) {
  flushText(sink);
  if (sink.fd < 0) return;
  const int fd = sink.fd;
  sink.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) failWrite(sink, errno);
}
