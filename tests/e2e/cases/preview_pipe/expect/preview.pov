// A scene that shows the tube of the file it includes: povray this file.
// Declare=No_Floor=1 on POV-Ray's command line leaves the floor out.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "@folder/path.inc"

camera {
  perspective
  location <2.0000005, 0.7795085, 0.2499995> + max(5.13600536298/max(1, image_width/image_height) + 0.743212746803, 3.75075361461/max(1, image_height/image_width) + 0.743212746803, 5.94695482307/max(1, image_width/image_height) - 0.930605652347, 1.48845383999/max(1, image_height/image_width) - 0.930605652347, 5.13600536298/max(1, image_width/image_height) + 1.4205044174, 0.826316378527/max(1, image_height/image_width) + 1.4205044174, 5.94695482307/max(1, image_width/image_height) - 0.25331398175, 3.08861615314/max(1, image_height/image_width) - 0.25331398175, 5.94695482307/max(1, image_width/image_height) + 0.25331398175, 3.08861615314/max(1, image_height/image_width) + 0.25331398175, 5.13600536298/max(1, image_width/image_height) - 1.4205044174, 0.826316378527/max(1, image_height/image_width) - 1.4205044174, 5.94695482307/max(1, image_width/image_height) + 0.930605652347, 1.48845383999/max(1, image_height/image_width) + 0.930605652347, 5.13600536298/max(1, image_width/image_height) - 0.743212746803, 3.75075361461/max(1, image_height/image_width) - 0.743212746803)*<-0.408248290464, 0.408248290464, -0.816496580928>
  look_at <2.0000005, 0.7795085, 0.2499995>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(20))*max(1, image_width/image_height)))
}
light_source { <-11.97239187, 24.0668291167, -9.0649287467> color rgb 1 area_light <1.11586159095, 0, 0>, <0, 0, 1.11586159095>, 5, 5 adaptive 1 circular orient }
light_source { <24.522398764, 6.41010806601, -16.641799198> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { y, -0.0522327231819 pigment { color rgb <0.93, 0.92, 0.88> } }
#end

object { Torus_Patch }
