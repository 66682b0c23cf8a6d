// The world box around the kept part of a torus arc: what -b clips each arc
// by, so that POV-Ray tests a ray against an arc only near it.
#pragma once

#include "geometry/arc_segment.h"
#include "geometry/vector.h"

struct WorldBox {
  Vector low;
  Vector high;
};

// The smallest box that holds both.
WorldBox unite(const WorldBox& a, const WorldBox& b);

// The numbers of a torus arc object that place its circle, as the file
// holds them (each the value its six-decimal text stands for).
struct WrittenCircle {
  long double radius = 0;
  Vector centre;
  long double degreesY = 0;  // the turn about Y, -angleY in degrees
  long double degreesX = 0;  // the turn about X, angleX in degrees
};

// What the file holds for the arc's circle.
WrittenCircle writtenCircle(const ArcSegment& arc);

// The per-axis extremes of the arc's centre line, from `start` to `end`
// along the kept arc of the circle as POV-Ray rebuilds it from the numbers
// the file holds, each widened by arcBoxMargin. The tube lies within its
// radius of that line, so the box holds it once widened by the radius too.
WorldBox keptArcBox(Vector start, Vector end, const ArcSegment& arc, const WrittenCircle& written);

// How far the box is widened: the bound argued in arc_box.cpp, for end points
// of coordinates up to `pointSize` in magnitude, a circle of centre and radius
// up to `circleSize` and box corners up to `boxSize`.
long double arcBoxMargin(long double pointSize, long double circleSize, long double boxSize);
