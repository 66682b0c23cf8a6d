// MeshSink: what takes the tube's mesh as the walk along it makes it, ring by
// ring and band by band; each file format is one. A sink may ask for the walk
// more than once, for formats that hold all vertices before all triangles.
#pragma once

#include <cstdint>

#include "geometry/vector.h"

namespace arcweave {

// One ring of the mesh: vertex k lies at centre + radius (cos a first +
// sin a second), a = 2 pi k / sides, and its normal is (cos a first + sin a
// second). `second` is the ring's tangent cross `first`, so the vertices run
// counter-clockwise about the way the tube goes.
struct RingFrame {
  Vector centre;
  Vector first;
  Vector second;
};

// The triangles between two rings, `from` before `to` along the tube. `from`
// is the ring's frame as this band numbers it: where the tube turns straight
// back at the ring, the band that leaves it numbers its vertices backwards
// (`reversed`: its vertex k is the ring's vertex (sides - k) % sides).
struct Band {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  RingFrame fromFrame;
  RingFrame toFrame;
  bool reversed = false;
  // Which diagonal splits each quad: the one from the from-ring's vertex k+1
  // to the to-ring's vertex k where the to-ring is turned forwards about the
  // tube (or not at all), the other one where it is turned backwards, so
  // that each triangle spans one side of a ring.
  bool turnedForwards = true;
};

// A flat cap closing an open end: a fan from its centre to the ring's vertices.
struct Cap {
  std::uint64_t ring = 0;
  Vector centre;
  Vector normal;  // unit, out of the tube
  bool atStart = false;
  RingFrame rim;  // the ring's frame
};

// The mesh's counts, known before the first ring.
struct MeshCounts {
  std::uint32_t sides = 0;
  std::uint64_t rings = 0;
  std::uint64_t bands = 0;
  bool closed = false;  // no caps: the last band ends on ring 0
  std::uint64_t ringVertices() const { return rings * sides; }
  std::uint64_t caps() const { return closed || rings == 0 ? 0 : 2; }
  std::uint64_t triangles() const { return (2 * bands + caps()) * sides; }
};

struct MeshSink {
  // How many walks the sink needs; each starts with beginWalk.
  virtual int walks() const { return 1; }
  // May throw RunStop (a failed write).
  virtual void beginWalk(int walk, const MeshCounts& counts) = 0;
  // Ring 0 first, then each band right after its to-ring (the closing band
  // of a closed tube after the last ring); the start cap right after ring 0,
  // the end cap last. May throw RunStop.
  virtual void ring(const RingFrame& ring) = 0;
  virtual void band(const Band& band) = 0;
  virtual void cap(const Cap& cap) = 0;
  virtual void endWalk() = 0;

 protected:
  ~MeshSink() = default;
};

}  // namespace arcweave
