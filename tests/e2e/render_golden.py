#!/usr/bin/env python3
"""Renders the scene file of every golden case that ends normally with POV-Ray.

Each scene is included by a small wrapper scene framed on its path and
rendered at a small size. A case fails when POV-Ray exits non-zero or prints
any error or warning other than the one it gives for every bounded torus.
Exits 77 (skipped) when povray is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ left beside the cases by a test run
import golden_case  # noqa: E402

EXPECTED_WARNING = "Unnecessary bounding object removed."
# A path of three points is a union of one arc (or of none, when its points
# are one), which POV-Ray warns about.
SINGLE_MEMBER_WARNING = "Should have at least 2 objects in csg."


def is_option(arg):
    if arg in ("", "-"):
        return False
    return arg[0] == "-" or (arg[0] == "/" and "/" not in arg[1:])


def case_options(args):
    """The patch name, -p and the scene file name from a case's command line."""
    name, points, i = "Torus_Patch", False, 0
    while i < len(args) and is_option(args[i]):
        if args[i] == "--":
            i += 1
            break
        letter = args[i][1].upper()
        if letter == "N" and i + 1 < len(args):
            name = args[i + 1][:40]
        elif letter == "P":
            points = True
        if letter in "NRKSMDU":
            i += 1
        i += 1
    return name, points, args[i + 1].replace("@folder/", "")


def frame(scene_text):
    """Centre and size of the box around every point the pieces pass through."""
    triples = re.findall(r"translate <\s*([-0-9.]+),\s*([-0-9.]+),\s*([-0-9.]+)>", scene_text)
    triples += re.findall(r"^      <\s*([-0-9.]+),\s*([-0-9.]+),\s*([-0-9.]+)>,\r?$", scene_text, re.M)
    if not triples:  # a union of no pieces
        return [0, 0, 0], 1.0
    points = [tuple(float(c) for c in t) for t in triples]
    lows = [min(p[i] for p in points) for i in range(3)]
    highs = [max(p[i] for p in points) for i in range(3)]
    centre = [(lo + hi) / 2 for lo, hi in zip(lows, highs)]
    size = max(max(hi - lo for lo, hi in zip(lows, highs)), 1.0)
    return centre, size


def wrapper(include, name, points, centre, size):
    cx, cy, cz = centre
    d = size * 1.6 + 2
    return f"""#version 3.7;
global_settings {{ assumed_gamma 1 }}
#include "colors.inc"
#include "{include}"
camera {{ location <{cx + d * 0.6}, {cy + d * 0.5}, {cz - d}> look_at <{cx}, {cy}, {cz}> }}
light_source {{ <{cx + d}, {cy + 2 * d}, {cz - 2 * d}> color White }}
background {{ color rgb <0.2, 0.2, 0.3> }}
object {{ {name} }}
{"object { Points }" if points else ""}
"""


def problems(output, single_arc):
    bad = []
    for line in output.splitlines():
        if "Stream to console" in line:  # POV-Ray's list of its own settings
            continue
        lowered = line.lower()
        if single_arc and SINGLE_MEMBER_WARNING in line:
            continue
        if ("error" in lowered or "warning" in lowered) and EXPECTED_WARNING not in line:
            bad.append(line.strip())
    return bad


def main():
    if shutil.which("povray") is None:
        print("povray is not installed: skipped")
        return 77
    cases_dir = sys.argv[1]
    failures, rendered = 0, 0
    for case in sorted(os.listdir(cases_dir)):
        path = os.path.join(cases_dir, case)
        if not os.path.isdir(path):
            continue
        status = golden_case.case_file(path, "status")
        console = golden_case.case_file(path, "console")
        if status is None or console is None:
            continue
        if status.strip() != b"0" or not console.endswith(b"Thanks for using ARCWEAVE!\r\n"):
            continue
        args = golden_case.case_file(path, "args").decode("latin-1").splitlines()
        name, points, scene_name = case_options(args)
        scene = golden_case.case_folder(path, "expect")[scene_name]
        scene_text = scene.decode("latin-1")
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "path.inc"), "wb") as out:
                out.write(scene)
            centre, size = frame(scene_text)
            with open(os.path.join(work, "wrapper.pov"), "w") as out:
                out.write(wrapper("path.inc", name, points, centre, size))
            run = subprocess.run(
                ["povray", "+Iwrapper.pov", "+Oimage.png", "+W80", "+H60", "-D", "-V"],
                cwd=work, capture_output=True, text=True, errors="replace",
                env=dict(os.environ, HOME=work))
            single_arc = scene_text.count("torus{") + scene_text.count("cylinder{") <= 1
            found = problems(run.stdout + run.stderr, single_arc)
            rendered += 1
            if run.returncode != 0 or found or not os.path.exists(os.path.join(work, "image.png")):
                failures += 1
                print(f"{case}: povray exit {run.returncode}")
                for line in found[:10]:
                    print(f"  {line}")
    print(f"{rendered} scenes rendered, {failures} failed")
    return 1 if failures or rendered == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
