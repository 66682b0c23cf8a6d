// A scene that shows the tube of the file it includes: povray this file.
// Declare=No_Floor=1 on POV-Ray's command line leaves the floor out.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
#include "@folder/path.inc"

camera {
  perspective
  location <2.00000092752, 0.7795085, 0.249999991699> + max(5.13600534682/max(1, image_width/image_height) + 0.743213479806, 3.75075581712/max(1, image_height/image_width) + 0.743213479806, 5.94695715053/max(1, image_width/image_height) - 0.93060526841, 1.48845557071/max(1, image_height/image_width) - 0.93060526841, 5.13600534682/max(1, image_width/image_height) + 1.42050544926, 0.826316195678/max(1, image_height/image_width) + 1.42050544926, 5.94695715053/max(1, image_width/image_height) - 0.253313298954, 3.08861644209/max(1, image_height/image_width) - 0.253313298954, 5.94695715053/max(1, image_width/image_height) + 0.253313298954, 3.08861644209/max(1, image_height/image_width) + 0.253313298954, 5.13600534682/max(1, image_width/image_height) - 1.42050544926, 0.826316195678/max(1, image_height/image_width) - 1.42050544926, 5.94695715053/max(1, image_width/image_height) + 0.93060526841, 1.48845557071/max(1, image_height/image_width) + 0.93060526841, 5.13600534682/max(1, image_width/image_height) - 0.743213479806, 3.75075581712/max(1, image_height/image_width) - 0.743213479806)*<-0.408248290464, 0.408248290464, -0.816496580928>
  look_at <2.00000092752, 0.7795085, 0.249999991699>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(20))*max(1, image_width/image_height)))
}
light_source { <-11.9723954826, 24.0668358503, -9.0649309484> color rgb 1 area_light <1.1158619136, 0, 0>, <0, 0, 1.1158619136>, 5, 5 adaptive 1 circular orient }
light_source { <24.5224057039, 6.41010969409, -16.6418035906> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { y, -0.0522330898528 pigment { color rgb <0.93, 0.92, 0.88> } }
#end

object { Torus_Patch }
