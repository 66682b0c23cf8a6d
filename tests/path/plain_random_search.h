// The random-path search said as plainly as it can be, with its own copy of
// the generator: the same draws and the same tests one after the other,
// nothing clever. The tests and the benchmarks check the program's faster
// search against it; no other copy of these rules is kept.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/run_options.h"
#include "base/text_sink.h"
#include "base/write_number.h"
#include "geometry/arc_from_tangent.h"
#include "path/path_state.h"

namespace arcweave {

struct PlainSearch {
  std::uint32_t state = 0;

  // The generator: state * 134775813 + 1 mod 2^32, read as |signed| * 2^-31.
  long double unit() {
    state = state * 134775813u + 1u;
    const std::int64_t s = static_cast<std::int32_t>(state);
    return static_cast<long double>(s < 0 ? -s : s) * 0x1p-31L;
  }

  // A point between the corners: difference, times the draw, plus the first corner.
  Vector draw(const Vector& c1, const Vector& c2) {
    Vector p;
    p.x = unit() * (c2.x - c1.x) + c1.x;
    p.y = unit() * (c2.y - c1.y) + c1.y;
    p.z = unit() * (c2.z - c1.z) + c1.z;
    return p;
  }

  // One draw; if q lies strictly inside the box widened by the limit, up to
  // 10000 more until one lies within the limit of q, else one more untested.
  Vector near(const Vector& c1, const Vector& c2, const Vector& q, long double limit) {
    const Vector first = draw(c1, c2);
    if (!(q.x > c1.x - limit && q.y > c1.y - limit && q.z > c1.z - limit && q.x < c2.x + limit &&
          q.y < c2.y + limit && q.z < c2.z + limit))
      return first;
    for (int i = 0; i < 10000; ++i) {
      const Vector p = draw(c1, c2);
      const long double dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
      if (std::sqrt(dx * dx + dy * dy + dz * dz) <= limit) return p;
    }
    return draw(c1, c2);
  }
};

// The points of one directive, joined to the path as the program joins them:
// up to 501 tries each, a dot every tenth, the warning when the radius is
// never met.
inline void plainRandomPoints(PathState& path, const RunOptions& options, int pointCount,
                              std::uint32_t seed, long double maxRadius, Vector c1, Vector c2,
                              TextSink& console, PieceWriters writers) {
  PlainSearch search{seed};
  for (int point = 0; point < pointCount; ++point) {
    Vector candidate;
    ArcSegment arc;
    int tries = 0;
    do {
      ++tries;
      if (tries % 10 == 0) {
        writeChar(console, '.');
        flushText(console);
      }
      candidate = search.near(c1, c2, path.currentPoint, maxRadius * 2);
      arc = fitArcFromTangent(path.currentPoint, path.startTangent, candidate);
    } while (!(arc.majorRadius < maxRadius) && tries < 501);
    if (!(arc.majorRadius < maxRadius)) {
      endLine(console);
      writeLine(console, "WARNING: Unable to meet maximum radius specification.");
      writeText(console, "         Radius used: ");
      writeNumber(console, arc.majorRadius, 12, 6);
      endLine(console);
    }
    appendControlPoint(path, options, candidate);
    echoPoint(console, options, "Random control point: ", candidate);
    if (!emitArc(path, options, writers, arc, candidate)) return;
  }
}

}  // namespace arcweave
