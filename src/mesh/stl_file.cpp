// Binary STL. It holds no vertex normals, and no shared vertices: each
// triangle gives its corners, the same float32 bits wherever two meet.
#include "mesh/stl_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace arcweave {

namespace {

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kTriangleSize = 50;

void putTriangle(char* p, Float3 normal, Float3 a, Float3 b, Float3 c) {
  p = putFloat3(putFloat3(putFloat3(putFloat3(p, normal), a), b), c);
  putUint16(p, 0);
}

}  // namespace

void StlFile::beginWalk(int, const MeshCounts& counts) {
  // A header that begins with "solid" would pass for a text STL.
  char header[kHeaderSize + 4] = {};
  const std::string title = "ARCWEAVE tube mesh " + patchName_;
  std::memcpy(header, title.data(), std::min(title.size(), kHeaderSize));
  putUint32(header + kHeaderSize, static_cast<std::uint32_t>(counts.triangles()));
  writeText(out_, std::string_view(header, sizeof header));
}

const std::vector<Float3>& StlFile::corners(std::uint64_t ring) const {
  if (ring == 0) return first_;
  return ring + 1 == rings_ ? current_ : previous_;
}

void StlFile::ring(const RingFrame& ring) {
  std::swap(previous_, current_);
  current_.resize(table_.sides);
  for (std::uint32_t k = 0; k < table_.sides; ++k)
    current_[k] = toFloat3(ringVertex(table_, ring, k));
  if (rings_ == 0) first_ = current_;
  ++rings_;
}

void StlFile::band(const Band& band) {
  const Float3* from = corners(band.from).data();
  const Float3* to = corners(band.to).data();
  const QuadFrame frame = quadFrame(band);
  // The whole band's bytes go to the file at once: written and copied
  // triangle by triangle, the copy would wait on the stores just made. What
  // the loop reads is held in locals, which its byte stores cannot change.
  const std::uint32_t sides = table_.sides;
  const long double* midCosines = table_.midCosines.data();
  const long double* midSines = table_.midSines.data();
  bytes_.resize(2 * kTriangleSize * sides);
  char* p = bytes_.data();
  for (std::uint32_t k = 0; k < sides; ++k) {
    const Float3 normal =
        toFloat3(add(scale(frame.first, midCosines[k]), scale(frame.second, midSines[k])));
    const std::uint32_t next = k + 1 == sides ? 0 : k + 1;
    if (!band.reversed && band.turnedForwards) {
      // quadTriangles' corners, written out for the band of nearly every tube.
      putTriangle(p, normal, from[k], from[next], to[k]);
      putTriangle(p + kTriangleSize, normal, from[next], to[next], to[k]);
    } else {
      const QuadTriangles quad = quadTriangles(band, k, sides);
      for (int t = 0; t < 2; ++t) {
        const QuadCorner* c = quad.corners[t];
        const Float3* ring[2] = {from, to};
        putTriangle(p + t * kTriangleSize, normal, ring[c[0].ring][c[0].vertex],
                    ring[c[1].ring][c[1].vertex], ring[c[2].ring][c[2].vertex]);
      }
    }
    p += 2 * kTriangleSize;
  }
  writeText(out_, std::string_view(bytes_.data(), bytes_.size()));
  flushIfFull(out_);
}

void StlFile::cap(const Cap& cap) {
  const std::vector<Float3>& rim = corners(cap.ring);
  const Float3 centre = toFloat3(cap.centre);
  const Float3 normal = toFloat3(cap.normal);
  char bytes[kTriangleSize];
  for (std::uint32_t k = 0; k < table_.sides; ++k) {
    const std::uint32_t next = k + 1 == table_.sides ? 0 : k + 1;
    // Counter-clockwise seen along the normal, from outside.
    if (cap.atStart)
      putTriangle(bytes, normal, centre, rim[next], rim[k]);
    else
      putTriangle(bytes, normal, centre, rim[k], rim[next]);
    writeText(out_, std::string_view(bytes, sizeof bytes));
  }
}

void StlFile::endWalk() {}

}  // namespace arcweave
