// A trefoil knot, closed into a loop: renders trefoil.inc, made by
//   arcweave -l -b -n Knot trefoil.txt trefoil.inc
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "trefoil.inc"

camera { location <0, 0, -10> look_at <0, 0, 0> angle 45 }
light_source { <-6, 10, -12> color White }
light_source { <8, -3, -8> color rgb 0.35 }
background { color rgb <0.1, 0.12, 0.18> }

object { Knot rotate x*-20 }
