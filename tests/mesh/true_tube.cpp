// The true tube and the distances the mesh tests measure.
#include "mesh/true_tube.h"

#include <algorithm>
#include <cmath>

#include "geometry/plane_frame.h"
#include "pi.h"

namespace arcweave::test {

namespace {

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

namespace {

// Two unit directions across the unit tangent, from it alone.
void across(Vector tangent, Vector& n1, Vector& n2) {
  n1 = normalize(cross(tangent, std::fabs(tangent.x) < 0.9L ? Vector{1, 0, 0} : Vector{0, 1, 0}));
  n2 = cross(tangent, n1);
}

}  // namespace

Vector sidePoint(const TruePiece& piece, long double radius, long double t, long double angle) {
  Vector n1, n2;
  across(tangentAt(piece, t), n1, n2);
  const Vector out = add(scale(n1, std::cos(angle)), scale(n2, std::sin(angle)));
  return add(centreAt(piece, t), scale(out, radius));
}

std::vector<Vector> capSamples(const TrueTube& tube, int around) {
  std::vector<Vector> samples;
  if (tube.closed || tube.pieces.empty()) return samples;
  const TruePiece& first = tube.pieces.front();
  const TruePiece& last = tube.pieces.back();
  const long double r = tube.radius;
  for (const auto& [centre, normal] : {std::pair{first.start, tangentAt(first, 0)},
                                       std::pair{last.end, tangentAt(last, last.length)}}) {
    Vector n1, n2;
    across(normal, n1, n2);
    for (int ring = 0; ring <= 8; ++ring)
      for (int k = 0; k < around; ++k) {
        const long double a = 2 * kPi * k / around, q = r * ring / 8;
        samples.push_back(
            add(centre, scale(add(scale(n1, std::cos(a)), scale(n2, std::sin(a))), q)));
      }
  }
  return samples;
}

}  // namespace arcweave::test
