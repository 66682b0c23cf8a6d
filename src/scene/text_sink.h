// TextSink: buffered text output, either to an open file descriptor (the
// console, the scene file) or, for tests, kept whole in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TextSink {
  std::string name;            // how a failure report names it
  int fd = -1;                 // -1: nothing is written out; `buffer` keeps it all
  bool flushEachLine = false;  // a console on a terminal shows every line at once
  bool failed = false;         // after a failed write nothing more goes out
  std::string buffer;
  std::uint64_t accepted = 0;  // bytes the system has taken so far
  // The console is ordered after the scene file: its bytes reach the system
  // only after every scene byte produced before them, and once the scene file
  // has failed, only its lines that came before the failed scene byte go out.
  TextSink* orderedAfter = nullptr;
  // For an ordered sink: (end of a line in `buffer`, bytes the other sink had produced then).
  std::vector<std::pair<std::size_t, std::uint64_t>> lineMarks;
};

TextSink memorySink(std::string name);
TextSink fileSink(std::string name, int fd);

void writeText(TextSink& sink, std::string_view text);
void writeChar(TextSink& sink, char c);
// Ends a line with carriage return and line feed.
void endLine(TextSink& sink);
// A whole line: the text, then the line end.
void writeLine(TextSink& sink, std::string_view text);

// Hands the buffer to the system. A failure marks the sink failed and throws
// RunStop with status 1 and a report naming the sink and the system's reason.
void flushText(TextSink& sink);
// Flushes only once the buffer has grown past its working size.
void flushIfFull(TextSink& sink);
// Flushes and closes the descriptor, reporting a failed close like a failed write.
void closeText(TextSink& sink);
