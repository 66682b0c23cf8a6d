// The vertices of a ring and of a cap as the formats that tie a normal to
// each vertex write them: position and normal as float32, in the order of
// VertexNumbering, and the triangles of bands and caps in that numbering.
#pragma once

#include <cstdint>

#include "base/text_sink.h"
#include "mesh/mesh_sink.h"
#include "mesh/ring_table.h"

namespace arcweave {

// Each vertex as 24 bytes: x, y, z, then the normal's.
void writeRingVertices(TextSink& out, const RingTable& table, const RingFrame& ring);
// The cap's centre, then copies of its ring's vertices, all with its normal.
void writeCapVertices(TextSink& out, const RingTable& table, const Cap& cap);

// Each triangle as its three indices, after `prefix` bytes (the PLY list
// count, or none).
void writeBandIndices(TextSink& out, const VertexNumbering& numbering, const Band& band,
                      std::string_view prefix);
void writeCapIndices(TextSink& out, const VertexNumbering& numbering, const Cap& cap,
                     std::string_view prefix);

}  // namespace arcweave
