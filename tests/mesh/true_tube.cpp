// The true tube and the distances the mesh tests measure.
#include "mesh/true_tube.h"

#include <algorithm>
#include <cmath>

#include "geometry/plane_frame.h"

namespace arcweave::test {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

long double length(Vector v) { return std::sqrt(dot(v, v)); }

// The distance from a point to the piece's centre line, and whether its
// nearest point lies past the start (-1), past the end (+1) or on the piece.
struct Foot {
  long double distance = 0;
  int beyond = 0;
};

Foot footOn(const TruePiece& p, Vector x) {
  if (!p.arc) {
    const long double t = dot(subtract(x, p.start), p.direction);
    if (t < 0) return {length(subtract(x, p.start)), -1};
    if (t > p.length) return {length(subtract(x, p.end)), 1};
    return {length(subtract(subtract(x, p.start), scale(p.direction, t))), 0};
  }
  const Vector w = subtract(x, p.centre);
  const long double h = dot(w, p.axis);
  const Vector flat = subtract(w, scale(p.axis, h));
  long double phi = std::atan2(dot(flat, p.v), dot(flat, p.u));
  if (phi < 0) phi += 2 * kPi;
  if (phi <= p.angle) {
    const long double out = length(flat) - p.radius;
    return {std::sqrt(h * h + out * out), 0};
  }
  // Past the end, or before the start: whichever lies nearer round the circle.
  const bool nearerEnd = phi - p.angle < 2 * kPi - phi;
  return {length(subtract(x, nearerEnd ? p.end : p.start)), nearerEnd ? 1 : -1};
}

long double capDistance(Vector x, Vector centre, Vector normal, long double r) {
  const Vector w = subtract(x, centre);
  const long double axial = dot(w, normal);
  const long double radial = length(subtract(w, scale(normal, axial)));
  if (radial <= r) return std::fabs(axial);
  return std::sqrt(axial * axial + (radial - r) * (radial - r));
}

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

}  // namespace

TrueTube trueTube(const std::vector<Piece>& pieces, long double radius, bool closed) {
  TrueTube tube;
  tube.radius = radius;
  tube.closed = closed;
  for (const Piece& piece : pieces) {
    TruePiece p;
    p.start = piece.start;
    p.end = piece.end;
    if (piece.kind == PieceKind::Straight) {
      p.length = length(subtract(piece.end, piece.start));
      p.direction = normalize(subtract(piece.end, piece.start));
      tube.pieces.push_back(p);
      continue;
    }
    p.arc = true;
    const PlaneFrame frame = planeFrame(piece.arc.angleX, piece.arc.angleY);
    p.centre = fromPlaneFrame(piece.arc.centre, frame);
    p.axis = normalize(fromPlaneFrame({0, 0, 1}, frame));
    p.radius = piece.arc.majorRadius;
    p.u = normalize(subtract(piece.start, p.centre));
    // The tube leaves the start against the start tangent.
    if (dot(cross(p.axis, p.u), piece.startTangent) > 0) p.axis = scale(p.axis, -1);
    p.v = cross(p.axis, p.u);
    const Vector toEnd = subtract(piece.end, p.centre);
    long double angle = std::atan2(dot(toEnd, p.v), dot(toEnd, p.u));
    if (angle < 0) angle += 2 * kPi;
    p.angle = angle;
    p.length = p.radius * angle;
    tube.pieces.push_back(p);
  }
  return tube;
}

Vector centreAt(const TruePiece& p, long double t) {
  if (!p.arc) return add(p.start, scale(p.direction, t));
  const long double a = t / p.radius;
  return add(p.centre, scale(add(scale(p.u, std::cos(a)), scale(p.v, std::sin(a))), p.radius));
}

Vector tangentAt(const TruePiece& p, long double t) {
  if (!p.arc) return p.direction;
  const long double a = t / p.radius;
  return add(scale(p.u, -std::sin(a)), scale(p.v, std::cos(a)));
}

long double lengthAt(const TruePiece& p, Vector onIt) {
  if (!p.arc) return dot(subtract(onIt, p.start), p.direction);
  const Vector w = subtract(onIt, p.centre);
  long double a = std::atan2(dot(w, p.v), dot(w, p.u));
  // The start may come back a hair below zero.
  if (a < -1e-9L) a += 2 * kPi;
  return a * p.radius;
}

long double surfaceDistance(const TrueTube& tube, Vector x) {
  const std::size_t n = tube.pieces.size();
  long double best = INFINITY;
  for (std::size_t i = 0; i < n; ++i) {
    const Foot foot = footOn(tube.pieces[i], x);
    // Past an open end the cap is the surface; past a junction the piece
    // beyond, though next to the junction (where rounding may put a point
    // past both pieces) the junction itself stands in.
    const bool pastOpenEnd =
        !tube.closed && ((foot.beyond < 0 && i == 0) || (foot.beyond > 0 && i + 1 == n));
    if (!pastOpenEnd) best = std::min(best, std::fabs(foot.distance - tube.radius));
  }
  if (!tube.closed && n > 0) {
    const TruePiece& first = tube.pieces.front();
    const TruePiece& last = tube.pieces.back();
    best = std::min(best, capDistance(x, first.start, tangentAt(first, 0), tube.radius));
    best = std::min(best, capDistance(x, last.end, tangentAt(last, last.length), tube.radius));
  }
  return best;
}

std::vector<Vector> surfaceSamples(const TrueTube& tube, int around, long double step) {
  std::vector<Vector> samples;
  const long double r = tube.radius;
  for (const TruePiece& p : tube.pieces) {
    const int steps = std::max(1, static_cast<int>(std::ceil(p.length / step)));
    for (int i = 0; i <= steps; ++i) {
      const long double t = p.length * i / steps;
      const Vector c = centreAt(p, t), tangent = tangentAt(p, t);
      const Vector n1 = normalize(
          cross(tangent, std::fabs(tangent.x) < 0.9L ? Vector{1, 0, 0} : Vector{0, 1, 0}));
      const Vector n2 = cross(tangent, n1);
      for (int k = 0; k < around; ++k) {
        const long double a = 2 * kPi * k / around;
        samples.push_back(add(c, scale(add(scale(n1, std::cos(a)), scale(n2, std::sin(a))), r)));
      }
    }
  }
  if (tube.closed || tube.pieces.empty()) return samples;
  const TruePiece& first = tube.pieces.front();
  const TruePiece& last = tube.pieces.back();
  for (const auto& [centre, normal] : {std::pair{first.start, tangentAt(first, 0)},
                                       std::pair{last.end, tangentAt(last, last.length)}}) {
    const Vector n1 =
        normalize(cross(normal, std::fabs(normal.x) < 0.9L ? Vector{1, 0, 0} : Vector{0, 1, 0}));
    const Vector n2 = cross(normal, n1);
    for (int ring = 0; ring <= 8; ++ring)
      for (int k = 0; k < around; ++k) {
        const long double a = 2 * kPi * k / around, q = r * ring / 8;
        samples.push_back(
            add(centre, scale(add(scale(n1, std::cos(a)), scale(n2, std::sin(a))), q)));
      }
  }
  return samples;
}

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
    const auto& t = triangles_[n];
    const Vector q = closestOnTriangle(x, vertices_[t[0]], vertices_[t[1]], vertices_[t[2]]);
    best = std::min(best, length(subtract(x, q)));
  }
  return best;
}

}  // namespace arcweave::test
