// Buffered output with failures reported once, as a RunStop.
#include "base/text_sink.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/run_stop.h"

namespace arcweave {

namespace {

// A threshold, not a limit: flushIfFull compares against it after the text is already in the
// buffer, so the buffer may run past it.
constexpr std::size_t kWorkingSize = 1 << 16;
constexpr std::size_t kFirstMemorySize = 1 << 10;

}  // namespace

// The operations that reach into a sink's buffer and its record of what has
// gone out.
struct TextSinkWork {
  // `capacity` must be at least the pending size, since all pending bytes are copied across. Views
  // from sinkText or textSince point into the old block and dangle afterwards.
  static void reserve(TextSink& sink, std::size_t capacity) {
    auto bytes = std::make_unique<char[]>(capacity);
    if (sink.pending.size > 0)
      std::memcpy(bytes.get(), sink.pending.bytes.get(), sink.pending.size);
    sink.pending.bytes = std::move(bytes);
    sink.pending.capacity = capacity;
  }

  [[noreturn]] static void failWrite(TextSink& sink, int error) {
    // The state is settled before the throw, so a later flush or close of this sink drops its text
    // instead of trying the write again. `accepted` keeps its value, because an ordered sink still
    // measures its lines against it.
    sink.failed = true;
    sink.pending.size = 0;
    sink.lineMarks.clear();
    throw RunStop{kExitFailure,
                  "arcweave: cannot write " + sink.name + ": " + std::strerror(error)};
  }

  static std::uint64_t produced(const TextSink& sink) { return sink.accepted + sink.pending.size; }

  static void markLine(TextSink& sink) {
    if (sink.orderedAfter && sink.fd >= 0)
      sink.lineMarks.emplace_back(sink.pending.size, produced(*sink.orderedAfter));
  }

  // How much of an ordered sink's buffer came before the other sink's failure.
  static std::size_t lengthBeforeFailure(const TextSink& sink) {
    std::size_t length = 0;
    for (const auto& [end, otherProduced] : sink.lineMarks) {
      // Marks are in order of writing, so the first one past `accepted` ends the search. With
      // marks (10, 100) and (25, 180) and 150 bytes accepted, the result is 10.
      if (otherProduced > sink.orderedAfter->accepted) break;
      length = end;
    }
    return length;
  }

  static void grow(TextSink& sink, std::size_t more) {
    // Doubling keeps repeated small appends cheap: 1000 bytes pending in 1024 with 100 more to
    // come gives 2048.
    std::size_t capacity = sink.pending.capacity > 0 ? sink.pending.capacity : kFirstMemorySize;
    while (capacity - sink.pending.size < more) capacity *= 2;
    reserve(sink, capacity);
  }

  static void finishLine(TextSink& sink) {
    markLine(sink);
    if (!sink.flushEachLine) return;
    if (sink.lineDelayNanoseconds > 0) {
      const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
      // A line held back here stays in the buffer until a later flush; no timer sends it.
      if (now - sink.lastFlushNanoseconds < sink.lineDelayNanoseconds) return;
      sink.lastFlushNanoseconds = now;
    }
    flush(sink);
  }

  static void flush(TextSink& sink) {
    if (sink.failed) {
      sink.pending.size = 0;
      return;
    }
    if (sink.fd < 0) return;
    std::size_t left = sink.pending.size;
    if (TextSink* first = sink.orderedAfter) {
      // Covers text after the last line end, such as an unfinished line, which has no mark yet.
      markLine(sink);
      // If this throws, this sink's buffer and marks are still whole, so its next flush can send
      // the part that came before the failure.
      if (!first->failed) flush(*first);
      if (first->failed) left = lengthBeforeFailure(sink);
    }
    const char* data = sink.pending.bytes.get();
    while (left > 0) {
      // The system may take fewer bytes than offered, so the loop goes on from where it stopped.
      const ssize_t written = ::write(sink.fd, data, left);
      if (written < 0) {
        if (errno == EINTR) continue;
        failWrite(sink, errno);
      }
      // Without this, a write that takes nothing would repeat forever.
      if (written == 0) failWrite(sink, EIO);
      data += written;
      left -= static_cast<std::size_t>(written);
      sink.accepted += static_cast<std::uint64_t>(written);
    }
    sink.pending.size = 0;
    // Marks are offsets into the buffer just emptied.
    sink.lineMarks.clear();
  }

  static void flushIfFull(TextSink& sink) {
    if (sink.pending.size >= kWorkingSize) flush(sink);
  }

  static void close(TextSink& sink) {
    flush(sink);
    if (sink.fd < 0) return;
    const int fd = sink.fd;
    // Cleared before closing, so that a repeated call cannot close a descriptor number since
    // reused elsewhere.
    sink.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) failWrite(sink, errno);
  }
};

TextSink memorySink(std::string name) {
  TextSink sink;
  sink.name = std::move(name);
  TextSinkWork::reserve(sink, kFirstMemorySize);
  return sink;
}

TextSink fileSink(std::string name, int fd) {
  TextSink sink;
  sink.name = std::move(name);
  sink.fd = fd;
  // Room for a full working size plus the piece that crosses it.
  TextSinkWork::reserve(sink, 2 * kWorkingSize);
  return sink;
}

void growText(TextSink& sink, std::size_t more) { TextSinkWork::grow(sink, more); }
void finishLine(TextSink& sink) { TextSinkWork::finishLine(sink); }
void flushText(TextSink& sink) { TextSinkWork::flush(sink); }
void flushIfFull(TextSink& sink) { TextSinkWork::flushIfFull(sink); }
void closeText(TextSink& sink) { TextSinkWork::close(sink); }

}  // namespace arcweave
