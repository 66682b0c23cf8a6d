// The plane frame of an arc: the turn that lays the arc's circle parallel to
// the XY plane, and the tangent steps that both arc fits share in that frame.
#pragma once

#include "geometry/vector.h"

namespace arcweave {

// Reached from the world by rotateX by angleX, then rotateY by angleY; both
// angles lie strictly between -pi/2 and pi/2. The turns into the frame are
// worked out once for all the vectors a fit carries into it.
struct PlaneFrame {
  long double angleX = 0;
  long double angleY = 0;
  Turn intoX;
  Turn intoY;
};

// The frame in which a plane with normal n is parallel to the XY plane; a
// zero normal gives a frame equal to the world.
PlaneFrame planeAngles(Vector n);
PlaneFrame planeFrame(long double angleX, long double angleY);
Vector toPlaneFrame(Vector v, const PlaneFrame& frame);
// Back to the world: rotateY by -angleY, then rotateX by -angleX.
Vector fromPlaneFrame(Vector v, const PlaneFrame& frame);

// Unnormalised tangent (1, -1/m, 0) at q, m being the slope of the radius
// from q to centre; a level radius takes the steep stand-in.
Vector planeTangent(Vector centre, Vector q);
// z of (q - centre) x t: positive when t runs counter-clockwise about the
// centre as seen from +z.
long double circulation(Vector centre, Vector q, Vector t);
// t, negated where needed so that it runs about the centre opposite to the
// start tangent; a start circulation of zero counts as clockwise, and a t
// whose own circulation is zero is left alone.
Vector orientEndTangent(long double startCirculation, Vector centre, Vector q, Vector t);

}  // namespace arcweave
