// The plane frame and the tangent steps shared by both arc fits, each
// operation in its defining order so that every build gives the same bits.
#include "geometry/plane_frame.h"

#include <cmath>

namespace {
// Stands in for a quotient whose divisor is exactly zero.
constexpr long double kSteepSlope = 1e10L;
}  // namespace

PlaneAngles planeAngles(Vector n) {
  PlaneAngles angles;
  if (n.z == 0) {
    angles.angleX = std::atan(-n.y * kSteepSlope);
  } else {
    angles.angleX = std::atan(-n.y / n.z);
  }
  angles.turnX = turnBy(angles.angleX);
  const Vector turned = rotateX(n, angles.turnX);
  if (turned.z == 0) {
    angles.angleY = std::atan(-turned.x * kSteepSlope);
  } else {
    angles.angleY = std::atan(-turned.x / turned.z);
  }
  return angles;
}

Vector toPlaneFrame(Vector v, long double angleX, long double angleY) {
  return toPlaneFrame(v, planeFrame(angleX, angleY));
}

PlaneFrame planeFrame(long double angleX, long double angleY) {
  return {turnBy(angleX), turnBy(angleY)};
}

PlaneFrame planeFrame(const PlaneAngles& angles) { return {angles.turnX, turnBy(angles.angleY)}; }

Vector toPlaneFrame(Vector v, const PlaneFrame& frame) {
  return rotateY(rotateX(v, frame.intoX), frame.intoY);
}

Vector fromPlaneFrame(Vector v, long double angleX, long double angleY) {
  return rotateX(rotateY(v, -angleY), -angleX);
}

Vector planeTangent(Vector centre, Vector q) {
  const long double dx = centre.x - q.x;
  const long double dy = centre.y - q.y;
  const long double m = dx != 0 ? dy / dx : dy * kSteepSlope;
  if (m != 0) return {1, -1 / m, 0};
  return {1, -kSteepSlope, 0};
}

long double circulation(Vector centre, Vector q, Vector t) {
  return (q.x - centre.x) * t.y - t.x * (q.y - centre.y);
}

void orientEndTangent(long double startCirculation, Vector centre, Vector q, Vector& t) {
  const long double own = circulation(centre, q, t);
  if ((startCirculation > 0 && own > 0) || (startCirculation <= 0 && own < 0)) scale(t, -1);
}
