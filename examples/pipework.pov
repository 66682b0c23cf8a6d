// Plant piping given by its corners: renders pipework.inc, made by
//   arcweave -b -k 0.45 -r 0.15 -n Pipework pipework.txt pipework.inc
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "pipework.inc"

camera { location <-5, 13, -22> look_at <5.5, 1.6, -4.5> angle 36 }
light_source { <-10, 25, -20> color White }
light_source { <20, 8, -5> color rgb 0.35 }
background { color rgb <0.1, 0.12, 0.18> }
plane { y, 0 pigment { checker color rgb 0.32 color rgb 0.26 scale 1 } }

// The corners are given with z up; POV-Ray's up is y.
object { Pipework rotate x*-90 }
