// A random tangle: renders tangle.inc, made by
//   arcweave -p -b tangle.txt tangle.inc
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "tangle.inc"

camera { location <6, 5, -12> look_at <0, 0, 0> angle 45 }
light_source { <-8, 14, -10> color White }
light_source { <10, 2, -4> color rgb 0.4 }
background { color rgb <0.9, 0.92, 0.95> }

object { Torus_Patch }
object { Points }
