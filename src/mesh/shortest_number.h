// A real as the shortest decimal text that reads back as the same double:
// the OBJ file's numbers, and the places that messages name.
#pragma once

#include <charconv>
#include <cstddef>

namespace arcweave {

// Writes at most 32 characters at `text`; returns the end.
inline char* putShortest(char* text, long double value) {
  return std::to_chars(text, text + 32, static_cast<double>(value)).ptr;
}

}  // namespace arcweave
