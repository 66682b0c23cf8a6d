// A scene that shows the tube of the file it includes: povray this file.
// Declare=No_Floor=1 on POV-Ray's command line leaves the floor out.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "@folder/path.inc"

camera {
  perspective
  location <2.03090263596, 0.530902391452, 0.280902387786> + (max(6.38797853738/max(1, image_width/image_height), 8.39154925225/max(1, image_height/image_width)) + 0.560310461402)*<-0.408248290464, 0.816496580928, -0.408248290464>
  look_at <2.03090263596, 0.530902391452, 0.280902387786>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(12.5))*max(1, image_width/image_height)))
}
light_source { <-19.7159595021, 36.7756726216, -14.2170057043> color rgb 1 area_light <1.09905954763, 0, 0>, <0, 0, 1.09905954763>, 5, 5 adaptive 1 circular orient }
light_source { <37.0851350891, 9.29446050474, -26.0097719521> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { y, -0.0521981190953 pigment { color rgb <0.93, 0.92, 0.88> } }
#end

object { Torus_Patch }
