#!/usr/bin/env python3
"""The render toolkit against POV-Ray itself: warnings and errors counted,
and small spheres found where the orthographic projection puts them.

Exits 77 (skipped) when povray is not installed.
"""
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from ortho_camera import OrthoCamera, framing_camera  # noqa: E402
from pixel_colour import is_blue, is_green, is_red  # noqa: E402
from povray_render import SINGLE_MEMBER_WARNING, SKIPPED, classify, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

PIXELS = (160, 120)
COLOURS = {"Red": is_red, "Green": is_green, "Blue": is_blue}

# The end of a real run's output, in an order POV-Ray prints now and then:
# the parser's warning before the "Parsing" line.
EARLY_WARNING_OUTPUT = """\
povray: cannot open the user configuration file /tmp/x/.povray/3.7/povray.conf: No such file or directory
Persistence of Vision(tm) Ray Tracer Version 3.7.0.10.unofficial (g++ @
 x86_64-pc-linux-gnu)
Other contributors are listed in the documentation.

Support libraries used by POV-Ray:
  ZLib 1.2.13, Copyright 1995-2012 Jean-loup Gailly and Mark Adler
  OpenEXR 3.1.5 and Imath 3.1.5, Copyright (c) Contributors to the OpenEXR
 Project.

File 'scene.pov' line 7: Parse Warning: Should have at least 2 objects in csg.
==== [Parsing...] ==========================================================
Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later
 scene. See the documentation for more details.
==== [Rendering...] ========================================================
Rendered 192 of 192 pixels (100%)
POV-Ray finished
"""


class MessagesTest(unittest.TestCase):
    def scene(self, body):
        camera = OrthoCamera((0, 0, -10), (0, 0, 0), 4, 3, (16, 12))
        return wrapper_scene(camera, body)

    def test_clean_scene_has_none(self):
        result = render(self.scene("sphere { 0, 1 pigment { Green } }"), 16, 12)
        self.assertEqual((result.warnings, result.errors, result.status), ([], [], 0))
        self.assertEqual((result.image.width, result.image.height), (16, 12))

    def test_each_warning_counted(self):
        # The missing assumed_gamma draws a warning of four lines: one message,
        # and a "Possible Parse Error", which is no error. No warning after
        # the first is lost.
        scene = ("#version 3.7;\n"
                 '#warning "first of three"\n'
                 "camera { orthographic location -5*z look_at 0 right 4*x up 3*y }\n"
                 "union { sphere { 0, 1 pigment { rgb y } } }\n")
        result = render(scene, 16, 12)
        self.assertEqual(result.errors, [])
        self.assertEqual(len(result.warnings), 3, result.warnings)
        self.assertIn("first of three", result.warnings[0])
        self.assertIn(SINGLE_MEMBER_WARNING, result.warnings[1])
        self.assertRegex(result.warnings[2], r"^Possible Parse Error: assumed_gamma .* more details\.$")
        self.assertEqual(result.problems(allowed=[SINGLE_MEMBER_WARNING]), [result.warnings[0], result.warnings[2]])
        self.assertIsNotNone(result.image)

    def test_messages_before_the_parsing_line(self):
        warnings, errors = classify(EARLY_WARNING_OUTPUT)
        self.assertEqual(errors, [])
        self.assertEqual(warnings, [
            "File 'scene.pov' line 7: Parse Warning: Should have at least 2 objects in csg.",
            "Possible Parse Error: assumed_gamma not specified in this POV-Ray 3.7 or later scene."
            " See the documentation for more details."])

    def test_parse_error(self):
        body = '#include "piece.inc"\nobject { Piece }\n'
        piece = b"#declare Piece = plane { <0, 0, 0> 0 pigment { Red } }\n"
        result = render(self.scene(body), 16, 12, files={"piece.inc": piece})
        self.assertNotEqual(result.status, 0)
        self.assertIsNone(result.image)
        self.assertTrue(any("Degenerate plane normal" in e for e in result.errors), result.errors)


def centroid(image, wanted):
    hits = [(c, r) for c, r in image.positions() if wanted(image.rgb(c, r))]
    if not hits:
        return None, 0
    return (sum(c for c, _ in hits) / len(hits), sum(r for _, r in hits) / len(hits)), len(hits)


class ProjectionTest(unittest.TestCase):
    def test_spheres_show_where_projected(self):
        # Oblique views, one rolled by its sky, spheres near the corners, so
        # that a sign, a scale, a swapped axis or a half-pixel shift shows.
        points = [(1.0, 2.0, -0.5), (-2.5, -1.0, 1.5), (0.5, -2.0, -2.0)]
        views = [((0.6, 0.5, -1.0), (0.0, 1.0, 0.0)), ((-1.0, -2.0, 0.7), (0.3, 0.2, 1.0))]
        for view, sky in views:
            camera = framing_camera(points, view, PIXELS, margin=0.08, sky=sky)
            radius = 3 * camera.width / PIXELS[0]
            body = "\n".join(f"sphere {{ <{x}, {y}, {z}>, {radius} pigment {{ {colour} }} }}"
                             for (x, y, z), colour in zip(points, COLOURS))
            result = render(wrapper_scene(camera, body), *PIXELS)
            self.assertEqual(result.problems(), [])
            for point, (colour, wanted) in zip(points, COLOURS.items()):
                with self.subTest(view=view, colour=colour):
                    found, count = centroid(result.image, wanted)
                    self.assertGreater(count, 20)
                    column, row = camera.project(point)
                    self.assertAlmostEqual(found[0], column, delta=0.2)
                    self.assertAlmostEqual(found[1], row, delta=0.2)


if __name__ == "__main__":
    if povray_missing():
        print("povray is not installed: skipped")
        sys.exit(SKIPPED)
    unittest.main()
