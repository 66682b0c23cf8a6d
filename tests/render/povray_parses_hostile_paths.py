#!/usr/bin/env python3
"""Runs the program on seeded hostile paths and has POV-Ray parse every
scene it reports written.

    povray_parses_hostile_paths.py ARCWEAVE [COUNT [SEED]]

The paths: tiny steps, near-duplicate points (closer than the file's sixth
decimal), coordinates from 1e15 to 1e4930 (small steps far out, or steps as
large as the coordinates), and numbers about the largest double, each with
a random choice of -c, -t, -l, -s, -b and -p, now and then a huge or tiny
-r. For every run that reports success (exit status 0), POV-Ray parses and
renders at 1 x 1 pixel the scene file (shown by a scene of its own) and,
with -s, the preview: neither may give an error. A run that stops must stop
with "coordinates too large" or, with -s, with the preview unable to frame
the tube (or on two first points too close to give a direction, with -t,
or on a radius refused), and a path at ordinary coordinates (tiny steps,
near-duplicate points) may not stop for its size. The faults are listed
with their inputs; the last line counts them. Exits 77 (skipped) when
povray is missing.
"""
import os
import random
from decimal import Decimal, localcontext
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from povray_render import SKIPPED, povray_missing, render  # noqa: E402

DEFAULT_COUNT = 300
DEFAULT_SEED = 21
# POV-Ray waits between polls far longer than a one-pixel render takes, so
# several at once cost little.
RUNS_AT_ONCE = 8
TOO_LARGE = "ERROR: coordinates too large to draw the path."
TOO_CLOSE = "ERROR: the first two points are too close to give a direction."
CANNOT_FRAME = "ERROR: the preview cannot frame the tube."


def number(value):
    """A coordinate as an input line holds it: 17 significant digits, or
    more for values a double cannot hold."""
    if isinstance(value, str):
        return value
    return "%.17g" % value


def unit(rng):
    while True:
        v = [rng.uniform(-1, 1) for _ in range(3)]
        s = sum(c * c for c in v)
        if 0.01 < s <= 1:
            return [c / s ** 0.5 for c in v]


def walk(rng, count, step_of, start=(0.0, 0.0, 0.0)):
    points = [list(start)]
    for _ in range(count - 1):
        d = unit(rng)
        step = step_of()
        points.append([p + step * c for p, c in zip(points[-1], d)])
    return points


def tiny_steps(rng):
    """Steps from 1e-8 to 1e-5 among ordinary ones, at ordinary scales."""
    scale = rng.choice([1, 10, 1000, 1e6])
    start = [rng.uniform(-scale, scale) for _ in range(3)]
    tiny = lambda: 10 ** rng.uniform(-8, -5)
    usual = lambda: rng.uniform(0.2, 3)
    return walk(rng, rng.randint(3, 12), lambda: tiny() if rng.random() < 0.5 else usual(), start)


def near_duplicates(rng):
    """An ordinary path with points repeated within a millionth or less,
    each coordinate moved by a few ten-millionths."""
    base = walk(rng, rng.randint(3, 8), lambda: rng.uniform(0.5, 2))
    points = []
    for p in base:
        points.append(p)
        while rng.random() < 0.5:
            points.append([c + rng.choice([0, 1e-7, -1e-7, 4e-7, 5e-7, 6e-7, 1e-6]) for c in p])
    if rng.random() < 0.3:
        points[1] = [c + 1e-7 for c in points[0]]  # even among the first three
    return points


def huge_text(mantissa, exponent):
    return f"{mantissa:.6f}e{exponent}"


def huge_offset(rng):
    """Small steps about a point far out, from 1e15 to 1e20, where a double
    and then the program's own numbers fall short of the steps; written out
    in full, so that the input keeps them."""
    exponent = rng.randint(15, 20)
    offset = Decimal(rng.randint(10 ** 5, 9 * 10 ** 5)).scaleb(exponent - 5)
    start = [offset * rng.choice([1, -1, 0]) for _ in range(2)] + [offset]
    steps = walk(rng, rng.randint(3, 8), lambda: 10 ** rng.uniform(-1, 3))
    with localcontext() as exact:
        exact.prec = 60
        return [[str(c + Decimal(repr(d)).quantize(Decimal("0.001"))) for c, d in zip(start, step)]
                for step in steps]


