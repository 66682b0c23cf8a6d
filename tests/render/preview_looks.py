#!/usr/bin/env python3
"""Renders -s previews with POV-Ray and checks how they look.

    preview_looks.py ARCWEAVE EXAMPLES_FOLDER

Every preview here is made with -b and rendered as it is written, and POV-Ray
must give no error and no warning at all. The checks:
- highlight: the tube of the coil's preview (-t -u z) shows a highlight: at
  least 1 % of its pixels are much brighter than its median pixel;
- the scene file alone: in a plain scene of its own (colors.inc, one light
  at the camera), the coil's tube still wears the file's texture, pure
  Green, none of the preview's finish or colours;
- upright: the z-up coil stands upright with -u z (the tube's pixels span
  more rows than columns of a square picture);
- turns: a helix along the up axis, for each up axis, spans at least 60 % of
  the picture's height, its turns seen from the side;
- spheres and cylinders: with -p and -c the tangle's preview shows red,
  blue and near-white pixels, each in good number beside the green tube;
- a backslash: a scene file whose name holds one is included as it is
  named, and its tube shows.
The tube is rendered without its floor (Declare=No_Floor=1), so that every
pixel unlike the background is the subject. A failing render is kept in the
working folder for a look. Exits 77 (skipped) when povray is missing.
"""
import math
import os
import statistics
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import scene_pieces  # noqa: E402
from ortho_camera import framing_camera  # noqa: E402
from pixel_colour import differs, is_blue, is_green, is_red  # noqa: E402
from povray_render import SKIPPED, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

# The preview's background as POV-Ray writes it (rgb <0.78, 0.83, 0.9>, gamma 1).
BACKGROUND_TOLERANCE = 30
HIGHLIGHT_SHARE = 0.01
HIGHLIGHT_STEP = 70  # of 255 in luminance, above the tube's median
TURNS_SHARE = 0.6


def luminance(rgb):
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]


def helix(turns, radius, pitch, up_axis, per_turn=16):
    """Point lines of a helix rising along UP_AXIS (0, 1, 2 for x, y, z)."""
    lines = [f"A helix of {turns} turns along axis {up_axis}."]
    for i in range(turns * per_turn + 1):
        a = 2 * math.pi * i / per_turn
        across = (radius * math.cos(a), radius * math.sin(a))
        point = [0.0, 0.0, 0.0]
        point[up_axis] = pitch * i / per_turn
        others = [k for k in range(3) if k != up_axis]
        point[others[0]], point[others[1]] = across
        lines.append(" ".join(f"{c:.9g}" for c in point))
    return "\n".join(lines) + "\n"


class Work:
    """A folder for one run of the program and its renders."""

    def __init__(self, arcweave, folder):
        self.arcweave, self.folder = arcweave, folder

    def preview(self, input_text, options, scene_name="path.inc"):
        """Runs ARCWEAVE -f -b -s on INPUT_TEXT: (preview text, scene path) or raises."""
        with open(os.path.join(self.folder, "path.txt"), "w", encoding="latin-1") as out:
            out.write(input_text)
        preview = os.path.join(self.folder, "preview.pov")
        run = subprocess.run([self.arcweave, "-f", "-b", *options, "-s", preview, "path.txt", scene_name],
                             cwd=self.folder, capture_output=True, text=True, errors="replace")
        if run.returncode != 0:
            raise RuntimeError(f"arcweave {' '.join(options)} ended with {run.returncode}: {run.stderr.strip()}")
        with open(preview, encoding="latin-1") as source:
            return source.read(), os.path.join(self.folder, scene_name)


def rendered(preview, pixels, label, failures):
    """The picture of PREVIEW without its floor, or None; POV-Ray's
    problems and a kept picture go into FAILURES."""
    result = render(preview, *pixels, options=["Declare=No_Floor=1", "+WT1"])
    problems = result.problems()
    if problems:
        failures.append(f"{label}: POV-Ray says {problems}")
    return result


def subject(image):
    """The pixels unlike the background (the top left corner), as (column, row, rgb)."""
    background = image.rgb(0, 0)
    return [(c, r, image.rgb(c, r)) for c, r in image.positions()
            if differs(image.rgb(c, r), background, BACKGROUND_TOLERANCE)]


def spans(pixels):
    columns = [c for c, _, _ in pixels]
    rows = [r for _, r, _ in pixels]
    return max(columns) - min(columns) + 1, max(rows) - min(rows) + 1


def keep(result, label, failures):
    name = label.replace(" ", "_") + ".png"
    if result.keep(name):
        failures.append(f"  render kept in {os.path.abspath(name)}")


