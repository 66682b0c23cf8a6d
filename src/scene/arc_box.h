// The world box around the kept part of a torus arc: what -b clips each arc
// by, so that POV-Ray tests a ray against an arc only near it.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

namespace arcweave {

// The steepest cut the box's Minor_Radius*1.001 holds: tan a = 0.001.
inline constexpr long double kTiltTheBoxHolds = 0.001L;
// cos a at or above this has tan a below kTiltTheBoxHolds: it is
// 1 / sqrt(1 + 0.001^2) = 1 - 5e-7 + 3.75e-13 - 3.125e-19 + ...
// = 0.99999950000037499968..., rounded up (a test checks both).
inline constexpr long double kCosineHeld = 0.9999995000003750L;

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

// The per-axis extremes of the kept centre line as POV-Ray draws it from the
// written numbers, each corner moved outwards by at least arcBoxMargin (and a
// steep cut's allowance for `tubeRadius`) to a number the file writes
// exactly: widened by the tube's radius, it holds the tube (docs/world-box.md).
WorldBox keptArcBox(const ArcSegment& arc, const WrittenArc& written, long double tubeRadius);

// The widening that covers POV-Ray's arithmetic in doubles and this one's in
// extended precision, for plane points up to `pointSize` in magnitude, a
// circle up to `circleSize` and corners up to `boxSize` (docs/world-box.md).
long double arcBoxMargin(long double pointSize, long double circleSize, long double boxSize);

}  // namespace arcweave