def huge_steps(rng):
    """A path whose steps are as large as its coordinates, from 1e15 to
    1e4930: beyond the double's range, written as numbers no double holds."""
    exponent = rng.choice([rng.randint(15, 320), rng.randint(300, 310), rng.randint(320, 4930)])
    lines = []
    for _ in range(rng.randint(3, 7)):
        lines.append([huge_text(rng.uniform(-9, 9), exponent - rng.randint(0, 2))
                      for _ in range(3)])
    return lines


def double_edge(rng):
    """Coordinates about the largest double, 1.7976931348623157e308, on
    either side of what a double holds."""
    edge = ["1.7976931348623157e308", "1.79769313486231580e308", "1.79769313486231581e308",
            "1.7976931348623158e308", "1.797693134862315e308", "1e308", "8.98846567431158e307"]
    points = walk(rng, rng.randint(1, 3), lambda: rng.uniform(0.5, 2))
    lines = [[number(c) for c in p] for p in points]
    for _ in range(rng.randint(2, 5)):
        lines.append([rng.choice(edge + ["0", "1", "-" + rng.choice(edge)]) for _ in range(3)])
    return lines


FAMILIES = [(tiny_steps, True), (near_duplicates, True), (huge_offset, False),
            (huge_steps, False), (double_edge, False)]


def make_case(rng):
    family, ordinary = rng.choice(FAMILIES)
    points = family(rng)
    text = "".join(" ".join(number(c) for c in p) + "\n" for p in points)
    options = [o for o, share in (("-c", 0.4), ("-t", 0.3), ("-l", 0.3), ("-b", 0.4),
                                  ("-p", 0.2)) if rng.random() < share]
    if rng.random() < 0.3:
        options += ["-s", "preview.pov"]
    if rng.random() < 0.08:
        radius = rng.choice(["1e300", "1.7e308", "1.7976931348623157e308", "1e-300"])
        options += ["-r", radius]
        ordinary = ordinary and radius == "1e-300"  # a huge tube is far out wherever it is
    return family.__name__, options, text, ordinary


def wrapper(patch_points):
    body = ["#version 3.7;", "global_settings { assumed_gamma 1 }", '#include "colors.inc"',
            '#include "scene.inc"', "object { Torus_Patch }"]
    if patch_points:
        body.append("object { Points }")
    return "\n".join(body) + "\n"


def check(arcweave, index, case):
    """The faults of one case, as lines; none where it holds."""
    name, options, text, ordinary = case
    with tempfile.TemporaryDirectory(prefix="arcweave-hostile-") as folder:
        with open(os.path.join(folder, "in.txt"), "w") as f:
            f.write(text)
        run = subprocess.run([arcweave, *options, "in.txt", "scene.inc"], cwd=folder,
                             capture_output=True)
        where = f"case {index} ({name}, {' '.join(options)})"
        console = run.stdout.decode("latin-1")
        if run.returncode != 0:
            stops = [TOO_CLOSE] if "-t" in options else []
            if "-r" in options:
                stops.append("Invalid radius: ")
            if not ordinary:
                stops += [TOO_LARGE, CANNOT_FRAME] if "-s" in options else [TOO_LARGE]
            if not any(stop in console for stop in stops):
                return [f"{where}: status {run.returncode}\n{console}"
                        f"{run.stderr.decode('latin-1')}\ninput:\n{text}"]
            return []
        with open(os.path.join(folder, "scene.inc"), "rb") as f:
            scene = f.read()
        faults = []
        result = render(wrapper("-p" in options), 1, 1, {"scene.inc": scene})
        if result.errors:
            faults.append(f"{where}: the scene file: {result.errors}\ninput:\n{text}")
        if "-s" in options:
            with open(os.path.join(folder, "preview.pov"), encoding="latin-1") as f:
                preview = render(f.read(), 1, 1)
            if preview.errors:
                faults.append(f"{where}: the preview: {preview.errors}\ninput:\n{text}")
        return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    arcweave = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_COUNT
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else DEFAULT_SEED
    rng = random.Random(seed)
    cases = [make_case(rng) for _ in range(count)]
    with ThreadPoolExecutor(RUNS_AT_ONCE) as pool:
        results = list(pool.map(lambda ic: check(arcweave, *ic), enumerate(cases)))
    faults = [f for r in results for f in r]
    for fault in faults:
        print(fault)
    print(f"{count} hostile paths, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
