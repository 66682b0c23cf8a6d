// OBJ text. Vertices and normals are written in step, so a vertex and its
// normal have the same number; a cap's centre carries the cap's normal,
// which its rim shares.
#include "mesh/obj_file.h"

#include <charconv>

#include "mesh/shortest_number.h"

namespace arcweave {

namespace {

// "v x y z\nvn x y z\n"
void writeVertex(TextSink& out, Vector position, Vector normal) {
  // Six numbers of at most 32 characters, tags of 2 and 3, and six separators make 203.
  char line[240];
  char* p = line;
  const auto three = [&p](const char* tag, std::size_t size, Vector v) {
    for (std::size_t i = 0; i < size; ++i) *p++ = tag[i];
    p = putShortest(p, v.x);
    *p++ = ' ';
    p = putShortest(p, v.y);
    *p++ = ' ';
    p = putShortest(p, v.z);
    *p++ = '\n';
  };
  three("v ", 2, position);
  three("vn ", 3, normal);
  writeText(out, std::string_view(line, static_cast<std::size_t>(p - line)));
}

// A 64-bit index has at most 20 digits, so 24 characters suffice and the conversion's error code
// can go unread.
char* putIndex(char* p, std::uint64_t index) { return std::to_chars(p, p + 24, index).ptr; }

// "f a//na b//nb c//nc\n"
void writeFace(TextSink& out, const std::uint64_t (&corner)[3], const std::uint64_t (&normal)[3]) {
  char line[160];
  char* p = line;
  *p++ = 'f';
  for (int i = 0; i < 3; ++i) {
    *p++ = ' ';
    p = putIndex(p, corner[i]);
    *p++ = '/';
    *p++ = '/';
    p = putIndex(p, normal[i]);
  }
  *p++ = '\n';
  writeText(out, std::string_view(line, static_cast<std::size_t>(p - line)));
}

}  // namespace

void ObjFile::beginWalk(int, const MeshCounts&) {
  writeText(out_, "# ARCWEAVE tube mesh\no ");
  writeText(out_, patchName_);
  writeText(out_, "\n");
}

std::uint64_t ObjFile::base(std::uint64_t ring) const {
  // Ring 0 is tested first because a closed tube's last band returns to it after the other bases
  // have moved on. Beyond that only the latest two rings can be found; an older number would get
  // the previous ring's base.
  if (ring == 0) return firstBase_;
  return ring + 1 == rings_ ? currentBase_ : previousBase_;
}

void ObjFile::ring(const RingFrame& ring) {
  previousBase_ = currentBase_;
  // With 8 sides on an open tube, ring 0 starts at 1, the start cap's centre is 9 and ring 1
  // starts at 10.
  currentBase_ = vertices_ + 1;
  if (rings_ == 0) firstBase_ = currentBase_;
  for (std::uint32_t k = 0; k < table_.sides; ++k)
    writeVertex(out_, ringVertex(table_, ring, k), ringNormal(table_, ring, k));
  vertices_ += table_.sides;
  ++rings_;
  flushIfFull(out_);
}

void ObjFile::band(const Band& band) {
  // The local array hides the member function of the same name, hence `this->`.
  const std::uint64_t base[2] = {this->base(band.from), this->base(band.to)};
  for (std::uint32_t k = 0; k < table_.sides; ++k) {
    const QuadTriangles quad = quadTriangles(band, k, table_.sides);
    for (const auto& t : quad.corners) {
      const std::uint64_t v[3] = {base[t[0].ring] + t[0].vertex, base[t[1].ring] + t[1].vertex,
                                  base[t[2].ring] + t[2].vertex};
      writeFace(out_, v, v);
    }
  }
  flushIfFull(out_);
}

void ObjFile::cap(const Cap& cap) {
  writeVertex(out_, cap.centre, cap.normal);
  // Counting the centre keeps the numbers right for the rings that follow.
  const std::uint64_t centre = ++vertices_;
  const std::uint64_t rim = base(cap.ring);
  const std::uint64_t normals[3] = {centre, centre, centre};
  for (std::uint32_t k = 0; k < table_.sides; ++k) {
    // The last side wraps to the rim's first vertex: with 8 sides and `rim` 1, k = 7 joins 8 to 1.
    const std::uint64_t next = rim + (k + 1 == table_.sides ? 0 : k + 1);
    const std::uint64_t here = rim + k;
    if (cap.atStart)
      writeFace(out_, {centre, next, here}, normals);
    else
      writeFace(out_, {centre, here, next}, normals);
  }
}

}  // namespace arcweave
