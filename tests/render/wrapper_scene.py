"""The scene that renders a scene file's objects for a check: the standard
colours, the includes, a camera, one light and a plain background.
"""

BACKGROUND = (0.2, 0.2, 0.3)  # a grey blue, unlike every colour a scene file uses


def wrapper_scene(camera, body, includes=(), background=BACKGROUND):
    """Scene text that includes INCLUDES (after colors.inc, whose colours
    they use) and shows BODY (e.g. "object { Torus_Patch }") through CAMERA.

    The light stands at the camera, so every surface the camera sees is lit
    and none of it lies in a shadow."""
    lines = ["#version 3.7;",
             "global_settings { assumed_gamma 1 }",
             '#include "colors.inc"']
    lines += [f'#include "{name}"' for name in includes]
    lines += [camera.scene_text(),
              "light_source { <" + ", ".join(f"{x:.9f}" for x in camera.location) + "> color White }",
              "background { color rgb <" + ", ".join(f"{x}" for x in background) + "> }",
              body]
    return "\n".join(lines) + "\n"
