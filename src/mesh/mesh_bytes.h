// The binary formats' numbers: float32 and unsigned integers, little-endian
// whatever the machine, put into a byte buffer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "geometry/vector.h"

namespace arcweave {

// Copied whole where the machine is little-endian itself: stored byte by
// byte, the numbers cost the binary formats most of their time.
inline char* putUint32(char* p, std::uint32_t v) {
  if constexpr (std::endian::native != std::endian::little)
    v = (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
  std::memcpy(p, &v, sizeof v);
  return p + 4;
}

inline char* putUint16(char* p, std::uint16_t v) {
  if constexpr (std::endian::native != std::endian::little)
    v = static_cast<std::uint16_t>((v >> 8) | (v << 8));
  std::memcpy(p, &v, sizeof v);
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
