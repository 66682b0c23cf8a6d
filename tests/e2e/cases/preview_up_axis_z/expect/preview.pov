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
#include "@folder/helix.inc"

camera {
  perspective
  location <-0.0007136813542935808, 0.0010170057875052067, 0.9384820035245363> + (max(5.1973419617751375/max(1, image_width/image_height), 6.207757281503967/max(1, image_height/image_width)) + 1.0148252472226558)*<0.31347591593739144, 0.7567978077333786, 0.573576436351046>
  sky <0, 0, 1>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(12.5))*max(1, image_width/image_height)))
  look_at <-0.0007136813542935808, 0.0010170057875052067, 0.9384820035245363>
}
light_source { <-9.609650691969248, 23.199043056802914, 30.86265492274> color rgb 1 area_light <0.9607762691348908, 0, 0>, <0, 0, 0.9607762691348908>, 5, 5 adaptive 1 circular orient }
light_source { <35.98511174664837, 11.347304180047274, 11.04879078521901> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { <0, 0, 1>, -0.05192211372988887
  pigment { checker color rgb <0.93, 0.92, 0.88>, color rgb <0.85, 0.84, 0.8> scale 0.5 translate <0, 0, 0.19807788627011114> }
  finish { specular 0 } }
#end

object { Torus_Patch }
