#!/usr/bin/env python3
"""Renders the -s preview scene of every example and of seeded random paths
without its floor and checks from the picture that it frames the tube.

    preview_framed.py ARCWEAVE EXAMPLES_FOLDER [SEED...]

Each preview is rendered as it is written (its own camera and lights) with
Declare=No_Floor=1, at 160x120 and, for the examples and the -b runs, at
120x160 and 300x100 too, so that the framing is seen to follow the picture's
shape. In every render:
- POV-Ray gives no error and no warning but those the scene file gives in
  any scene that shows its tube: one "Unnecessary bounding object removed."
  for each bounded_by (without -b) and the one-member warning for a path of
  one piece;
- the subject shows: pixels unlike the background, some of them green;
- no subject pixel lies on the picture's border (first or last row or
  column);
- the subject's pixels span at least half the picture's width or height.
The subject is what the preview frames: the tube, with -p its control-point
spheres too (the preview widens its frame for them). With -c the tangent
cylinders are not framed: only green pixels are the subject there, and
cylinders reaching the border are reported without failing.
More seeds may be given to try other paths (seeds 1 to 12 and 17 pass). A failing
render is kept in the working folder for a look. Exits 77
(skipped) when povray is missing.
"""
import math
import os
import random
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import scene_pieces  # noqa: E402
from pixel_colour import differs, is_green  # noqa: E402
from povray_render import SINGLE_MEMBER_WARNING, SKIPPED, povray_missing, render  # noqa: E402

FIRST = (160, 120)
OTHER_SHAPES = [(120, 160), (300, 100)]
# How far a channel must stray from the background's to be the subject: the
# tube's dimmest shade still stands far from the pale blue background.
BACKGROUND_TOLERANCE = 30
BOUNDING_WARNING = "Unnecessary bounding object removed."
# The way to one of the preview's cameras (35 degrees up, 22.5 degrees from
# the front towards the left, y up): a straight tube along it is seen end on
# from there, so another view must frame it.
VIEW = (-math.cos(math.radians(35)) * math.sin(math.radians(22.5)), math.sin(math.radians(35)),
        -math.cos(math.radians(35)) * math.cos(math.radians(22.5)))
# POV-Ray waits between polls far longer than these small renders take, so
# several at once cost little; each keeps to one render thread.
RENDERS_AT_ONCE = 8
SEEDS = [17, 6]

# Example, its options (from examples/README.md).
EXAMPLES = [("coil", ["-t", "-u", "z"]), ("trefoil", ["-l", "-n", "Knot"]), ("tangle", ["-p"]),
            ("pipe", ["-n", "Pipe", "-u", "z"]),
            ("pipework", ["-k", "0.45", "-r", "0.15", "-n", "Pipework", "-u", "z"])]


