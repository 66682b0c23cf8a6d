// The world box around the kept part of a torus arc: what -b clips each arc
// by, so that POV-Ray tests a ray against an arc only near it.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

namespace arcweave {

struct WorldBox {
  Vector low;
  Vector high;
};

// The numbers of a torus arc object that place its circle and its two
// clipping planes, as the file holds them (each the value its six-decimal
// text stands for).
struct WrittenArc {
  long double radius = 0;
  Vector centre;
  long double degreesY = 0;  // the turn about Y, -angleY in degrees
  long double degreesX = 0;  // the turn about X, angleX in degrees
  Vector startNormal;        // the start tangent
  Vector startPoint;
  Vector endNormal;  // the end tangent
  Vector endPoint;
};

// A direction in a circle's plane, as (cos, sin) of its angle.
struct CircleDirection {
  long double c = 1;
  long double s = 0;
};

// The kept part of an arc's circle as POV-Ray draws it: the circle, centre
// + radius (cos a U + sin a V), rebuilt from the written numbers, kept from
// the direction `from` to `to`, where the written planes cut it, running
// round in the sense `sense` (+1 for a rising angle a).
struct KeptArcShape {
  Vector centre;
  Vector u;
  Vector v;
  long double radius = 0;
  CircleDirection from;
  CircleDirection to;
  long double sense = 1;
  bool lessThanHalf = true;
};

KeptArcShape keptArcShape(const ArcSegment& arc, const WrittenArc& written);

// The kept arc's circle seen along one axis: the axis's dot products with its
// centre and its two directions U and V. They are linear in the axis, so
// those along a weighted sum of axes are the same sum of theirs.
struct ArcAlongAxis {
  long double centre = 0;
  long double u = 0;
  long double v = 0;
};

ArcAlongAxis arcAlong(const KeptArcShape& arc, Vector axis);
// Takes into [low, high] the least and the greatest of axis . p over the
// kept arc's points p, for the axis `along` was seen along.
void takeSpan(const KeptArcShape& arc, const ArcAlongAxis& along, long double& low,
              long double& high);

// The per-axis extremes of the arc's centre line as POV-Ray draws it: the
// circle rebuilt from the written numbers, kept between the points where the
// written planes cut it; each corner then moved outwards to a number the
// file writes exactly, by at least arcBoxMargin and at most two units of
// their last written digit more. The tube lies within its radius of that
// line, so the box holds it once widened by the radius too (and, where a
// plane cuts the tube steeply aslant, by the part of `tubeRadius` that its
// Minor_Radius*1.001 leaves out: see arc_box.cpp).
WorldBox keptArcBox(const ArcSegment& arc, const WrittenArc& written, long double tubeRadius);

// The widening that covers the arithmetic, POV-Ray's in doubles and this in
// extended precision (see arc_box.cpp), for written plane points up to
// `pointSize` in magnitude, a circle of centre and radius up to
// `circleSize` and box corners up to `boxSize`. The written corners lie
// between it and it plus two units of their last written digit beyond the
// extremes (with the allowance for a steep cut, where there is one).
long double arcBoxMargin(long double pointSize, long double circleSize, long double boxSize);

}  // namespace arcweave
