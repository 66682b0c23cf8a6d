#!/usr/bin/env python3
"""-b scenes as POV-Ray draws them: the same pixels as the plain scene of the
same path, and no warning at all.

    tight_bounds_render.py PROGRAM [TEST_CLASS ...]

SamePixelsTest draws one path of some three hundred pieces (straight pieces,
a nearly straight arc, minor and major arcs, then a seeded random stretch)
with and without -b, and once more with tangent cylinders and a thicker
tube, and finds no pixel that differs; the plain scene warns "Unnecessary bounding
object removed." once for each torus arc and nothing else. NoWarningTest
draws small -b scenes of two or more pieces of every kind, with and without
-t, -p and -c, in one picture, and POV-Ray gives no warning. A failing render
is kept in the working folder for a look. Exits 77 (skipped) when povray is
missing.
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from ortho_camera import framing_camera  # noqa: E402
from pixel_colour import differs, is_blue, is_green, is_red  # noqa: E402
from povray_render import SKIPPED, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

PROGRAM = None  # set from the command line
BOUNDING_WARNING = "Unnecessary bounding object removed."

# Two straight pieces along x, a nearly straight arc (radius about 500,000),
# an arc that turns back (a major arc), then 300 random points of seed 5 with
# arcs of radius up to 1.5 inside the box -5..5: minor and major arcs alike.
MIXED_PATH = (b"-6 0 0\r\n-5 0 0\r\n-4 0 0\r\n-3 0.000001 0\r\n-3.5 0.5 0.2\r\n-3 1 0.5\r\n"
              b"R\r\n300 5 1.5\r\n-5 -5 -5\r\n5 5 5\r\n")
MIXED_PATH_CORNERS = [(x, y, z) for x in (-6, 5) for y in (-5, 5) for z in (-5, 5)]
PIXELS = (480, 360)
# From the front, right and above: no axis and no diagonal of a coordinate
# plane is seen end on.
VIEW = (-0.6, -0.5, 1.0)

# Small paths of two or more pieces: (name, options, input).
SMALL_PATHS = [
    ("two_minor_arcs", [], b"0 0 0\r\n1 0.5 0\r\n2 0 0.25\r\n3 0 0.5\r\n"),
    ("straight_then_arc", [], b"0 0 0\r\n1 0 0\r\n2 0 0\r\n3 1 0\r\n"),
    ("major_arc_then_arc", [], b"3 4 0\r\n-3 4 0\r\n4 -3 0\r\n5 -2 1\r\n"),
    ("nearly_straight_arcs", [], b"-0.25 0 0\r\n0 0.0000003125 0\r\n0.25 0 0\r\n0.75 0.000001 0\r\n"),
    ("tangent_start_points_cylinders", ["-t", "-p", "-c"], b"0 0 0\r\n0 1 0\r\n1 1 0\r\n2 3 1\r\n2 3 2\r\n"),
    ("straight_with_cylinders", ["-c", "-r", "0.1"], b"0 0 0\r\n1 1 0\r\n2 2 0\r\n3 3 0\r\n4 2 0\r\n"),
]


def program_scenes(runs):
    """The scene text the program writes for each (name, options, input) of RUNS."""
    scenes = {}
    with tempfile.TemporaryDirectory(prefix="arcweave-tight-") as work:
        for name, options, text in runs:
            with open(os.path.join(work, name + ".txt"), "wb") as out:
                out.write(text)
            subprocess.run([PROGRAM, "-f", *options, name + ".txt", name + ".inc"], cwd=work, check=True,
                           stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            with open(os.path.join(work, name + ".inc"), encoding="latin-1") as scene:
                scenes[name] = scene.read()
    return scenes


def differing_pixels(a, b):
    count = 0
    for row_a, row_b in zip(a.rows, b.rows):
        if row_a != row_b:  # most rows are equal, and quickly seen to be
            count += sum(differs(p, q) for p, q in zip(row_a, row_b))
    return count


def count_pixels(image, kind):
    return sum(kind(p) for row in image.rows for p in row)


def warning_texts(result):
    return [w.split(": ", 2)[-1] for w in result.warnings]


class SamePixelsTest(unittest.TestCase):
    def test_tight_boxes_change_no_pixel(self):
        # Tangent cylinders keep their own texture; a thicker tube needs the
        # boxes' widening by the tube's radius.
        for options, tube in (([], 0.05), (["-c", "-r", "0.15"], 0.15)):
            with self.subTest(options=options):
                scenes = program_scenes([(variant, options + extra, MIXED_PATH)
                                         for variant, extra in (("plain", []), ("tight", ["-b"]))])
                arcs = scenes["plain"].count("torus{")
                self.assertGreater(arcs, 250, "the path is some three hundred arcs")
                self.assertEqual(scenes["tight"].count("torus{"), arcs)
                camera = framing_camera(MIXED_PATH_CORNERS, VIEW, PIXELS, margin=0.05, pad=tube)
                body = "object { Torus_Patch }"
                renders = {variant: render(wrapper_scene(camera, body, ["path.inc"]), *PIXELS,
                                           files={"path.inc": scene.encode("latin-1")}, options=("+WT2",))
                           for variant, scene in scenes.items()}
                name = "tight_bounds" + "".join(options).replace("-", "_").replace(".", "_")
                try:
                    plain, tight = renders["plain"], renders["tight"]
                    self.assertEqual(tight.problems(), [])
                    self.assertEqual(plain.errors, [])
                    self.assertEqual(warning_texts(plain), [BOUNDING_WARNING] * arcs)
                    self.assertGreater(count_pixels(tight.image, is_green), PIXELS[0] * PIXELS[1] // 20,
                                       "the tube shows")
                    if "-c" in options:
                        # The union's texture leaves the tangents their own.
                        self.assertGreater(count_pixels(tight.image, is_red), 100)
                        self.assertGreater(count_pixels(tight.image, is_blue), 100)
                    self.assertEqual(differing_pixels(plain.image, tight.image), 0)
                except AssertionError:
                    for variant, result in renders.items():
                        result.keep(f"{name}_{variant}.png")
                    raise


class NoWarningTest(unittest.TestCase):
    def test_tight_scenes_draw_without_warning(self):
        runs = [(name, ["-b", "-n", f"Path_{i}", *options], text)
                for i, (name, options, text) in enumerate(SMALL_PATHS)]
        scenes = program_scenes(runs)
        files, body = {}, []
        for i, (name, _, _) in enumerate(runs):
            files[name + ".inc"] = scenes[name].encode("latin-1")
            # Each file declares its own sizes and Points: draw each where it
            # is included.
            body += [f'#include "{name}.inc"', f"object {{ Path_{i} }}"]
            if "#declare Points" in scenes[name]:
                body.append("object { Points }")
        camera = framing_camera([(-1, -5, -1), (5, 5, 3)], VIEW, (64, 48))
        result = render(wrapper_scene(camera, "\n".join(body)), 64, 48, files=files)
        if result.problems():
            result.keep("tight_bounds_warnings.png")
        self.assertEqual(result.problems(), [])


def main():
    global PROGRAM
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    PROGRAM = os.path.abspath(sys.argv[1])
    run = unittest.main(argv=sys.argv[:1] + sys.argv[2:], exit=False)
    return 0 if run.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
