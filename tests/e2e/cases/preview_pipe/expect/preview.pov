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
#include "@folder/path.inc"

camera {
  perspective
  location <2.1163069036543924, 0.5809167509972245, -0.030789117580176523> + (max(9.89096055007683/max(1, image_width/image_height), 4.995024915069511/max(1, image_height/image_width)) + 0.40351222186079216)*<-0.31347591593739144, 0.573576436351046, 0.7567978077333786>
  sky <0, 1, 0>
  right x*image_width/image_height
  angle 2*degrees(atan(tan(radians(12.5))*max(1, image_width/image_height)))
  look_at <2.1163069036543924, 0.5809167509972245, -0.030789117580176523>
}
light_source { <13.464534116677866, 35.921591070531356, 27.366254928992525> color rgb 1 area_light <1.1346840333097317, 0, 0>, <0, 0, 1.1346840333097317>, 5, 5 adaptive 1 circular orient }
light_source { <-40.38322482956868, 12.521267813945098, 13.369261765828986> color rgb 0.35 shadowless }
background { color rgb <0.78, 0.83, 0.9> }
#ifndef (No_Floor)
plane { <0, 1, 0>, -0.052269368066619463
  pigment { checker color rgb <0.93, 0.92, 0.88>, color rgb <0.85, 0.84, 0.8> scale 0.5 translate <0, 0.19773063193338053, 0> }
  finish { specular 0 } }
#end

object { Torus_Patch }
