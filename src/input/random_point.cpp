// Candidate points for the random-path directive. The exact number and order
// of draws is what makes a path reproducible, so none is ever skipped.
#include "input/random_point.h"

#include "input/random_generator.h"

namespace {

constexpr int kNearCandidates = 10000;

// The difference is formed first, then scaled, then the first corner added.
long double drawBetween(long double low, long double high) {
  const long double r = randomUnit();
  return r * (high - low) + low;
}

Vector drawInBox(const Vector& corner1, const Vector& corner2) {
  Vector point;
  point.x = drawBetween(corner1.x, corner2.x);
  point.y = drawBetween(corner1.y, corner2.y);
  point.z = drawBetween(corner1.z, corner2.z);
  return point;
}

// corner1 is taken as the lower bound and corner2 as the upper one, even for
// a box given the other way round on some axis.
bool canReach(Vector corner1, Vector corner2, const Vector& q, long double limit) {
  addScalar(corner1, -limit);
  addScalar(corner2, limit);
  return q.x > corner1.x && q.y > corner1.y && q.z > corner1.z && q.x < corner2.x &&
         q.y < corner2.y && q.z < corner2.z;
}

}  // namespace

Vector randomPointNear(Vector corner1, Vector corner2, Vector reference, long double limit) {
  const Vector first = drawInBox(corner1, corner2);
  if (!canReach(corner1, corner2, reference, limit)) return first;
  for (int i = 0; i < kNearCandidates; ++i) {
    const Vector candidate = drawInBox(corner1, corner2);
    if (distance(candidate, reference) <= limit) return candidate;
  }
  return drawInBox(corner1, corner2);
}
