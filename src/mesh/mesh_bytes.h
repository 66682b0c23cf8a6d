// The binary formats' numbers: float32 and unsigned integers, little-endian
// whatever the machine, put into a byte buffer.
#pragma once

#include <bit>
#include <cstdint>

#include "geometry/vector.h"

namespace arcweave {

inline char* putUint32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return p + 4;
}

inline char* putUint16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xff);
  p[1] = static_cast<char>(v >> 8);
  return p + 2;
}

inline char* putFloat(char* p, float v) { return putUint32(p, std::bit_cast<std::uint32_t>(v)); }

// A point or direction as the float32 formats hold it, each coordinate
// rounded to the nearest float.
struct Float3 {
  float x = 0, y = 0, z = 0;
};

inline Float3 toFloat3(Vector v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}

inline char* putFloat3(char* p, Float3 v) { return putFloat(putFloat(putFloat(p, v.x), v.y), v.z); }

}  // namespace arcweave
