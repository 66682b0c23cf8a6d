// Quoted text made harmless for a terminal: what is not plain printable
// UTF-8 is shown by its byte values.
#include "base/shown_text.h"

#include <cstddef>

namespace arcweave {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at`, 0 when there is none. The
// second byte's range rules out overlong forms, surrogates and code points
// beyond U+10FFFF.
std::size_t sequenceLength(std::string_view bytes, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(byte(i))) return 0;
  return length;
}

void appendEscaped(std::string& out, unsigned char byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace

std::string shownText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
        appendEscaped(out, byte);
      else
        out += static_cast<char>(byte);
      ++at;
      continue;
    }
    const std::size_t length = sequenceLength(bytes, at);
    // A C1 control, encoded as C2 80 to C2 9F, steers a terminal as ESC does.
    const bool control =
        length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[at + 1]) < 0xA0;
    if (length == 0 || control) {
      const std::size_t escaped = control ? 2 : 1;
      for (std::size_t i = 0; i < escaped; ++i)
        appendEscaped(out, static_cast<unsigned char>(bytes[at + i]));
      at += escaped;
      continue;
    }
    out.append(bytes.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace arcweave
