// povray +Ipreview.pov +W800 +H600 +A0.3
// A scene that shows the tube of the file it includes, framed for any
// picture size. Declare=No_Floor=1 on POV-Ray's command line leaves the
// floor out.
#version 3.7;
global_settings { assumed_gamma 1 }
#include "colors.inc"
// The look of this picture: the file's textures take this finish and
// these colours here, and keep their own in any other scene.
#default { finish { ambient 0.1 diffuse 0.7 specular 0.8 roughness 0.05 } }
#declare Green = rgb <0.04, 0.36, 0.1>;
#declare White = rgb <0.85, 0.85, 0.82>;
#declare Red = rgb <0.75, 0.06, 0.04>;
#declare Blue = rgb <0.05, 0.15, 0.8>;
#include "@folder/back\slash.inc"

camera {
  perspective
  location <-0.024574447818440127, 0.023372758716418807, -0.05932796521110807> + (max(4.832175357725199/max(1, image_width/image_height), 4.955646837646794/max(1, image_height/image_width)) + 0.4779421722695136)*<-0.3596047974904981, 0.3420201433256687, -0.8681627791959909>
  sky <0, 1, 0>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(12.5))*max(1, image_width/image_height)))
  look_at <-0.024574447818440127, 0.023372758716418807, -0.05932796521110807>
}
light_source { <-17.82656053225482, 22.986952018634707, -7.433152038561766> color rgb 1 area_light <0.7372922909812567, 0, 0>, <0, 0, 0.7372922909812567>, 5, 5 adaptive 1 circular orient }
light_source { <13.34553592466755, 7.781945658206797, -25.743071026388492> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { <0, 1, 0>, -1.0514745845819624
  pigment { checker color rgb <0.93, 0.92, 0.88>, color rgb <0.85, 0.84, 0.8> scale 0.2 translate <0, -0.9514745845819624, 0> }
  finish { specular 0 } }
#end

object { Torus_Patch }