def unit(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


def random_unit(rng, flat_axis=None):
    while True:
        v = [rng.uniform(-1, 1) for _ in range(3)]
        if flat_axis is not None:
            v[flat_axis] = 0.0
        if 0.1 < sum(c * c for c in v) <= 1:
            return unit(v)


def turned(rng, direction, flat_axis=None):
    """DIRECTION bent by a random amount, staying in its plane when flat."""
    bend = random_unit(rng, flat_axis)
    share = rng.uniform(0.3, 0.9)
    return unit([d + share * b for d, b in zip(direction, bend)])


def walk(rng, count, step, origin=(0.0, 0.0, 0.0), flat_axis=None):
    """COUNT points of a random walk of steps about STEP long, bending at
    each point; with FLAT_AXIS that coordinate stays the origin's."""
    point, direction = list(origin), random_unit(rng, flat_axis)
    points = [tuple(point)]
    for _ in range(count - 1):
        direction = turned(rng, direction, flat_axis)
        length = step * rng.uniform(0.6, 1.4)
        point = [p + length * d for p, d in zip(point, direction)]
        points.append(tuple(point))
    return points


def straight(rng, count, direction, origin):
    """COUNT points along DIRECTION from ORIGIN at random spacings."""
    t, points = 0.0, []
    for _ in range(count):
        points.append(tuple(o + t * d for o, d in zip(origin, direction)))
        t += rng.uniform(0.5, 1.5)
    return points


def point_lines(points, title):
    return title + "\n" + "".join(" ".join(f"{c:.9g}" for c in p) + "\n" for p in points)


def random_cases(seed):
    """(name, input text, options) of each random path, from SEED."""
    rng = random.Random(seed)
    far = tuple(rng.uniform(-5, 5) for _ in range(3))
    view = unit(VIEW)
    cases = [
        ("tiny", walk(rng, 10, 1e-3, far), ["-r", "0.0001"]),
        ("tiny_thick", walk(rng, 10, 1e-3, far), []),
        ("huge", walk(rng, 10, 1e5, tuple(1e5 * c for c in far)), ["-r", "2000"]),
        ("flat_z", walk(rng, 12, 1.0, (far[0], far[1], 0.0), flat_axis=2), []),
        ("flat_y", walk(rng, 12, 1.0, (far[0], 1.5, far[2]), flat_axis=1), []),
        ("straight", straight(rng, 6, random_unit(rng), far), []),
        ("straight_along_view", [tuple(k * c for c in VIEW) for k in range(0, 6)], []),
        ("straight_along_view_scaled", straight(rng, 5, view, far), []),
        ("start_tangent", walk(rng, 10, 1.0, far), ["-t"]),
        ("points", walk(rng, 10, 1.0, far), ["-p"]),
        ("tangent_cylinders", walk(rng, 10, 1.0, far), ["-c"]),
        ("one_arc", walk(rng, 3, 1.0, far), []),
        # Other up axes: the floor and the views turn with them.
        ("flat_z_up_z", walk(rng, 12, 1.0, (far[0], far[1], 0.0), flat_axis=2), ["-u", "z"]),
        ("walk_up_x", walk(rng, 10, 1.0, far), ["-u", "X"]),
        ("straight_up_z", straight(rng, 6, (0.0, 0.0, 1.0), far), ["-u", "z"]),
    ]
    return [(name, point_lines(points, f"A {name} path, seed {seed}."), options)
            for name, points, options in cases]


def run_program(arcweave, work, input_text, options):
    """Runs ARCWEAVE with -s in WORK: (preview text, scene text) or a failure."""
    input_path = os.path.join(work, "path.txt")
    with open(input_path, "w", encoding="latin-1") as out:
        out.write(input_text)
    preview_path, scene_path = os.path.join(work, "preview.pov"), os.path.join(work, "path.inc")
    run = subprocess.run([arcweave, "-f", *options, "-s", preview_path, input_path, scene_path],
                         capture_output=True, text=True, errors="replace")
    if run.returncode != 0 or not os.path.exists(preview_path):
        return None, f"arcweave {' '.join(options)} ended with {run.returncode}: {run.stderr.strip()}"
    with open(preview_path, encoding="latin-1") as source:
        preview = source.read()
    with open(scene_path, encoding="latin-1") as source:
        return preview, source.read()


def background_colour(preview):
    """The background as the preview's own background statement renders."""
    found = re.search(r"^background \{[^\n]*\}$", preview, re.M)
    scene = "#version 3.7;\nglobal_settings { assumed_gamma 1 }\n" + (found.group(0) if found else "") + "\n"
    result = render(scene, 2, 2, options=["+WT1"])
    if result.image is None or not found:
        return None
    return result.image.rgb(0, 0)


def span_and_border(positions, width, height):
    """Whether POSITIONS touch the border, and their spans across and up."""
    columns = [c for c, _ in positions]
    rows = [r for _, r in positions]
    touches = any(c in (0, width - 1) or r in (0, height - 1) for c, r in positions)
    return touches, max(columns) - min(columns) + 1, max(rows) - min(rows) + 1


def picture_failures(image, background, options):
    """What the picture IMAGE shows wrong, and notes that are no failure."""
    width, height = image.width, image.height
    shown = [(c, r) for c, r in image.positions() if differs(image.rgb(c, r), background, BACKGROUND_TOLERANCE)]
    green = [(c, r) for c, r in shown if is_green(image.rgb(c, r))]
    subject = green if "-c" in options else shown
    if not shown:
        return ["nothing but background"], []
    if not green:
        return [f"{len(shown)} pixels unlike the background, none of them green"], []
    failures, notes = [], []
    touches, across, up = span_and_border(subject, width, height)
    if touches:
        failures.append("the subject touches the border")
    if 2 * across < width and 2 * up < height:
        failures.append(f"the subject spans {across} of {width} columns and {up} of {height} rows")
    if "-c" in options and span_and_border(shown, width, height)[0]:
        notes.append("tangent cylinders reach the border")
    return failures, notes


def scene_warnings(scene):
    """The warnings the scene file gives wherever its tube is shown, sorted:
    one for each bounded_by, and one for a union of a single piece."""
    members = (len(scene_pieces.straight_pieces(scene)) + scene.count("torus{")
               + len(scene_pieces.tangent_cylinders(scene)))
    return sorted([BOUNDING_WARNING] * scene.count("bounded_by{") + ([SINGLE_MEMBER_WARNING] if members == 1 else []))


def check_render(preview, scene, background, options, pixels):
    """(failures, notes, render) of the preview rendered at PIXELS."""
    result = render(preview, *pixels, options=["Declare=No_Floor=1", "+WT1"])
    failures = list(result.errors)
    found = sorted(w.split(": ", 2)[-1] for w in result.warnings)
    if found != scene_warnings(scene):
        failures.append(f"warnings {found}, wanted {scene_warnings(scene)}")
    notes = []
    if result.image is not None:
        more, notes = picture_failures(result.image, background, options)
        failures += more
    return failures, notes, result


def check_case(arcweave, name, input_text, options, shapes):
    """The report lines of one input run with OPTIONS and rendered at each
    of SHAPES, and whether it failed."""
    with tempfile.TemporaryDirectory(prefix="arcweave-preview-") as work:
        preview, scene = run_program(arcweave, work, input_text, options)
        if preview is None:
            return [f"{name} {' '.join(options)}: FAILED", f"  {scene}"], True
        background = background_colour(preview)
        if background is None:
            return [f"{name} {' '.join(options)}: FAILED", "  no background found or rendered"], True
        lines, failed = [], False
        for pixels in shapes:
            failures, notes, result = check_render(preview, scene, background, options, pixels)
            label = run_label(name, options, pixels)
            lines.append(f"{label}: {'FAILED' if failures else 'ok'}")
            lines += [f"  {line}" for line in failures] + [f"  note: {line}" for line in notes]
            if failures:
                failed = True
                kept = re.sub(r"[^\w.-]+", "_", label) + ".png"
                if result.keep(kept):
                    lines.append(f"  render kept in {os.path.abspath(kept)}")
        return lines, failed


def run_label(name, options, pixels):
    return f"{name} {' '.join(options)} at {pixels[0]}x{pixels[1]}".replace("  ", " ")


def all_cases(examples, seeds):
    """(name, input text, options, shapes) of every run."""
    runs = []
    for name, options in EXAMPLES:
        with open(os.path.join(examples, name + ".txt"), encoding="latin-1") as source:
            text = source.read()
        for bounded in ([], ["-b"]):
            runs.append((name, text, options + bounded, [FIRST, *OTHER_SHAPES]))
    for seed in seeds:
        for name, text, options in random_cases(seed):
            runs.append((f"{name} (seed {seed})", text, options, [FIRST]))
            runs.append((f"{name} (seed {seed})", text, options + ["-b"], [FIRST, *OTHER_SHAPES]))
    return runs


def main():
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    arguments = sys.argv[1:]
    arcweave, examples = arguments[:2]
    seeds = [int(s) for s in arguments[2:]] or SEEDS
    cases = all_cases(examples, seeds)
    with ThreadPoolExecutor(RENDERS_AT_ONCE) as pool:
        outcomes = list(pool.map(lambda case: check_case(arcweave, *case), cases))
    for lines, _ in outcomes:
        print("\n".join(lines))
    failed = sum(failed for _, failed in outcomes)
    print(f"{len(cases)} runs checked, {failed} failed")
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
