// InputFile: the control-point file, read as bytes through a buffer, with the
// text conventions every reader of it shares: where a line ends and where
// the data ends.
#pragma once

#include <cstddef>
#include <string>

struct InputFile {
  std::string name;     // how a read-failure report names it
  int fd = -1;          // -1: all of the text is already in `buffer`
  std::string buffer;   // bytes read but not yet consumed start at `pos`
  std::size_t pos = 0;
  bool exhausted = false;  // the descriptor has nothing more to give
};

InputFile inputFromText(std::string name, std::string text);
InputFile inputFromDescriptor(std::string name, int fd);
void closeInput(InputFile& input);

// Every operation below that may need more bytes reads them from the file,
// and a read the system refuses throws a RunStop (exit status 1, a report
// naming the file and the reason).

// The next byte, or -1 at the end of the data (a Ctrl-Z or the end of the file).
int peekByte(InputFile& input);
// Consumes the byte peekByte returned; does nothing at the end of the data.
void advanceByte(InputFile& input);

bool atEndOfData(InputFile& input);
bool atLineEnd(InputFile& input);
void skipLine(InputFile& input);
// Reads the rest of the current line into `text`, keeping at most `limit`
// bytes of it, then skips the line end. A Ctrl-Z stops it and stays unread.
void readLine(InputFile& input, std::string& text, std::size_t limit);
