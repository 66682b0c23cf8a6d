// A pipe with a straight run and bends: renders pipe.inc, made by
//   arcweave -b -n Pipe pipe.txt pipe.inc
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "pipe.inc"

camera { location <1.2, 3.2, -4.5> look_at <2.1, 0.5, 0.1> angle 50 }
light_source { <-4, 8, -6> color White }
light_source { <6, 2, -4> color rgb 0.35 }
background { color rgb <0.1, 0.12, 0.18> }

object { Pipe }
