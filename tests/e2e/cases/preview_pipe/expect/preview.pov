// A scene that shows the tube of the file it includes: povray this file.
// Declare=No_Floor=1 on POV-Ray's command line leaves the floor out.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "@folder/path.inc"

camera {
  perspective
  location <2.000001, 0.7795085, 0.2499995> + max(5.13600536298/max(1, image_width/image_height) + 0.743213359176, 3.75075775296/max(1, image_height/image_width) + 0.743213359176, 5.94695752623/max(1, image_width/image_height) - 0.930605448223, 1.48845742656/max(1, image_height/image_width) - 0.930605448223, 5.13600536298/max(1, image_width/image_height) + 1.42050584627, 0.826317757978/max(1, image_height/image_width) + 1.42050584627, 5.94695752623/max(1, image_width/image_height) - 0.253312961129, 3.08861808438/max(1, image_height/image_width) - 0.253312961129, 5.94695752623/max(1, image_width/image_height) + 0.253312961129, 3.08861808438/max(1, image_height/image_width) + 0.253312961129, 5.13600536298/max(1, image_width/image_height) - 1.42050584627, 0.826317757978/max(1, image_height/image_width) - 1.42050584627, 5.94695752623/max(1, image_width/image_height) + 0.930605448223, 1.48845742656/max(1, image_height/image_width) + 0.930605448223, 5.13600536298/max(1, image_width/image_height) - 0.743213359176, 3.75075775296/max(1, image_height/image_width) - 0.743213359176)*<-0.408248290464, 0.408248290464, -0.816496580928>
  look_at <2.000001, 0.7795085, 0.2499995>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(20))*max(1, image_width/image_height)))
}
light_source { <-11.9723974142, 24.0668391904, -9.06493277617> color rgb 1 area_light <1.11586207365, 0, 0>, <0, 0, 1.11586207365>, 5, 5 adaptive 1 circular orient }
light_source { <24.5224090068, 6.4101105017, -16.6418065051> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { y, -0.0522337241473 pigment { color rgb <0.93, 0.92, 0.88> } }
#end

object { Torus_Patch }
