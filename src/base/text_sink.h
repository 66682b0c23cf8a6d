// TextSink: buffered text output, either to an open file descriptor (the
// console, the scene file) or, for tests, kept whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace arcweave {

// Bytes written but not yet handed to the system. The scene writers make
// many small appends of known length; kept inline, they cost a few moves each.
struct TextBuffer {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::size_t capacity = 0;
};

class TextSink {
 public:
  std::string name;  // how a failure report names it
  int fd = -1;       // -1: nothing is written out; the buffer keeps it all
  // A console on a terminal: its lines go out as they come.
  bool flushEachLine = false;
  // Where nothing the run waits for can hold a line back (the points come
  // from a file), a terminal's lines may wait this long for the next flush,
  // as each flush of the console hands the scene bytes made before it to the
  // system too; 0 flushes every line.
  std::int64_t lineDelayNanoseconds = 0;
  // The console is ordered after the scene file: its bytes reach the system
  // only after every scene byte produced before them, and once the scene file
  // has failed, only its lines that came before the failed scene byte go out.
  TextSink* orderedAfter = nullptr;

 private:
  // The buffer and what has gone out are the operations' own, below and in
  // text_sink.cpp: nothing else may take bytes back or move them.
  TextBuffer pending;
  std::uint64_t accepted = 0;  // bytes the system has taken so far
  bool failed = false;         // after a failed write nothing more goes out
  std::int64_t lastFlushNanoseconds = 0;
  // For an ordered sink: (end of a line in `pending`, bytes the other sink had produced then).
  std::vector<std::pair<std::size_t, std::uint64_t>> lineMarks;

  friend std::string_view sinkText(const TextSink& sink);
  friend std::size_t textMark(const TextSink& sink);
  friend std::string_view textSince(const TextSink& sink, std::size_t mark);
  friend void discardText(TextSink& sink);
  friend bool hasFailed(const TextSink& sink);
  friend void writeText(TextSink& sink, std::string_view text);
  friend struct TextSinkWork;  // the out-of-line operations, in text_sink.cpp
};

TextSink memorySink(std::string name);
TextSink fileSink(std::string name, int fd);

// What has been written and not yet flushed: for a memory sink, everything.
inline std::string_view sinkText(const TextSink& sink) {
  return {sink.pending.bytes.get(), sink.pending.size};
}

// A place in the text written so far, and the text written since it. A mark
// holds only until the next flush, which hands the buffer to the system: take
// the text since a mark before anything can flush (a line end on a terminal,
// flushIfFull, flushText).
inline std::size_t textMark(const TextSink& sink) { return sink.pending.size; }
inline std::string_view textSince(const TextSink& sink, std::size_t mark) {
  return {sink.pending.bytes.get() + mark, sink.pending.size - mark};
}

// Drops everything written and not yet flushed (for memory sinks between
// batches of work).
inline void discardText(TextSink& sink) {
  sink.pending.size = 0;
  sink.lineMarks.clear();
}

// True once a write to the sink has failed: nothing more goes out.
inline bool hasFailed(const TextSink& sink) { return sink.failed; }

// Makes room for `more` bytes.
void growText(TextSink& sink, std::size_t more);
// The rest of a line end: its mark for an ordered sink, its flush on a terminal.
void finishLine(TextSink& sink);

inline void writeText(TextSink& sink, std::string_view text) {
  if (text.empty()) return;
  TextBuffer& buffer = sink.pending;
  if (buffer.capacity - buffer.size < text.size()) growText(sink, text.size());
  std::memcpy(buffer.bytes.get() + buffer.size, text.data(), text.size());
  buffer.size += text.size();
}

inline void writeChar(TextSink& sink, char c) { writeText(sink, std::string_view(&c, 1)); }

// Ends a line with carriage return and line feed.
inline void endLine(TextSink& sink) {
  writeText(sink, "\r\n");
  if (sink.orderedAfter || sink.flushEachLine) finishLine(sink);
}

// A whole line: the text, then the line end.
inline void writeLine(TextSink& sink, std::string_view text) {
  writeText(sink, text);
  endLine(sink);
}

// Hands the buffer to the system. A failure marks the sink failed and throws
// RunStop with status 1 and a report naming the sink and the system's reason.
void flushText(TextSink& sink);
// Flushes only once the buffer has grown past its working size.
void flushIfFull(TextSink& sink);
// Flushes and closes the descriptor, reporting a failed close like a failed write.
void closeText(TextSink& sink);

}  // namespace arcweave
