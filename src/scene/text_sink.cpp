// Buffered output with failures reported once, as a RunStop.
#include "scene/text_sink.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "scene/run_stop.h"

namespace {

constexpr std::size_t kWorkingSize = 1 << 16;

// Sets `failed` before throwing, so a later flushText drops its text instead of writing again. The
// marks go with the buffer because they are offsets into it.
[[noreturn]] void failWrite(TextSink& sink, int error) {
  sink.failed = true;
  sink.buffer.clear();
  sink.lineMarks.clear();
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
  // The spare 4096 bytes let text run past the 65536 threshold before flushIfFull is called,
  // without a reallocation.
  sink.buffer.reserve(kWorkingSize + 4096);
  return sink;
}

void writeText(TextSink& sink, std::string_view text) { sink.buffer.append(text); }

void writeChar(TextSink& sink, char c) { sink.buffer.push_back(c); }

namespace {

// A successful write moves bytes from `buffer` to `accepted`, so a completed flush leaves this
// total unchanged.
std::uint64_t produced(const TextSink& sink) { return sink.accepted + sink.buffer.size(); }

void markLine(TextSink& sink) {
  if (sink.orderedAfter && sink.fd >= 0)
    sink.lineMarks.emplace_back(sink.buffer.size(), produced(*sink.orderedAfter));
}

// How much of an ordered sink's buffer came before the other sink's failure.
std::size_t lengthBeforeFailure(const TextSink& sink) {
  // With marks (10, 100) and (25, 180) and 150 bytes accepted by the other sink, the result is 10.
  std::size_t length = 0;
  for (const auto& [end, otherProduced] : sink.lineMarks) {
    if (otherProduced > sink.orderedAfter->accepted) break;
    length = end;
  }
  return length;
}

}  // namespace

void endLine(TextSink& sink) {
  sink.buffer.append("\r\n", 2);
  markLine(sink);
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
  std::size_t left = sink.buffer.size();
  if (TextSink* first = sink.orderedAfter) {
    // Text not yet ended by a line end needs a mark too, or it would be left out of the count.
    markLine(sink);
    // If this throws, this sink's buffer and marks survive, and its next flush sends only the part
    // lengthBeforeFailure allows.
    if (!first->failed) flushText(*first);
    if (first->failed) left = lengthBeforeFailure(sink);
  }
  const char* data = sink.buffer.data();
  while (left > 0) {
    const ssize_t written = ::write(sink.fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      failWrite(sink, errno);
    }
    if (written == 0) failWrite(sink, EIO);
    data += written;
    left -= static_cast<std::size_t>(written);
    sink.accepted += static_cast<std::uint64_t>(written);
  }
  sink.buffer.clear();
  sink.lineMarks.clear();
}

void flushIfFull(TextSink& sink) {
  if (sink.buffer.size() >= kWorkingSize) flushText(sink);
}

void closeText(TextSink& sink) {
  flushText(sink);
  if (sink.fd < 0) return;
  const int fd = sink.fd;
  // Cleared before closing, so a second call returns early and cannot close a reused descriptor
  // number.
  sink.fd = -1;
  if (::close(fd) != 0 && errno != EINTR) failWrite(sink, errno);
}