def check_highlight(work, examples, failures):
    with open(os.path.join(examples, "coil.txt"), encoding="latin-1") as source:
        preview, scene_path = work.preview(source.read(), ["-t", "-u", "z"])
    result = rendered(preview, (320, 240), "highlight", failures)
    if result.image is None:
        return
    tube = [luminance(rgb) for _, _, rgb in subject(result.image)]
    median = statistics.median(tube)
    bright = sum(1 for value in tube if value >= median + HIGHLIGHT_STEP)
    print(f"highlight: {bright} of {len(tube)} tube pixels at least {HIGHLIGHT_STEP} above the median {median:.0f}")
    if bright < HIGHLIGHT_SHARE * len(tube):
        failures.append(f"highlight: only {bright} of {len(tube)} tube pixels stand out")
        keep(result, "highlight", failures)

    # The scene file alone, in a plain scene: its own texture, pure Green.
    with open(scene_path, encoding="latin-1") as source:
        scene = source.read()
    camera = framing_camera(scene_pieces.path_points(scene), (-0.3, -1.0, 0.4), (160, 120),
                            sky=(0.0, 0.0, 1.0), pad=0.1)
    alone = render(wrapper_scene(camera, "object { Torus_Patch }", ["path.inc"]), 160, 120,
                   files={"path.inc": scene.encode("latin-1")}, options=["+WT1"])
    if alone.problems() or alone.image is None:
        failures.append(f"scene alone: POV-Ray says {alone.problems()}")
        return
    shown = subject(alone.image)
    green = sum(1 for _, _, rgb in shown if is_green(rgb))
    print(f"scene alone: {green} of {len(shown)} tube pixels pure green")
    if not shown or green < 0.95 * len(shown):
        failures.append(f"scene alone: {green} of {len(shown)} tube pixels green")
        keep(alone, "scene alone", failures)


def check_upright(work, examples, failures):
    with open(os.path.join(examples, "coil.txt"), encoding="latin-1") as source:
        coil = source.read()
    label = "coil -t -u z"
    result = rendered(work.preview(coil, ["-t", "-u", "z"])[0], (160, 160), label, failures)
    if result.image is None:
        return
    across, up = spans(subject(result.image))
    print(f"{label}: {across} columns by {up} rows")
    if up <= across:
        failures.append(f"{label}: {across} columns by {up} rows, not upright")
        keep(result, label, failures)


def check_turns(work, failures):
    for axis, letter in enumerate("xyz"):
        label = f"helix up {letter}"
        preview = work.preview(helix(5, 1.0, 0.6, axis), ["-u", letter])[0]
        result = rendered(preview, (160, 120), label, failures)
        if result.image is None:
            continue
        _, up = spans(subject(result.image))
        print(f"{label}: the tube spans {up} of {result.image.height} rows")
        if up < TURNS_SHARE * result.image.height:
            failures.append(f"{label}: the tube spans {up} of {result.image.height} rows")
            keep(result, label, failures)


def check_spheres_and_cylinders(work, examples, failures):
    with open(os.path.join(examples, "tangle.txt"), encoding="latin-1") as source:
        preview = work.preview(source.read(), ["-p", "-c"])[0]
    result = rendered(preview, (320, 240), "tangle -p -c", failures)
    if result.image is None:
        return
    shown = subject(result.image)
    counts = {
        "green": sum(1 for _, _, rgb in shown if is_green(rgb)),
        "red": sum(1 for _, _, rgb in shown if is_red(rgb)),
        "blue": sum(1 for _, _, rgb in shown if is_blue(rgb)),
        "white": sum(1 for _, _, rgb in shown if min(rgb[:3]) >= 170 and max(rgb[:3]) - min(rgb[:3]) <= 40),
    }
    print("tangle -p -c: " + ", ".join(f"{n} {name}" for name, n in counts.items()) + " pixels")
    for name, n in counts.items():
        if n < 0.01 * len(shown):
            failures.append(f"tangle -p -c: only {n} {name} pixels of {len(shown)}")
            keep(result, "tangle -p -c", failures)


def check_backslash(work, examples, failures):
    with open(os.path.join(examples, "pipe.txt"), encoding="latin-1") as source:
        preview = work.preview(source.read(), ["-n", "Pipe"], scene_name="back\\slash.inc")[0]
    if "back\\slash.inc\"" not in preview:
        failures.append("backslash: the preview does not name the scene file as it is")
    result = rendered(preview, (160, 120), "backslash", failures)
    if result.image is not None and not subject(result.image):
        failures.append("backslash: nothing shows")
        keep(result, "backslash", failures)


def main():
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    arcweave, examples = sys.argv[1:3]
    failures = []
    with tempfile.TemporaryDirectory(prefix="arcweave-looks-") as folder:
        work = Work(arcweave, folder)
        check_highlight(work, examples, failures)
        check_upright(work, examples, failures)
        check_turns(work, failures)
        check_spheres_and_cylinders(work, examples, failures)
        check_backslash(work, examples, failures)
    for line in failures:
        print("FAILED " + line if not line.startswith("  ") else line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
