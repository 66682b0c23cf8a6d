#!/usr/bin/env python3
"""A pipe given by its corners (-k) renders as straight runs joined by
quarter bends: the program's scene of piping with bends in all three planes,
drawn through orthographic cameras along the three axes, shows tube along
every run and round every bend, and none at the corners themselves, which
lie outside the tube where each bend cuts inside its corner.

    corner_pipe_render.py PROGRAM

Each run is sampled from an eighth to seven eighths of the way, between the
ends of the bends (a bend radius back from each corner), in a view across
it; each bend from an eighth to seven eighths of its quarter circle, and its
corner, in the view along the normal of its plane, where the corner stands
0.41 bend radii from the centre line, more than the tube radius. The checks
first make sure no other part of the pipe stands before or behind a corner
in its view. A failing render is kept in the working folder for a look. Exits
77 (skipped) when povray is missing.
"""
import math
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from ortho_camera import add, along, framing_camera, scale, sub, unit  # noqa: E402
from pixel_colour import is_green  # noqa: E402
from povray_render import SKIPPED, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

# Out along x, up y, up z, back along x, down y, down z: a bend in each
# plane, twice in the xy plane.
CORNERS = [(0, 0, 0), (5, 0, 0), (5, 4, 0), (5, 4, 4), (1, 4, 4), (1, 0, 4), (1, 0, 1)]
BEND_RADIUS = 1.0
TUBE_RADIUS = 0.15
PIXELS = (240, 240)
SHARES = [k / 8 for k in range(1, 8)]
# Looking along each axis; the sky of each is an axis across it.
VIEWS = {"x": ((1, 0, 0), (0, 1, 0)), "y": ((0, 1, 0), (0, 0, 1)), "z": ((0, 0, 1), (0, 1, 0))}


def axis_of(direction):
    return "xyz"[max(range(3), key=lambda i: abs(direction[i]))]


def bends():
    """(corner, arriving, leaving) of each inner corner, all quarter turns."""
    found = []
    for before, corner, after in zip(CORNERS, CORNERS[1:], CORNERS[2:]):
        found.append((corner, unit(sub(corner, before)), unit(sub(after, corner))))
    return found


def bend_points(corner, arriving, leaving):
    """Points of a quarter bend's centre line: it starts a radius before the
    corner and turns about the centre a radius across from there."""
    start = sub(corner, scale(arriving, BEND_RADIUS))
    centre = add(start, scale(leaving, BEND_RADIUS))
    return [add(centre, scale(add(scale(leaving, -math.cos(t)), scale(arriving, math.sin(t))),
                               BEND_RADIUS))
            for t in (share * math.pi / 2 for share in SHARES)]


def run_points(index, shares=SHARES):
    """Points along run INDEX between the bends at its ends (none at the
    pipe's own ends)."""
    a, b = CORNERS[index], CORNERS[index + 1]
    direction = unit(sub(b, a))
    start = a if index == 0 else add(a, scale(direction, BEND_RADIUS))
    end = b if index == len(CORNERS) - 2 else sub(b, scale(direction, BEND_RADIUS))
    return [along(start, end, share) for share in shares]


def pipe_scene(program):
    with tempfile.TemporaryDirectory(prefix="arcweave-corners-") as work:
        with open(os.path.join(work, "pipe.txt"), "w") as out:
            out.write("".join(f"{x} {y} {z}\r\n" for x, y, z in CORNERS))
        subprocess.run([program, "-f", "-b", "-k", str(BEND_RADIUS), "-r", str(TUBE_RADIUS),
                        "pipe.txt", "pipe.inc"], cwd=work, check=True,
                       stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        with open(os.path.join(work, "pipe.inc"), "rb") as source:
            return source.read()


def centre_line():
    """Dense points of the whole centre line, for what stands in front of a corner."""
    points = []
    for index in range(len(CORNERS) - 1):
        points += run_points(index, [k / 64 for k in range(65)])
    for bend in bends():
        points += bend_points(*bend)
    return points


def main():
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    scene = pipe_scene(sys.argv[1])
    failures = []
    images = {}
    for name, (view, sky) in VIEWS.items():
        camera = framing_camera(CORNERS, view, PIXELS, margin=0.1, pad=TUBE_RADIUS, sky=sky)
        result = render(wrapper_scene(camera, "object { Torus_Patch }", ["pipe.inc"]), *PIXELS,
                        files={"pipe.inc": scene})
        failures += [f"view along {name}: {problem}" for problem in result.problems()]
        images[name] = (camera, result)
        if result.image is None:
            return report(failures, images)

    def shows_tube(view, point):
        camera, result = images[view]
        column, row = camera.pixel_of(point)
        return result.image.contains(column, row) and is_green(result.image.rgb(column, row))

    for index in range(len(CORNERS) - 1):
        along_axis = axis_of(sub(CORNERS[index + 1], CORNERS[index]))
        view = next(v for v in VIEWS if v != along_axis)
        for point in run_points(index):
            if not shows_tube(view, point):
                failures.append(f"run {index}: no tube at {point} in the view along {view}")
    per_pixel = PIXELS[0] / images["x"][0].width
    for corner, arriving, leaving in bends():
        view = next(v for v in VIEWS if v not in (axis_of(arriving), axis_of(leaving)))
        for point in bend_points(corner, arriving, leaving):
            if not shows_tube(view, point):
                failures.append(f"bend at {corner}: no tube at {point} in the view along {view}")
        camera = images[view][0]
        here = camera.project(corner)
        blocking = [p for p in centre_line()
                    if math.dist(camera.project(p), here) < TUBE_RADIUS * per_pixel + 2]
        if blocking:
            failures.append(f"corner {corner}: the pipe stands before or behind it in the view "
                            f"along {view}: choose other corners")
        elif shows_tube(view, corner):
            failures.append(f"corner {corner}: tube at the corner in the view along {view}")
    return report(failures, images)


def report(failures, images):
    if failures:
        for name, (_, result) in images.items():
            if result.keep(f"corner_pipe_{name}.png"):
                failures.append(f"render kept in {os.path.abspath(f'corner_pipe_{name}.png')}")
    for line in failures:
        print(line)
    print(f"{len(CORNERS) - 1} runs and {len(CORNERS) - 2} bends checked in three views, "
          f"{'FAILED' if failures else 'ok'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
