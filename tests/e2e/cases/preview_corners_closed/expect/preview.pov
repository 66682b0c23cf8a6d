// A scene that shows the tube of the file it includes: povray this file.
// Declare=No_Floor=1 on POV-Ray's command line leaves the floor out.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "@folder/path.inc"

camera {
  perspective
  location <1.55659453986, 1.03149552112, 0.93600401831> + (max(8.59626574881/max(1, image_width/image_height), 9.3664165819/max(1, image_height/image_width)) + 0.943421366335)*<-0.408248290464, 0.816496580928, -0.408248290464>
  look_at <1.55659453986, 1.03149552112, 0.93600401831>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(12.5))*max(1, image_width/image_height)))
}
light_source { <-25.4562705279, 46.0529373007, -17.0725726935> color rgb 1 area_light <1.36519683038, 0, 0>, <0, 0, 1.36519683038>, 5, 5 adaptive 1 circular orient }
light_source { <45.0992098054, 11.9171493375, -31.7209574309> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { y, -0.0527303936608 pigment { color rgb <0.93, 0.92, 0.88> } }
#end

object { Torus_Patch }
