// The plane frame and the tangent steps shared by both arc fits, each
// operation in its defining order so that every build gives the same bits.
#include "geometry/plane_frame.h"

#include <cmath>

#include "geometry/slope.h"

namespace arcweave {

PlaneFrame planeAngles(Vector n) {
  PlaneFrame frame;
  frame.angleX = std::atan(slope(-n.y, n.z));
  frame.intoX = turnBy(frame.angleX);
  const Vector turned = rotateX(n, frame.intoX);
  frame.angleY = std::atan(slope(-turned.x, turned.z));
  frame.intoY = turnBy(frame.angleY);
  return frame;
}

PlaneFrame planeFrame(long double angleX, long double angleY) {
  return {angleX, angleY, turnBy(angleX), turnBy(angleY)};
}

Vector toPlaneFrame(Vector v, const PlaneFrame& frame) {
  return rotateY(rotateX(v, frame.intoX), frame.intoY);
}

Vector fromPlaneFrame(Vector v, const PlaneFrame& frame) {
  return rotateX(rotateY(v, -frame.angleY), -frame.angleX);
}

Vector planeTangent(Vector centre, Vector q) {
  const long double m = slope(centre.y - q.y, centre.x - q.x);
  if (m != 0) return {1, -1 / m, 0};
  return {1, -kSteepSlope, 0};
}

long double circulation(Vector centre, Vector q, Vector t) {
  return (q.x - centre.x) * t.y - t.x * (q.y - centre.y);
}

Vector orientEndTangent(long double startCirculation, Vector centre, Vector q, Vector t) {
  const long double own = circulation(centre, q, t);
  if ((startCirculation > 0 && own > 0) || (startCirculation <= 0 && own < 0)) return scale(t, -1);
  return t;
}

}  // namespace arcweave
