// Binary glTF: the 12-byte header, the JSON chunk (padded with spaces), the
// binary chunk (vertices, then indices). The JSON needs the positions' exact
// float32 bounds, so a first walk finds them.
#include "mesh/glb_file.h"

#include <charconv>
#include <string_view>

#include "mesh/mesh_vertices.h"

namespace arcweave {

namespace {

// Writes the mesh in three walks, each opened by beginWalk, which sets the walk number and the
// vertex numbering the other calls act on. Walk 0 writes nothing and only gathers bounds through
// include; walk 1 begins with the headers and JSON, then sends the vertices; walk 2 sends the
// indices. Bytes go to out_ in the order of the calls, and the sizes are announced from the counts
// before the first vertex, so the walks must run in order and deliver what the counts say.
constexpr std::uint64_t kVertexBytes = 24;
constexpr std::uint64_t kTriangleBytes = 12;
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kBinChunk = 0x004E4942;   // "BIN\0"

std::string number(float v) {
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float,
  // whatever the locale.
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

std::string vec3(Float3 v) {
  std::string text = "[";
  text.append(number(v.x)).append(",").append(number(v.y)).append(",").append(number(v.z));
  return text.append("]");
}

// The JSON document for these counts, names and bounds.
std::string json(std::uint64_t vertices, std::uint64_t triangles, const std::string& name,
                 Float3 low, Float3 high) {
  const std::string n = std::to_string(vertices);
  const std::string vertexBytes = std::to_string(vertices * kVertexBytes);
  const std::string indexBytes = std::to_string(triangles * kTriangleBytes);
  const std::string all = std::to_string(vertices * kVertexBytes + triangles * kTriangleBytes);
  const std::string lowText = vec3(low), highText = vec3(high);
  const std::string indices = std::to_string(3 * triangles);
  // These views borrow the strings named above, so each number's text needs a variable that lives
  // until the loop has joined them.
  const std::string_view parts[] = {
      R"({"asset":{"version":"2.0","generator":"ARCWEAVE"},"scene":0,"scenes":[{"nodes":[0]}],)"
      R"("nodes":[{"mesh":0,"name":")",
      name,
      R"("}],"meshes":[{"name":")",
      name,
      R"(","primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2,"material":0,)"
      R"("mode":4}]}],"materials":[{"name":")",
      name,
      R"(_Texture","pbrMetallicRoughness":{"baseColorFactor":[0,1,0,1],"metallicFactor":0}}],)"
      R"("buffers":[{"byteLength":)",
      all,
      R"(}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)",
      vertexBytes,
      R"(,"byteStride":24,"target":34962},{"buffer":0,"byteOffset":)",
      vertexBytes,
      R"(,"byteLength":)",
      indexBytes,
      R"(,"target":34963}],"accessors":[{"bufferView":0,"byteOffset":0,"componentType":5126,)"
      R"("count":)",
      n,
      R"(,"type":"VEC3","min":)",
      lowText,
      R"(,"max":)",
      highText,
      R"(},{"bufferView":0,"byteOffset":12,"componentType":5126,"count":)",
      n,
      R"(,"type":"VEC3"},{"bufferView":1,"byteOffset":0,"componentType":5125,"count":)",
      indices,
      R"(,"type":"SCALAR"}]})",
  };
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  return text;
}

// An empty tube has no mesh: a glTF asset with nothing in it.
constexpr std::string_view kEmptyJson = R"({"asset":{"version":"2.0","generator":"ARCWEAVE"}})";

// Rounds up to a multiple of 4, as glb chunks need: 50 becomes 52, and 52 stays.
std::uint64_t padded(std::uint64_t size) { return (size + 3) / 4 * 4; }

}  // namespace

std::uint64_t GlbFile::fileSize(const MeshCounts& counts, const std::string& patchName) {
  const std::uint64_t vertices = vertexNumbering(counts).count();
  const std::uint64_t triangles = counts.triangles();
  // The bounds are not known yet, so the text is measured with zeros and 16 more characters are
  // allowed for each of the six numbers; the result can exceed the size written.
  const std::uint64_t text = json(vertices, triangles, patchName, {}, {}).size() + 6 * 16;
  return 12 + 8 + padded(text) + 8 + vertices * kVertexBytes + triangles * kTriangleBytes;
}

void GlbFile::include(Vector position) {
  const Float3 p = toFloat3(position);
  // Starting from the zeros in low_ and high_ would pull the origin in: x from 5 to 9 would get a
  // low of 0. Nothing clears bounded_, so one object serves one mesh.
  if (!bounded_) {
    low_ = high_ = p;
    bounded_ = true;
    return;
  }
  low_ = {std::min(low_.x, p.x), std::min(low_.y, p.y), std::min(low_.z, p.z)};
  high_ = {std::max(high_.x, p.x), std::max(high_.y, p.y), std::max(high_.z, p.z)};
}

void GlbFile::beginWalk(int walk, const MeshCounts& counts) {
  walk_ = walk;
  numbering_ = vertexNumbering(counts);
  if (walk != 1) return;
  const std::uint64_t vertices = numbering_.count();
  const std::uint64_t triangles = counts.triangles();
  std::string text =
      triangles == 0 ? std::string(kEmptyJson) : json(vertices, triangles, patchName_, low_, high_);
  text.resize(padded(text.size()), ' ');
  const std::uint64_t binary =
      triangles == 0 ? 0 : vertices * kVertexBytes + triangles * kTriangleBytes;
  // The header has 32 bits for this, so the counts must keep it below 2^32. Without triangles
  // there is no binary chunk: the 50 characters of kEmptyJson are padded to 52, and the total is
  // 12 + 8 + 52 = 72.
  const std::uint64_t total = 12 + 8 + text.size() + (binary == 0 ? 0 : 8 + binary);
  char header[20];
  char* p = putUint32(header, 0x46546C67);  // "glTF"
  p = putUint32(putUint32(p, 2), static_cast<std::uint32_t>(total));
  // The chunk's length counts the padding but not its own 8-byte head.
  putUint32(putUint32(p, static_cast<std::uint32_t>(text.size())), kJsonChunk);
  writeText(out_, std::string_view(header, sizeof header));
  writeText(out_, text);
  if (binary == 0) return;
  char chunk[8];
  putUint32(putUint32(chunk, static_cast<std::uint32_t>(binary)), kBinChunk);
  writeText(out_, std::string_view(chunk, sizeof chunk));
}

void GlbFile::ring(const RingFrame& ring) {
  if (walk_ == 0) {
    for (std::uint32_t k = 0; k < table_.sides; ++k) include(ringVertex(table_, ring, k));
  } else if (walk_ == 1) {
    writeRingVertices(out_, table_, ring);
  }
}

void GlbFile::band(const Band& band) {
  if (walk_ == 2) writeBandIndices(out_, numbering_, band, {});
}

void GlbFile::cap(const Cap& cap) {
  // The rim's vertices were already included by ring, so only the centre is new.
  if (walk_ == 0)
    include(cap.centre);
  else if (walk_ == 1)
    writeCapVertices(out_, table_, cap);
  else
    writeCapIndices(out_, numbering_, cap, {});
}

}  // namespace arcweave
