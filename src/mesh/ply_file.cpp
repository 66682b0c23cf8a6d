// Binary little-endian PLY, read by most mesh tools; the header names the
// patch in a comment.
#include "mesh/ply_file.h"

#include "mesh/mesh_vertices.h"

namespace arcweave {

namespace {

// Each face's list count, a uchar 3.
constexpr std::string_view kThreeCorners("\3", 1);

}  // namespace

void PlyFile::beginWalk(int walk, const MeshCounts& counts) {
  walk_ = walk;
  numbering_ = vertexNumbering(counts);
  if (walk != 0) return;
  writeText(out_, "ply\nformat binary_little_endian 1.0\ncomment ARCWEAVE tube mesh ");
  writeText(out_, patchName_);
  writeText(out_, "\nelement vertex ");
  writeText(out_, std::to_string(numbering_.count()));
  writeText(out_,
            "\nproperty float x\nproperty float y\nproperty float z\n"
            "property float nx\nproperty float ny\nproperty float nz\nelement face ");
  writeText(out_, std::to_string(counts.triangles()));
  writeText(out_, "\nproperty list uchar uint vertex_indices\nend_header\n");
}

void PlyFile::ring(const RingFrame& ring) {
  if (walk_ == 0) writeRingVertices(out_, table_, ring);
}

void PlyFile::band(const Band& band) {
  if (walk_ == 1) writeBandIndices(out_, numbering_, band, kThreeCorners);
}

void PlyFile::cap(const Cap& cap) {
  if (walk_ == 0)
    writeCapVertices(out_, table_, cap);
  else
    writeCapIndices(out_, numbering_, cap, kThreeCorners);
}

}  // namespace arcweave
