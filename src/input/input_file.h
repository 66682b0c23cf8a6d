// InputFile: the control-point file, read as bytes through a buffer, with the
// text conventions every reader of it shares: where a line ends and where
// the data ends.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace arcweave {

struct InputFile {
  std::string name;    // how a read-failure report names it
  int fd = -1;         // -1: all of the text is already in `buffer`
  std::string buffer;  // bytes read but not yet consumed start at `pos`
  std::size_t pos = 0;
  bool exhausted = false;  // the descriptor has nothing more to give
  bool started = false;    // a byte-order mark at the start has been looked for
  // A regular file's size when it was opened, less the offset it was read
  // from; -1 where the size says nothing (a pipe, a terminal).
  std::int64_t sizeAtOpen = -1;
  std::uint64_t bytesRead = 0;       // from the descriptor so far
  std::uint64_t lineNumber = 1;      // the line of the next byte, counted from 1
  bool afterCarriageReturn = false;  // the last byte consumed was a CR
  // The line readLine read last, for reports about it: its number, and
  // whether it held more than was kept of it.
  std::uint64_t lastLineNumber = 0;
  bool lastLineCut = false;
};

InputFile inputFromText(std::string name, std::string text);
// A regular file must give as many bytes as it held when it was opened: the
// first form takes its size now, the second from the status taken at the
// open, so that a file that shrinks before the first read counts too.
InputFile inputFromDescriptor(std::string name, int fd);
InputFile inputFromDescriptor(std::string name, int fd, const struct stat& openedAs);
void closeInput(InputFile& input);

// Every operation below that may need more bytes reads them from the file,
// and a read the system refuses throws a RunStop (exit status 1, a report
// naming the file, shown safely, and the reason), as does the end of a
// regular file reached before as many bytes as it held when it was opened.
// The bytes EF BB BF (a UTF-8 byte-order mark) at the very start are passed over.

// The next byte, or -1 at the end of the data (a Ctrl-Z or the end of the file).
int peekByte(InputFile& input);
// Consumes the byte peekByte returned; does nothing at the end of the data.
void advanceByte(InputFile& input);

bool atEndOfData(InputFile& input);
bool atLineEnd(InputFile& input);
void skipLine(InputFile& input);
// Reads the rest of the current line into `text`, keeping at most `limit`
// bytes of it, then skips the line end. A Ctrl-Z stops it and stays unread.
// Returns the line's first byte that was not kept, or -1 if all of it was;
// lastLineNumber and lastLineCut then describe the line.
int readLine(InputFile& input, std::string& text, std::size_t limit);

}  // namespace arcweave
