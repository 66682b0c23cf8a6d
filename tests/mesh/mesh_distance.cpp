// The distance from a mesh, and the sweep and climb that find the true
// surface's farthest point from it.
#include "mesh/mesh_distance.h"

#include <algorithm>
#include <cmath>

#include "pi.h"

namespace arcweave::test {

namespace {

long double length(Vector v) { return std::sqrt(dot(v, v)); }

Vector closestOnTriangle(Vector p, Vector a, Vector b, Vector c) {
  // Ericson, Real-Time Collision Detection, 5.1.5: by the Voronoi regions.
  const Vector ab = subtract(b, a), ac = subtract(c, a), ap = subtract(p, a);
  const long double d1 = dot(ab, ap), d2 = dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vector bp = subtract(p, b);
  const long double d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const long double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return add(a, scale(ab, d1 / (d1 - d3)));
  const Vector cp = subtract(p, c);
  const long double d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const long double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return add(a, scale(ac, d2 / (d2 - d6)));
  const long double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0)
    return add(b, scale(subtract(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
  const long double denominator = 1 / (va + vb + vc);
  return add(a, add(scale(ab, vb * denominator), scale(ac, vc * denominator)));
}

// A place on a piece's side and its distance from the mesh.
struct Place {
  long double t = 0, angle = 0, gap = 0;
  long double rank = 0;  // how high its bump is thought to reach
};

// How far the parabola through three evenly spaced values rises above the
// middle one, the highest.
long double rise(long double before, long double middle, long double after) {
  const long double bend = 2 * middle - before - after;
  return bend > 0 ? (after - before) * (after - before) / (8 * bend) : 0;
}

// Between two rings, and between a ring's two vertices, the distance from
// the mesh is one smooth bump; the sweep's steps are fine enough to land on
// its slopes. Along an arc a step is a quarter of the longest segment whose
// outer side's sagitta, (R + r)(1 - cos(a / 2)) = 2 (R + r) sin^2(a / 4),
// keeps within the deviation; along a straight piece the bump is as long as
// the piece unless a closed tube's spread turns it, which it does by at most
// a quarter of a side a segment.
long double sweepStep(const TruePiece& p, long double r, long double deviation) {
  if (!p.arc) return r;
  const long double quarter =
      std::asin(std::min(1.0L, std::sqrt(deviation / (2 * (p.radius + r)))));
  return std::min(r, p.radius * quarter);
}

// Up the bump from `at`: to the highest of the four places a step away,
// the steps halving where none is higher.
Place climb(const TruePiece& p, long double r, const MeshDistance& toMesh, Place at,
            long double along, long double around) {
  const long double least = around * 1e-7L;
  for (int i = 0; i < 2000 && around > least; ++i) {
    bool moved = false;
    const Place near[] = {{at.t + along, at.angle},
                          {at.t - along, at.angle},
                          {at.t, at.angle + around},
                          {at.t, at.angle - around}};
    for (Place n : near) {
      n.t = std::clamp(n.t, 0.0L, p.length);
      n.gap = toMesh(sidePoint(p, r, n.t, n.angle));
      if (n.gap > at.gap) {
        at = n;
        moved = true;
      }
    }
    if (!moved) {
      along /= 2;
      around /= 2;
    }
  }
  return at;
}

// How many of each piece's highest tops of the sweep are climbed.
constexpr std::size_t kClimbs = 16;

}  // namespace

MeshDistance::MeshDistance(const std::vector<Vector>& vertices,
                           const std::vector<std::array<std::uint64_t, 3>>& triangles,
                           long double reach)
    : vertices_(vertices), triangles_(triangles) {
  // Cells the size of a typical triangle's longest edge.
  std::vector<long double> longest;
  for (const auto& t : triangles) {
    long double edge = 0;
    for (int i = 0; i < 3; ++i)
      edge = std::max(edge, length(subtract(vertices[t[i]], vertices[t[(i + 1) % 3]])));
    longest.push_back(edge);
    const Vector centre = scale(add(add(vertices[t[0]], vertices[t[1]]), vertices[t[2]]), 1.0L / 3);
    long double radius = 0;
    for (int i = 0; i < 3; ++i) radius = std::max(radius, length(subtract(vertices[t[i]], centre)));
    centres_.push_back(centre);
    radii_.push_back(radius);
  }
  std::nth_element(longest.begin(), longest.begin() + longest.size() / 2, longest.end());
  cell_ = longest.empty() || !(longest[longest.size() / 2] > 0) ? 1 : longest[longest.size() / 2];
  const auto index = [this](long double v) { return std::llround(std::floor(v / cell_)); };
  for (std::uint32_t n = 0; n < triangles.size(); ++n) {
    Vector low = vertices[triangles[n][0]], high = low;
    for (int i = 1; i < 3; ++i) {
      const Vector p = vertices[triangles[n][i]];
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    low = addScalar(low, -reach);
    high = addScalar(high, reach);
    for (auto i = index(low.x); i <= index(high.x); ++i)
      for (auto j = index(low.y); j <= index(high.y); ++j)
        for (auto k = index(low.z); k <= index(high.z); ++k) cells_[key(i, j, k)].push_back(n);
  }
}

std::int64_t MeshDistance::key(std::int64_t i, std::int64_t j, std::int64_t k) const {
  return (i * 73856093) ^ (j * 19349663) ^ (k * 83492791);
}

long double MeshDistance::operator()(Vector x) const {
  const auto index = [this](long double v) { return std::llround(std::floor(v / cell_)); };
  const auto found = cells_.find(key(index(x.x), index(x.y), index(x.z)));
  long double best = INFINITY;
  if (found == cells_.end()) return best;
  for (const std::uint32_t n : found->second) {
    // No point of a triangle lies nearer than its sphere.
    const Vector off = subtract(x, centres_[n]);
    const long double near = best + radii_[n];
    if (best < INFINITY && dot(off, off) > near * near) continue;
    const auto& t = triangles_[n];
    const Vector q = closestOnTriangle(x, vertices_[t[0]], vertices_[t[1]], vertices_[t[2]]);
    best = std::min(best, length(subtract(x, q)));
  }
  return best;
}

FarthestPoint farthestSidePoint(const TrueTube& tube, const MeshDistance& toMesh,
                                std::uint32_t sides, long double deviation) {
  const int around = 2 * static_cast<int>(sides);
  const long double angleStep = 2 * kPi / around;
  const long double r = tube.radius;
  FarthestPoint farthest;
  std::vector<Place> places;
  for (const TruePiece& p : tube.pieces) {
    const int steps =
        std::max(1, static_cast<int>(std::ceil(p.length / sweepStep(p, r, deviation))));
    places.assign(static_cast<std::size_t>((steps + 1) * around), Place{});
    const auto at = [&](int i, int k) -> Place& {
      return places[static_cast<std::size_t>(i * around + (k + around) % around)];
    };
    for (int i = 0; i <= steps; ++i)
      for (int k = 0; k < around; ++k) {
        Place& place = at(i, k);
        place = {p.length * i / steps, angleStep * k};
        place.gap = toMesh(sidePoint(p, r, place.t, place.angle));
      }
    // The tops of the sweep: no higher neighbour along or around.
    std::vector<Place> tops;
    for (int i = 0; i <= steps; ++i)
      for (int k = 0; k < around; ++k) {
        const long double gap = at(i, k).gap;
        if ((i > 0 && at(i - 1, k).gap > gap) || (i < steps && at(i + 1, k).gap > gap) ||
            at(i, k - 1).gap > gap || at(i, k + 1).gap > gap)
          continue;
        // Ranked by the top of the parabola through it and its neighbours.
        Place top = at(i, k);
        top.rank = gap + rise(at(i, k - 1).gap, gap, at(i, k + 1).gap);
        if (i > 0 && i < steps) top.rank += rise(at(i - 1, k).gap, gap, at(i + 1, k).gap);
        tops.push_back(top);
      }
    const std::size_t climbs = std::min(kClimbs, tops.size());
    std::partial_sort(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(climbs), tops.end(),
                      [](const Place& a, const Place& b) { return a.rank > b.rank; });
    for (std::size_t i = 0; i < climbs; ++i) {
      const Place top = climb(p, r, toMesh, tops[i], p.length / steps, angleStep);
      if (!(top.gap <= farthest.distance)) farthest = {sidePoint(p, r, top.t, top.angle), top.gap};
    }
  }
  return farthest;
}

}  // namespace arcweave::test
