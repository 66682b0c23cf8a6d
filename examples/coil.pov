// A coil spring: renders coil.inc, made by
//   arcweave -t -b coil.txt coil.inc
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "coil.inc"

camera { location <0, 2.5, -11> look_at <0, 0, 0> angle 40 }
light_source { <-8, 12, -10> color White }
light_source { <10, 4, -6> color rgb 0.4 }
background { color rgb <0.85, 0.9, 1> }
plane { y, -3.2 pigment { checker color rgb 0.9, color rgb 0.7 scale 1.5 } }

// The coil's axis is z in its control points; stand it up.
object { Torus_Patch rotate x*-90 }
