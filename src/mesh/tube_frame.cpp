// Frame turns in extended precision: Rodrigues's rotation, and the least turn
// written with the half-angle factor so that it holds for nearly equal directions.
#include "mesh/tube_frame.h"

#include <cmath>

namespace arcweave {

Vector turnAbout(Vector v, Vector axis, Turn turn) {
  const long double along = dot(axis, v) * (1 - turn.cosine);
  return add(add(scale(v, turn.cosine), scale(cross(axis, v), turn.sine)), scale(axis, along));
}

Vector leastTurn(Vector v, Vector from, Vector to) {
  // With k = from x to and c = from . to: v c + k x v + k (k . v) / (1 + c).
  const Vector k = cross(from, to);
  const long double c = dot(from, to);
  return add(add(scale(v, c), cross(k, v)), scale(k, dot(k, v) / (1 + c)));
}

long double angleAbout(Vector from, Vector to, Vector axis) {
  return std::atan2(dot(cross(from, to), axis), dot(from, to) - dot(from, axis) * dot(to, axis));
}

Vector firstFrame(Vector tangent) {
  const long double x = std::fabs(tangent.x), y = std::fabs(tangent.y), z = std::fabs(tangent.z);
  const Vector axis =
      x <= y && x <= z ? Vector{1, 0, 0} : (y <= z ? Vector{0, 1, 0} : Vector{0, 0, 1});
  return normalize(subtract(axis, scale(tangent, dot(axis, tangent))));
}

}  // namespace arcweave
