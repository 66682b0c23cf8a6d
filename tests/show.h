// How a test shows a failed case's inputs exactly: a long double as its
// hexfloat (with 21 digits beside it for a reader), a vector by its three
// components, a text with every byte that is not printable ASCII escaped.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "geometry/vector.h"

namespace arcweave::test {

inline std::string showReal(long double v) {
  char text[96];
  std::snprintf(text, sizeof text, "%La (%.21Lg)", v, v);
  return text;
}

inline std::string showVector(Vector v) {
  std::string out = "(";
  out.append(showReal(v.x)).append(", ").append(showReal(v.y)).append(", ");
  return out.append(showReal(v.z)).append(")");
}

inline std::string showText(std::string_view bytes) {
  std::string out = "\"";
  for (const char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    }
  }
  return out + "\"";
}

}  // namespace arcweave::test
