// The plane frame of an arc: the turn that lays the arc's circle parallel to
// the XY plane, and the tangent steps that both arc fits share in that frame.
#pragma once

#include "geometry/vector.h"

// The frame is reached from the world by rotateX by angleX, then rotateY by
// angleY; both lie strictly between -pi/2 and pi/2.
struct PlaneAngles {
  long double angleX = 0;
  long double angleY = 0;
  Turn turnX;  // angleX's sine and cosine, already needed to find angleY
};

// The angles that make a plane with normal n parallel to the XY plane; a zero
// normal gives a frame equal to the world.
PlaneAngles planeAngles(Vector n);
Vector toPlaneFrame(Vector v, long double angleX, long double angleY);
// The same turns for many vectors: the frame's sines and cosines worked out once.
struct PlaneFrame {
  Turn intoX;
  Turn intoY;
};
PlaneFrame planeFrame(long double angleX, long double angleY);
PlaneFrame planeFrame(const PlaneAngles& angles);
Vector toPlaneFrame(Vector v, const PlaneFrame& frame);
Vector fromPlaneFrame(Vector v, long double angleX, long double angleY);

// Unnormalised tangent (1, -1/m, 0) at q, m being the slope of the radius
// from q to centre; a radius parallel to an axis takes a 1e10 stand-in.
Vector planeTangent(Vector centre, Vector q);
// z of (q - centre) x t: positive when t runs counter-clockwise about the
// centre as seen from +z.
long double circulation(Vector centre, Vector q, Vector t);
// Negates t where needed so that it runs about the centre opposite to the
// start tangent; a start circulation of zero counts as clockwise, and a t
// whose own circulation is zero is left alone.
void orientEndTangent(long double startCirculation, Vector centre, Vector q, Vector& t);
