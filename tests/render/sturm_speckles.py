#!/usr/bin/env python3
"""A nearly straight arc renders clean: the program's scene of one arc of chord
0.5 on a circle of radius 100,000 shows no speckle, with and without -b.

    sturm_speckles.py PROGRAM

POV-Ray's default torus solver loses its roots on a thin torus of so large a
radius and covers the tube in dark noise; the Sturm solver, which the program
asks for in the torus line of such an arc, does not. A speckle is a pixel
that differs from the render of the same scene with the Sturm solver forced
by more than SPECKLE_TOLERANCE in some channel. The same scene with the
solver taken out must show many speckles, or the picture could not tell the
two apart. A failing render is kept in the working folder for a look. Exits
77 (skipped) when povray is missing.
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from pixel_colour import differs  # noqa: E402
from povray_render import SINGLE_MEMBER_WARNING, SKIPPED, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

PROGRAM = None  # set from the command line

# Three points on a circle of radius 100,000 through (+-0.25, 0, 0): the
# middle one stands the sagitta 0.0625 / (2 R) above the chord.
ARC_INPUT = b"-0.25 0 0\r\n0 0.0000003125 0\r\n0.25 0 0\r\n"
MAJOR_RADIUS = "100000.000000"
PIXELS = (800, 600)
# Off by a shading step, a pixel is no speckle; the default solver's dark
# noise and lost hits are off by 60 and more.
SPECKLE_TOLERANCE = 16
# Measured with POV-Ray 3.7.0.10 on the solver-less scene: 6,644 speckles
# without -b, 10,623 with it, of 18,792 tube pixels.
FEWEST_SOLVERLESS_SPECKLES = 2000

TORUS_LINE = re.compile(r"torus\{\s*([0-9.]+),\s*Minor_Radius(?:\s+sturm)?\}")


class NearCamera:
    """A perspective camera one unit in front of the arc's middle, the light
    with it. Its rays cross the torus's plane at every slant; an orthographic
    camera's parallel rays along the torus's axis hardly show the noise."""
    location = (0.0, 0.0, -1.0)

    def scene_text(self):
        return "camera { location <0, 0, -1> look_at <0, 0, 0> }"


def program_scene(options):
    with tempfile.TemporaryDirectory(prefix="arcweave-sturm-") as work:
        with open(os.path.join(work, "arc.txt"), "wb") as out:
            out.write(ARC_INPUT)
        subprocess.run([PROGRAM, "-f", *options, "arc.txt", "arc.inc"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        with open(os.path.join(work, "arc.inc"), encoding="latin-1") as scene:
            return scene.read()


def with_solver(scene, sturm):
    """SCENE with its torus line asking for the Sturm solver, or for none."""
    return TORUS_LINE.sub(lambda m: f"torus{{ {m.group(1)}, Minor_Radius{' sturm' if sturm else ''}}}", scene)


def draw(scene):
    return render(wrapper_scene(NearCamera(), "object { Torus_Patch }", ["arc.inc"]), *PIXELS,
                  files={"arc.inc": scene.encode("latin-1")}, options=("+WT2",))


def speckles(image, reference):
    count = 0
    for row, reference_row in zip(image.rows, reference.rows):
        if row != reference_row:  # most rows are equal, and quickly seen to be
            count += sum(differs(a, b, SPECKLE_TOLERANCE) for a, b in zip(row, reference_row))
    return count


class SturmSpecklesTest(unittest.TestCase):
    def test_nearly_straight_arc_renders_clean(self):
        for options in ([], ["-b"]):
            with self.subTest(options=options):
                scene = program_scene(options)
                self.assertEqual(TORUS_LINE.findall(scene), [MAJOR_RADIUS], "the input gives one such arc")
                reference_scene = with_solver(scene, sturm=True)
                renders = {"reference": draw(reference_scene), "solverless": draw(with_solver(scene, sturm=False))}
                # One scene text renders to one picture: drawn again only if
                # the program wrote it otherwise.
                renders["program"] = renders["reference"] if scene == reference_scene else draw(scene)
                name = "sturm_speckles" + "".join(options).replace("-", "_")
                try:
                    for result in renders.values():
                        self.assertEqual(result.problems([SINGLE_MEMBER_WARNING,
                                                          "Unnecessary bounding object removed."]), [])
                    reference = renders["reference"].image
                    self.assertGreaterEqual(speckles(renders["solverless"].image, reference),
                                            FEWEST_SOLVERLESS_SPECKLES,
                                            "without the Sturm solver the tube must be speckled")
                    self.assertEqual(speckles(renders["program"].image, reference), 0)
                except AssertionError:
                    for kind, result in renders.items():
                        result.keep(f"{name}_{kind}.png")
                    raise


def main():
    global PROGRAM
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    PROGRAM = os.path.abspath(sys.argv[1])
    run = unittest.main(argv=sys.argv[:1], exit=False)
    return 0 if run.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
