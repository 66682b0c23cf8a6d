#!/usr/bin/env python3
"""Runs the program and the reference model on seeded random inputs and
fails on the first difference in standard output, standard error, the files
left in the run's folder or the exit status.

    compare_with_model.py PROGRAM COUNT SEED [--rules=built|all|NAME,...]

The inputs mix point lines of many number forms, blank and comma lines, bad
lines, all three line ends, straight runs along the axes and diagonals
(turning back, repeated points, continuing along the tangent they arrive
on, along an axis away from it), bends right after an arc that arrived
along an axis, whole steps in tilted planes, paths round a circle in major arcs, arcs whose radius lies
near the Sturm threshold, random-path directives, and command lines with
every option but -s (-b, -l and -q among them, -l inputs often ending on
their first point again), -r radii good and bad (large ones bending tighter
than the tube), -k's pipes from corners (piping on a grid whose bends fit,
just fit or do not, corners in space, corners nearly in line or nearly
reversing, -l polygons, -k with -t, and bend radii good and bad), -u axes
good and bad, patch names good and bad, "--", absolute paths, "-" for
standard input and
output, an existing scene file answered from standard input, help, version
and unacceptable command lines.

The hardening rules of model_rules.py that the program does not have yet
are left out: the model runs without them and their inputs are not made.
BUILT_RULES lists the ones it has; --rules overrides it for one run.

Each run of the program has a fresh temporary folder of its own. On a
difference the case and both sides' outcomes are kept in a new folder whose
name is reported, and the program is run once more on the same case to tell
a difference that repeats from one that does not. Exits 77 (skipped) when
numpy is missing.
"""
import importlib.util
import math
import os
import random
import signal
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from decimal import Decimal

SYSTEM_PYTHON = "/usr/bin/python3"

if importlib.util.find_spec("numpy") is None:
    # The system's Python may have numpy where the one first on PATH has not.
    if os.path.exists(SYSTEM_PYTHON) \
            and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and not os.environ.get("ARCWEAVE_MODEL_REEXEC"):
        os.environ["ARCWEAVE_MODEL_REEXEC"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("numpy is not installed: skipped")
    sys.exit(77)

# Only once numpy is known to be there:
import reference_model as model  # noqa: E402
from model_command_line import OWN_IDENTIFIERS, PREVIEW_IDENTIFIERS  # noqa: E402
from model_files import DIRECTORY, World  # noqa: E402
from model_rules import (ALL_RULES, BYTE_ORDER_MARK, CUT_DIRECTIVE, CUT_NUMBER,  # noqa: E402
                         EMPTY_NAMES, NUMBERS_TOO_LARGE, ONE_WRITTEN_POINT, POVRAY_DOUBLES,
                         PREVIEW_NAMES, TABS_SEPARATE, USAGE_ON_STDERR)

# The hardening rules the program has so far; add each one as it lands.
BUILT_RULES = frozenset({"tabs", "bom", "cut-number", "cut-directive", "bad-line-report",
                         "too-large", "long-line-report", "directive-report", "shown-text",
                         "usage-on-stderr", "empty-names", "povray-doubles", "one-written-point",
                         "preview-names"})

# Where the folder's absolute path stands in a case's command line.
FOLDER_MARK = "@folder"
INPUT_NAME = "in.txt"
SCENE_NAME = "out.inc"
SUBFOLDER = "sub"
OLD_SCENE = b"precious\r\n"


# ------------------------------------------------------------ numbers and lines

def random_number(rnd):
    k = rnd.random()
    if k < 0.5:
        return "%.*f" % (rnd.randint(0, 4), rnd.uniform(-3, 3))
    if k < 0.6:
        return rnd.choice(["0", "-0", "1", "-1", "0.5", "2", "1e3", ".25", "-3.", "+2", "1E-2"])
    if k < 0.7:
        return "%.3e" % rnd.uniform(-1e6, 1e6)
    if k < 0.8:
        return str(rnd.randint(-20, 20))
    return "%.*f" % (rnd.randint(0, 6), rnd.uniform(-10, 10))


def point_text(rnd, point, rules):
    """A point line for exact decimal coordinates, in one of several spellings."""
    texts = [decimal_text(rnd, c) for c in point]
    separators = [" ", " ", ",", ", ", "  "] + (["\t", " \t"] if TABS_SEPARATE in rules else [])
    separator = rnd.choice(separators)
    return separator.join(texts)


def decimal_text(rnd, value):
    """An exact decimal written plainly, with trailing zeros, or in exponent form."""
    text = format(value.normalize(), "f")
    k = rnd.random()
    if k < 0.15 and "." not in text:
        return text + ".0"
    if k < 0.25 and value != 0:
        return format(value, "e")
    return text


def random_line(rnd, rules):
    k = rnd.random()
    if k < 0.85:
        return " ".join(random_number(rnd) for _ in range(3))
    if k < 0.9:
        return ""
    if k < 0.95:
        return rnd.choice([" , ", "\t"]) if TABS_SEPARATE in rules else " , "
    return ",".join(random_number(rnd) for _ in range(3))


# ------------------------------------------------------------ straight runs

AXES = [(1, 0, 0), (0, 1, 0), (0, 0, 1)]
DIRECTIONS = AXES + [(1, 1, 0), (1, 0, 1), (0, 1, 1), (1, 1, 1), (1, -1, 0), (0, 1, -1)]
# Steps that binary fractions hold exactly, and some that they do not.
STEPS = ["1", "1", "2", "0.5", "0.25", "3", "1000", "0.001", "0.1", "0.3", "1e-7"]


def scaled(direction, factor):
    return tuple(Decimal(c) * factor for c in direction)


def plus(a, b):
    return tuple(x + y for x, y in zip(a, b))


def perpendicular(rnd, direction):
    """An axis or diagonal at right angles to `direction`."""
    choices = [d for d in DIRECTIONS if sum(a * b for a, b in zip(d, direction)) == 0]
    return rnd.choice(choices)


@dataclass
class Walk:
    """A path on a grid of exact decimals: straight on, quarter turns, turning
    back and repeated points, so that many fits are exactly straight."""
    point: tuple
    direction: tuple
    step: Decimal

    def move(self, rnd):
        k = rnd.random()
        if k < 0.45:
            steps = rnd.choice([1, 1, 2, 3])
            self.point = plus(self.point, scaled(self.direction, self.step * steps))
        elif k < 0.7:
            # A quarter turn: the next point after it lies along the new direction.
            turn = perpendicular(rnd, self.direction)
            self.point = plus(self.point, scaled(plus(self.direction, turn), self.step))
            self.direction = turn
        elif k < 0.82:
            self.direction = tuple(-c for c in self.direction)
            self.point = plus(self.point, scaled(self.direction, self.step))
        elif k < 0.92:
            pass  # the same point again
        else:
            self.point = plus(self.point, scaled(rnd.choice(DIRECTIONS), self.step))
        return self.point


def new_walk(rnd):
    start = tuple(Decimal(rnd.randint(-5, 5)) for _ in range(3))
    return Walk(start, rnd.choice(DIRECTIONS), Decimal(rnd.choice(STEPS)))


def straight_start(rnd, walk, tangent_start):
    """The first three points of a walk: in line, in any order, repeated or all equal."""
    p, d, s = walk.point, walk.direction, walk.step
    if tangent_start:
        behind = plus(p, scaled(d, -s * rnd.choice([1, 2])))
        k = rnd.random()
        if k < 0.15:
            return [behind, p, p]  # the third point repeats the second
        if k < 0.25:
            walk.direction = tuple(-c for c in d)
            walk.point = behind
            return [behind, p, behind]  # straight back to the first
        return [behind, p, walk.move(rnd)]
    a, b, c = p, plus(p, scaled(d, s)), plus(p, scaled(d, 2 * s))
    first = rnd.choice([[a, b, c], [a, b, c], [a, c, b], [b, a, c], [a, a, b], [a, b, b],
                        [a, a, a], [a, b, a], [c, b, a], [a, a, c], [c, a, a], [b, b, a]])
    walk.point = first[2]
    # The path goes on along its last move, or along d if it has not moved.
    moves = [plus(q, tuple(-v for v in p0)) for p0, q in zip(first, first[1:])]
    last = next((v for v in reversed(moves) if any(v)), None)
    if last is not None and sum(x * y for x, y in zip(last, d)) < 0:
        walk.direction = tuple(-c for c in d)
    return first


def tangent_start_too_close(rnd):
    """-t with the first two points equal, just closer than 0.000001, or just not."""
    second = tuple(Decimal(rnd.randint(-3, 3)) for _ in range(3))
    gap = Decimal(rnd.choice(["0", "0.0000009", "0.00000099999", "0.000001", "0.0000011",
                              "0.00001"]))
    first = plus(second, scaled(rnd.choice(DIRECTIONS[:4]), gap))
    third = plus(second, (Decimal(1), Decimal(1), Decimal(0)))
    return [first, second, third]


def axis_run(rnd, tangent_start):
    """Points along an axis through a point off it (3 12 0 / 3 12 1 / 3 12 3),
    where the fits find no plane; and the walk that goes on from there."""
    axis = rnd.randrange(3)
    direction = AXES[axis]
    start = [Decimal(rnd.choice([3, -7, 12, 0.5, 100])) for _ in range(3)]
    start[axis] = Decimal(rnd.randint(-2, 2))
    start = tuple(start)
    sign = rnd.choice([1, 1, -1])
    distances = rnd.choice([[0, 1, 3], [0, 1, 2], [0, 2, 1], [0, 0.5, 4], [0, 1, 1000],
                            [0, 1e-3, 2e-3], [0, 1, 0]])
    points = [plus(start, scaled(direction, sign * Decimal(str(t)))) for t in distances]
    walk = Walk(points[-1], tuple(sign * c for c in direction), Decimal(rnd.choice(STEPS)))
    if tangent_start and rnd.random() < 0.5:
        # The tangent off the axis, the path along it from there.
        points[0] = plus(points[1], scaled(rnd.choice(DIRECTIONS), Decimal(-1)))
    return points, walk


def bend_after_axis_arc(rnd):
    """A straight run along an axis, a quarter turn that arrives along another
    axis (its end tangent level but for rounding), then bends:
    0 0 0 / 1 0 0 / 2 0 0 / 3 1 0 / 4 2 0 / 5 2 1, shifted and scaled."""
    d = rnd.choice(AXES + [tuple(-c for c in a) for a in AXES])
    e = perpendicular(rnd, d)
    f = rnd.choice(DIRECTIONS)
    step = Decimal(rnd.choice(["1", "1", "2", "0.5", "3", "0.1", "1000"]))
    origin = tuple(Decimal(rnd.randint(-5, 5)) for _ in range(3))
    offsets = [(0, 0), (1, 0), (2, 0), (3, 1), (4, 2), (5, 2)]
    points = [plus(origin, scaled(plus(scaled(d, Decimal(i)), scaled(e, Decimal(j))), step))
              for i, j in offsets]
    points[-1] = plus(points[-1], scaled(f, step * rnd.choice([0, 1, 1, 2])))
    for _ in range(rnd.randint(0, 3)):
        turn = tuple(Decimal(rnd.randint(-2, 2)) for _ in range(3))
        points.append(plus(points[-1], scaled(turn, step)))
    return points


def integer_steps(rnd):
    """Points a few whole steps from each other: chords along axes and
    diagonals in tilted planes, where a chord lies level but for rounding
    in the fit's own frame."""
    step = Decimal(rnd.choice(["1", "1", "0.5", "3", "0.1"]))
    points = [tuple(Decimal(rnd.choice([0, 0, rnd.randint(-5, 5)])) for _ in range(3))]
    turns = []
    if rnd.random() < 0.5:
        # A body diagonal, then a face diagonal (most often across x, about
        # which the fit turns first): often the first chord lies so.
        face = [rnd.choice([-1, 1]) for _ in range(3)]
        face[rnd.choice([0, 0, 1, 2])] = 0
        turns = [tuple(rnd.choice([-1, 1]) for _ in range(3)), tuple(face)]
    for _ in range(rnd.randint(2, 6) - len(turns)):
        turns.append(tuple(rnd.randint(-2, 2) for _ in range(3)))
    for turn in turns:
        points.append(plus(points[-1], scaled(turn, step)))
    return points


# ------------------------------------------------------------ three-quarter arcs

def circle_basis(rnd):
    """Two unit axes of a circle's plane: an axis plane, or one turned at random."""
    if rnd.random() < 0.5:
        u, v = rnd.sample(AXES + [tuple(-c for c in a) for a in AXES[:2]], 2)
        if sum(a * b for a, b in zip(u, v)) == 0:
            return tuple(map(float, u)), tuple(map(float, v))
    while True:
        n = [rnd.gauss(0, 1) for _ in range(3)]
        u = [rnd.gauss(0, 1) for _ in range(3)]
        length = math.sqrt(sum(c * c for c in n))
        n = [c / length for c in n]
        u = [a - sum(x * y for x, y in zip(u, n)) * b for a, b in zip(u, n)]
        length = math.sqrt(sum(c * c for c in u))
        if length > 0.1:
            u = [c / length for c in u]
            v = [n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]]
            return tuple(u), tuple(v)


def around_circle(rnd, tangent_start):
    """Points that go on round one circle, most steps half a turn or more, so
    that most arcs are major ones (three quarters and more), with -b's box
    reaching the circle's extremes on the kept arc."""
    centre = [rnd.choice([0.0, rnd.uniform(-5, 5)]) for _ in range(3)]
    radius = rnd.choice([1.0, 2.5, 0.3, 100.0, rnd.uniform(0.01, 10)])
    u, v = circle_basis(rnd)

    def at(angle):
        return tuple(c + radius * (math.cos(angle) * a + math.sin(angle) * b)
                     for c, a, b in zip(centre, u, v))

    angle = rnd.choice([rnd.uniform(0, 2 * math.pi), 0.0, math.pi])
    sweep = rnd.choice([1.5, 1.5, 1.25, 1.9, 1.0, rnd.uniform(1.05, 1.95)]) * math.pi
    if tangent_start:
        along = tuple(-math.sin(angle) * a + math.cos(angle) * b for a, b in zip(u, v))
        points = [tuple(p - t for p, t in zip(at(angle), along)), at(angle), at(angle + sweep)]
    else:
        points = [at(angle), at(angle + sweep / 2), at(angle + sweep)]
    angle += sweep
    for _ in range(rnd.randint(0, 3)):
        angle += rnd.choice([1.5, 1.0, 0.5, rnd.uniform(0.1, 1.95)]) * math.pi
        points.append(at(angle))
    return points


# ------------------------------------------------------------ arcs near the Sturm threshold

STURM_TUBE_RADII = 4000


def near_threshold(rnd, tube):
    """A radius at, just below or just above 4000 tube radii."""
    offset = rnd.choice([0, 0, 1e-12, -1e-12, 1e-6, -1e-6, 1e-3, -1e-3])
    return STURM_TUBE_RADII * float(tube) * (1 + offset)


def circle_start(rnd, tube, tangent_start):
    """First points on a circle of a radius near the threshold: three on it,
    or with -t a tangent along x and one point on the circle it touches."""
    radius = near_threshold(rnd, tube)
    angle = rnd.choice([0.002, 0.01, 0.05, 1.0])
    if tangent_start:
        return [(-1.0, 0.0, 0.0), (0.0, 0.0, 0.0),
                (radius * math.sin(angle), radius * (1 - math.cos(angle)), 0.0)]
    start = rnd.uniform(0, 2 * math.pi)
    return [(radius * math.cos(start + k * angle), radius * math.sin(start + k * angle), 0.0)
            for k in range(3)]


def tube_radius(options):
    """The tube radius the options give, or the default where -r is not valid."""
    try:
        radius = float(options.get("-r", "0.05"))
    except ValueError:
        return 0.05
    return radius if 0 < radius < 1e300 else 0.05


def float_point_text(point):
    return " ".join("%.17g" % c for c in point)


# ------------------------------------------------------------ directives

def directive_lines(rnd):
    k = rnd.random()
    if k < 0.45:
        # A reachable box and a generous radius: a few tries a point.
        word = rnd.choice(["R", "r", "Rings follow"])
        radius = rnd.choice(["3", "4.5", "8"])
        return [word, f"{rnd.randint(1, 3)} {rnd.randint(-99999, 99999)} {radius}",
                "-3 -3 -3", "3 3 3"]
    if k < 0.8:
        # Most candidates too far: many draws thrown away a try.
        radius = rnd.choice(["1", "1.5"])
        return ["R", f"{rnd.randint(1, 2)} {rnd.randint(-99999, 99999)} {radius}",
                "-6 -6 -6", f"6 {rnd.choice(['6', '7', '5'])} 6"]
    # A box out of reach: every try takes its first draw.
    radius = rnd.choice(["1", "2.5", "0.5", "0"])
    return ["R", f"{rnd.randint(1, 4)} {rnd.randint(-1000, 1000)} {radius}",
            "100 100 100", "101 102 103"]


def cut_directive(rnd):
    """A directive the data's end cuts off (it must come last)."""
    return rnd.choice([["R"], ["R", "5"], ["R", "5 7 1.5"], ["R", "2 7 1.5", "-3 -3 -3"],
                       ["R", "2 7 1.5", "-3 -3 -3", "3 3"]])


def over_long_fields(rnd):
    """A directive with a field longer than its limit, or exactly at it."""
    count = rnd.choice(["0" * 31 + "2", "0" * 32 + "2"])
    corner = rnd.choice(["1" + "0" * 63, "1" + "0" * 64, "-3." + "0" * 61, "-3." + "0" * 62])
    return ["R", f"{count} 7 3", f"{corner} -3 -3", "3 3 3"]


# ------------------------------------------------------------ corners (-k)

GOOD_BEND_RADII = ["1", "1", "0.5", "0.5", "0.25", "2", "0.3", "0.1", "3", "1e-3", "2.5E-1",
                   "1E+2", "1e-6", "7"]
# All directions of the grid: axes, face and body diagonals, both ways.
GRID_DIRECTIONS = DIRECTIONS + [tuple(-c for c in d) for d in DIRECTIONS]


def piping_corners(rnd, count, bend_radius=None):
    """Corners on a grid of exact decimals, as plant piping is laid out: runs
    of whole steps along axes and diagonals, quarter turns between them most
    often, other turns, a corner the run goes straight on through, now and
    then one that turns straight back or is given twice. Steps are often
    twice the bend radius or the radius itself, so that the bends of quarter
    turns exactly fill a run of a step between two of them, or at an end."""
    step = Decimal(rnd.choice(["1", "1", "2", "0.5", "3", "0.1", "10"]))
    if bend_radius is not None and rnd.random() < 0.5:
        step = Decimal(bend_radius) * rnd.choice([2, 2, 1, 3])
    point = tuple(Decimal(rnd.randint(-5, 5)) for _ in range(3))
    direction = rnd.choice(AXES)
    corners = [point]
    for _ in range(count - 1):
        k = rnd.random()
        if k < 0.5:
            direction = perpendicular(rnd, direction)
        elif k < 0.62:
            pass  # straight on through the corner
        elif k < 0.66:
            direction = tuple(-c for c in direction)
        elif k < 0.74:
            corners.append(point)
            continue
        else:
            direction = rnd.choice(GRID_DIRECTIONS)
        point = plus(point, scaled(direction, step * rnd.choice([1, 1, 2, 3])))
        corners.append(point)
    return corners


def corners_in_space(rnd, count):
    """Corners anywhere, of no particular direction, at one of a few scales."""
    size = rnd.choice([1.0, 10.0, 0.01, 1000.0, 3.0])
    centre = [rnd.choice([0.0, rnd.uniform(-50, 50)]) for _ in range(3)]
    return [tuple(c + rnd.uniform(-size, size) for c in centre) for _ in range(count)]


def nearly_parallel_corners(rnd):
    """Three corners whose runs are in line, or turn straight back, but for a
    small angle about the straight-run sine; and a fourth corner."""
    angle = rnd.choice([0.0, 1e-7, 4.9e-7, 5e-7, 5.1e-7, 7e-7, 1e-6, 2e-6, 1e-4])
    along = rnd.choice([1.0, 1.0, 3.0, 0.5])
    back = -1.0 if rnd.random() < 0.4 else 1.0
    u, v = circle_basis(rnd)
    origin = [rnd.choice([0.0, rnd.uniform(-5, 5)]) for _ in range(3)]
    first = tuple(origin)
    second = tuple(o + 2 * a for o, a in zip(origin, u))
    third = tuple(p + along * (back * math.cos(angle) * a + math.sin(angle) * b)
                  for p, a, b in zip(second, u, v))
    fourth = tuple(p + 2 * b for p, b in zip(third, v))
    return [first, second, third, fourth][:rnd.choice([3, 4, 4])]


def corner_lines(rnd, options, rules):
    """The input of a -k run: corners of piping, in space, or nearly in line
    or reversing, with the lines any input may have among them."""
    lines = []
    if rnd.random() < 0.1:
        lines.append(rnd.choice(["Pipe run 4", "text first", "", "R", "1 2"]))
    k = rnd.random()
    if k < 0.5:
        radius = options["-k"] if options["-k"] in GOOD_BEND_RADII else None
        corners = [point_text(rnd, p, rules)
                   for p in piping_corners(rnd, rnd.randint(2, 9), radius)]
    elif k < 0.75:
        corners = [float_point_text(p) for p in corners_in_space(rnd, rnd.randint(2, 7))]
    elif k < 0.9:
        corners = [float_point_text(p) for p in nearly_parallel_corners(rnd)]
    elif k < 0.95:
        corners = rnd.choice([["0 0 0", "1e4932 0 0", "1e4932 1 0"],
                              ["-1e2466 0 0", "1e2466 0 0", "1e2466 1 0"],
                              ["0 0 0", "1e4931 0 0", "1e4931 1e4931 0", "0 1e4931 0"]])
    else:
        corners = [point_text(rnd, p, rules) for p in piping_corners(rnd, rnd.randint(0, 1))]
    for i, corner in enumerate(corners):
        lines.append(corner)
        if rnd.random() < 0.08:
            lines.append(rnd.choice(["", " , ", "not a corner" if i == 0 else ""]))
    k = rnd.random()
    if k < 0.06:
        lines.append(bad_line(rnd))
    elif k < 0.1:
        lines += directive_lines(rnd)
    return lines


# ------------------------------------------------------------ long and odd lines

LINE_BUFFER = 255


def long_line(rnd, rules):
    """A point line longer than the line buffer: the cut falls after the three
    numbers, or, once cut numbers are refused, anywhere about the third."""
    head = "1 2 "
    if CUT_NUMBER in rules and rnd.random() < 0.6:
        tail = rnd.choice(["3.14159", "3 4", " 3", "3"])
        pad = rnd.randint(LINE_BUFFER - len(head) - 8, LINE_BUFFER - len(head) + 2)
        return head + " " * pad + tail + " 9" * rnd.randint(0, 3)
    pad = rnd.randint(0, LINE_BUFFER - len(head) - 6)
    rest = rnd.choice(["4" * 300, " " * 300 + "5", " x" * 150, "," * 260 + "6.5"])
    return head + " " * pad + "3" + rest


def bad_line(rnd):
    return rnd.choice(["# a comment", "1 2", "1 x 3", "x", " R", "+ 1 2", "1e5000 0 0",
                       "tab\tin it", "\x01\x02 bytes", "\xe9 1 2", "long " + "y" * 120])


def huge_lines(rnd):
    """Coordinates near the end of the range, where a fit or a box overflows."""
    return rnd.choice([
        ["0 0 0", "1e2467 0 0", "2 1 0", "3 1 -1"],
        ["0 0 0", "5e2466 5e2466 0", "2e2466 0 0", "3e2466 1e2466 1e2466"],
        ["1e4930 0 0", "0 1e4930 0", "-1e4930 0 0"],
        ["0 0 0", "1 0 0", "1 1 0", "R", "2 5 1", "-1e3000 -1e3000 -1e3000",
         "1e3000 1e3000 1e3000"],
    ])


def edge_of_doubles_lines(rnd):
    """Coordinates about the largest double, whose six-decimal text POV-Ray
    reads as a finite double or not; and far out, where a tangent cylinder's
    two ends are one double."""
    edge = rnd.choice(["1.7976931348623157e308", "1.79769313486231580e308",
                       "1.79769313486231581e308", "1.7976931348623158e308", "1e308"])
    offset = rnd.choice(["1e15", "9e15", "1e16", "2e16", "1e17", "1e20"])
    return rnd.choice([
        ["0 0 0", "1 0 0", f"{edge} 0 0"],
        ["0 0 0", "1 1 0", "2 0 0", f"{edge} 1 0", "3 1 -1"],
        [f"{edge} 0 0", f"{edge} 1 0", f"{edge} 0 1"],
        [f"{offset} 0 0", f"{offset} 1 0", f"{offset} 1 1", f"{offset} 3 1"],
        [f"0 0 {offset}", f"1 0 {offset}", f"2 0 {offset}", f"3 0 {offset}"],
        ["0 0 0", f"{edge} {edge} 0", f"0 {edge} 0"],
    ])


def near_duplicate_lines(rnd):
    """An ordinary path with points closer than the file's sixth decimal to
    the one before, straight on and after a bend, and such a closing."""
    base = rnd.choice([["0 0 0", "1 0 0", "2 0 0"], ["0 0 0", "1 1 0", "2 0 0"],
                       ["1 2 3", "2 2 3", "2 3 3"]])
    lines = list(base)
    x, y, z = (Decimal(c) for c in base[-1].split())
    for _ in range(rnd.randint(1, 4)):
        d = Decimal(rnd.choice(["0.0000001", "0.0000004", "0.0000005", "0.0000006", "-0.0000003"]))
        axis = rnd.randrange(3)
        x, y, z = (x + d if axis == 0 else x, y + d if axis == 1 else y, z + d if axis == 2 else z)
        lines.append(f"{x} {y} {z}")
        if rnd.random() < 0.5:
            x, y, z = x + 1, y + rnd.choice([0, 1]), z
            lines.append(f"{x} {y} {z}")
    if rnd.random() < 0.3:
        lines.append(rnd.choice(["0.0000001 0 0", "1 2 3.0000002"]))
    return lines


# ------------------------------------------------------------ the path's lines

def first_lines(rnd, options, rules):
    """The lines before and of the first three points; and the walk they start, if any."""
    tangent_start = "-t" in options
    tube = tube_radius(options)
    lines = []
    if rnd.random() < 0.1:
        lines.append(rnd.choice(["R", "text first", "", "1 2"]))
    k = rnd.random()
    walk = None
    if k < 0.22:
        lines += [random_line(rnd, rules) for _ in range(3)]
    elif k < 0.52:
        walk = new_walk(rnd)
        lines += [point_text(rnd, p, rules) for p in straight_start(rnd, walk, tangent_start)]
    elif k < 0.62:
        points, walk = axis_run(rnd, tangent_start)
        lines += [point_text(rnd, p, rules) for p in points]
    elif k < 0.66:
        lines += [point_text(rnd, p, rules) for p in bend_after_axis_arc(rnd)]
    elif k < 0.75:
        lines += [point_text(rnd, p, rules) for p in integer_steps(rnd)]
    elif k < 0.83:
        lines += [float_point_text(p) for p in around_circle(rnd, tangent_start)]
    elif k < 0.93:
        lines += [float_point_text(p) for p in circle_start(rnd, tube, tangent_start)]
    elif tangent_start:
        lines += [point_text(rnd, p, rules) for p in tangent_start_too_close(rnd)]
    else:
        lines += [random_line(rnd, rules) for _ in range(rnd.randint(0, 2))]  # often too few
    return lines, walk


def later_lines(rnd, walk, rules):
    """Every line after the first three points."""
    lines = []
    for _ in range(rnd.randint(0, 6)):
        k = rnd.random()
        if k < 0.35:
            lines += [random_line(rnd, rules) for _ in range(rnd.randint(1, 4))]
        elif k < 0.65:
            walk = walk or new_walk(rnd)
            lines += [point_text(rnd, walk.move(rnd), rules) for _ in range(rnd.randint(1, 5))]
        elif k < 0.75 and lines:
            lines.append(lines[-1])  # a repeated line, often a repeated point
        elif k < 0.9:
            lines += directive_lines(rnd)
            walk = None
        else:
            lines.append(long_line(rnd, rules))
    k = rnd.random()
    if k < 0.1:
        lines.append(bad_line(rnd))
        lines += [random_line(rnd, rules) for _ in range(rnd.randint(0, 2))]
    elif k < 0.15:
        lines += over_long_fields(rnd) if CUT_NUMBER in rules else directive_lines(rnd)
    elif k < 0.2 and CUT_DIRECTIVE in rules:
        lines += cut_directive(rnd)
    return lines


def input_bytes(rnd, options, rules):
    k = rnd.random()
    if NUMBERS_TOO_LARGE in rules and k < 0.05:
        lines = huge_lines(rnd)
    elif "-k" in options:
        lines = corner_lines(rnd, options, rules)
    elif POVRAY_DOUBLES in rules and k < 0.1:
        lines = edge_of_doubles_lines(rnd)
    elif ONE_WRITTEN_POINT in rules and k < 0.15:
        lines = near_duplicate_lines(rnd)
    else:
        lines, walk = first_lines(rnd, options, rules)
        lines += later_lines(rnd, walk, rules)
        if "-l" in options and rnd.random() < 0.4:
            # The loop's first point again, as an input that closes itself
            # would have it; often last, sometimes with more path after it.
            first = lines[1 if "-t" in options and len(lines) > 1 else 0] if lines else "0 0 0"
            lines.insert(rnd.choice([len(lines)] * 3 + list(range(len(lines) + 1))), first)
    end = rnd.choice(["\r\n", "\n", "\r"]).encode()
    data = end.join(line.encode("latin-1") for line in lines)
    if rnd.random() < 0.7:
        data += end
    if BYTE_ORDER_MARK in rules and rnd.random() < 0.1:
        data = b"\xef\xbb\xbf" + data
    return data


# ------------------------------------------------------------ command lines

GOOD_RADII = ["0.05", "0.2", "2.5E-1", ".5", "5.", "1e-3", "0.1", "3", "1E+2", "0.0125",
              "0." + "0" * 37 + "1"]
BAD_RADII = ["0", "-1", "+1", "1e", "abc", "", "0.0", "1e400", "1e-400", "1,5", "0x1", ".",
             "1." + "0" * 39, "inf"]
GOOD_NAMES = ["Tube", "_a1", "Torus_Patch", "Tangent", "Pipe" * 12, "Union", "x1"]
BAD_NAMES = ["union", "box", "x", "9x", "a-b", "-t", "Point", "Minor", "Tangent_Texture"] \
    + sorted(OWN_IDENTIFIERS)
# A radius whose 1.001 times is beyond the doubles, radii just short of it, and
# radii about the shortest whose tangent cylinders POV-Ray takes.
EDGE_RADII = ["1.7976931348623157e308", "1.796e308", "1.795e308", "1e300", "4e-12", "6e-12"]
OPTION_SPELLINGS = {"-t": ["-t", "-T", "/t", "/T", "-tangent", "-Tx"],
                    "-p": ["-p", "-P", "/p"], "-c": ["-c", "/C", "-cylinders"],
                    "-b": ["-b", "-B", "/b", "-box"],
                    "-f": ["-f", "-F", "/f"], "-l": ["-l", "-L", "/l", "-loop"],
                    "-q": ["-q", "-Q", "/q", "-quiet"]}
GOOD_AXES = ["x", "y", "z", "X", "Y", "Z"]
BAD_AXES = ["w", "xy", "", "-z", "1", "yy"]


@dataclass
class Case:
    args: list
    files: dict = field(default_factory=dict)  # the folder's files before the run
    stdin: bytes = b""


def unusual_command_line(rnd, rules):
    """Command lines that end before any file is opened."""
    later = []
    if USAGE_ON_STDERR in rules:
        later += [["-x", INPUT_NAME, "-"], [INPUT_NAME, "-", "extra"], ["-q", "-n", "-", "-", "-"],
                  ["-x", "--help", INPUT_NAME, "-"]]
    if EMPTY_NAMES in rules:
        later += [[INPUT_NAME, ""], ["", SCENE_NAME], ["-s", "", INPUT_NAME, SCENE_NAME]]
    return rnd.choice(later + [
        ["--help"], ["-h"], ["-H", INPUT_NAME], ["-t", "--help", INPUT_NAME, SCENE_NAME],
        ["--version"], ["--version", INPUT_NAME, SCENE_NAME], ["/h"],
        [], [INPUT_NAME], ["-x", INPUT_NAME, SCENE_NAME], [INPUT_NAME, SCENE_NAME, "-t"],
        ["--helpx", INPUT_NAME, SCENE_NAME], ["--", INPUT_NAME], ["-n"], ["-r"], ["-k"],
        ["-k", "1", INPUT_NAME],
        ["-r", "1", INPUT_NAME], ["/", INPUT_NAME, SCENE_NAME], ["-t", "-"],
        [INPUT_NAME, SCENE_NAME, "extra"], ["--VERSION"],
    ])


def make_case(rnd, rules):
    """A whole case. Every draw from `rnd` is made in a fixed order, so that
    a seed and a set of rules always give the same cases."""
    if rnd.random() < 0.06:
        return Case(unusual_command_line(rnd, rules),
                    {INPUT_NAME: b"1 0 0\r\n0 1 0\r\n-1 0 0\r\n"})
    options = {}
    for option in ["-t", "-p", "-c", "-b", "-f", "-l", "-q"]:
        if rnd.random() < {"-f": 0.15, "-b": 0.4, "-q": 0.15}.get(option, 0.3):
            options[option] = None
    if rnd.random() < 0.15:
        taken = sorted(PREVIEW_IDENTIFIERS) if PREVIEW_NAMES in rules else []
        options["-n"] = rnd.choice(GOOD_NAMES + GOOD_NAMES + BAD_NAMES + taken)
    if rnd.random() < 0.25:
        edge = EDGE_RADII if POVRAY_DOUBLES in rules else []
        options["-r"] = rnd.choice(GOOD_RADII * 5 + BAD_RADII + edge)
    if rnd.random() < 0.25:
        options["-k"] = rnd.choice(GOOD_BEND_RADII * 5 + BAD_RADII)
        # -k refuses -t: now and then the two together, for the usage text.
        if rnd.random() < 0.9:
            options.pop("-t", None)
    if rnd.random() < 0.08:
        options["-u"] = rnd.choice(GOOD_AXES * 3 + BAD_AXES)
    args = []
    for option in rnd.sample(list(options), len(options)):
        if option in ("-n", "-r", "-k", "-u"):
            args += [option, options[option]]
        else:
            args.append(rnd.choice(OPTION_SPELLINGS[option]))
    data = input_bytes(rnd, options, rules)
    case = Case(args, {INPUT_NAME: data})
    k = rnd.random()
    if k < 0.6:
        names = [INPUT_NAME, SCENE_NAME]
    elif k < 0.67:
        names = [f"{FOLDER_MARK}/{INPUT_NAME}", f"{FOLDER_MARK}/{SCENE_NAME}"]
    elif k < 0.72:
        # Names that look like options once "--" has ended them.
        case.files = {"-in.txt": data}
        names = ["--", "-in.txt", rnd.choice(["-out.inc", SCENE_NAME])]
    elif k < 0.8:
        case.files, case.stdin = {}, data
        names = ["-", rnd.choice([SCENE_NAME, "-"])]
    elif k < 0.86:
        names = [INPUT_NAME, "-"]
    elif k < 0.9:
        case.files[SUBFOLDER] = DIRECTORY
        scene = rnd.choice([f"{SUBFOLDER}/{SCENE_NAME}", SUBFOLDER, f"missing/{SCENE_NAME}"])
        names = [INPUT_NAME, scene]
    elif k < 0.95:
        case.files[SUBFOLDER] = DIRECTORY
        names = [rnd.choice(["missing.txt", SUBFOLDER, f"{FOLDER_MARK}/missing.txt"]), SCENE_NAME]
    elif k < 0.97:
        names = [INPUT_NAME, SCENE_NAME]
    else:
        names = [INPUT_NAME, rnd.choice([f"./{INPUT_NAME}", f"{FOLDER_MARK}/{INPUT_NAME}",
                                         f"{SUBFOLDER}/../{INPUT_NAME}"])]
        case.files[SUBFOLDER] = DIRECTORY
    case.args += names
    # An existing scene: replaced with -f, else answered from standard input
    # (never when standard input is the input: the question then needs a terminal).
    scene = names[-1].replace(FOLDER_MARK + "/", "")
    if scene in (SCENE_NAME, "-out.inc", f"{SUBFOLDER}/{SCENE_NAME}") and rnd.random() < 0.2 \
            and ("-f" in options or names[-2] != "-"):
        case.files[scene] = OLD_SCENE
        if names[-2] != "-":
            case.stdin = rnd.choice([b"y", b"Y", b"n", b"xqy", b"q", b"", b"xqN"])
    return case


# ------------------------------------------------------------ runs

@dataclass
class Outcome:
    status: int
    stdout: str
    stderr: str
    files: dict  # the folder afterwards: name -> bytes, or DIRECTORY


COMPARED = ("status", "stdout", "stderr", "files")


def with_folder(args, folder):
    return [arg.replace(FOLDER_MARK, folder) for arg in args]


def folder_marked(outcome, folder):
    """The outcome with the folder's path written as FOLDER_MARK, as in the
    case, so that runs in different folders compare."""
    return Outcome(outcome.status, outcome.stdout.replace(folder, FOLDER_MARK),
                   outcome.stderr.replace(folder, FOLDER_MARK), outcome.files)


def folder_files(folder):
    files = {}
    for root, folders, names in os.walk(folder):
        for name in folders:
            files[os.path.relpath(os.path.join(root, name), folder)] = DIRECTORY
        for name in names:
            with open(os.path.join(root, name), "rb") as f:
                files[os.path.relpath(os.path.join(root, name), folder)] = f.read()
    return files


def lay_out(folder, files):
    for name, content in sorted(files.items()):
        path = os.path.join(folder, name)
        if content is DIRECTORY:
            os.makedirs(path, exist_ok=True)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)


def run_both(program, case, rules):
    """The model's and the program's outcome of one case, each in the same
    fresh temporary folder (the model only reads its name)."""
    with tempfile.TemporaryDirectory(prefix="arcweave-model-run-") as folder:
        folder = os.path.realpath(folder)
        args = with_folder(case.args, folder)
        expected = model.run(args, World(folder, dict(case.files), case.stdin), rules)
        expected = Outcome(expected.status, expected.stdout, expected.stderr, expected.files)
        actual = run_program(program, case, folder)
    return folder_marked(expected, folder), actual


def run_program(program, case, folder):
    """The program in `folder`, laid out as the case says; no time limit, so a
    slow build under load still passes."""
    lay_out(folder, case.files)
    done = subprocess.run([program] + with_folder(case.args, folder), cwd=folder,
                          capture_output=True, input=case.stdin)
    outcome = Outcome(done.returncode, done.stdout.decode("latin-1"),
                      done.stderr.decode("latin-1"), folder_files(folder))
    return folder_marked(outcome, folder)


def run_program_again(program, case):
    with tempfile.TemporaryDirectory(prefix="arcweave-model-rerun-") as folder:
        return run_program(program, case, os.path.realpath(folder))


def status_text(status):
    """An exit status as subprocess gives it: a negative one is the signal that ended the run."""
    if status >= 0:
        return str(status)
    try:
        return f"killed by {signal.Signals(-status).name}"
    except ValueError:
        return f"killed by signal {-status}"


def differences(expected, actual):
    return [name for name in COMPARED if getattr(expected, name) != getattr(actual, name)]


# ------------------------------------------------------------ reports

def first_difference(expected, actual):
    """Where two texts first differ, with a little of each side from there."""
    at = next((i for i, (e, a) in enumerate(zip(expected, actual)) if e != a),
              min(len(expected), len(actual)))
    start = max(0, at - 40)
    return (f"first difference at byte {at}:\n"
            f"      model:   {expected[start:at + 40]!r}\n"
            f"      program: {actual[start:at + 40]!r}")


def file_differences(expected, actual):
    lines = []
    for name in sorted(set(expected) | set(actual)):
        e, a = expected.get(name), actual.get(name)
        if e == a:
            continue
        if e is None or a is None:
            lines.append(f"    {name}: only the {'model' if a is None else 'program'} leaves it")
        elif DIRECTORY in (e, a):
            lines.append(f"    {name}: a folder on one side only")
        else:
            text = first_difference(e.decode("latin-1"), a.decode("latin-1"))
            lines.append(f"    {name}: {text}")
    return lines


def keep_evidence(seed, index, case, expected, actual):
    """The case and both outcomes, in a new folder."""
    evidence = tempfile.mkdtemp(prefix=f"arcweave-model-diff-seed{seed}-run{index}-")
    lay_out(os.path.join(evidence, "given"), case.files)
    texts = {"args": "\n".join(case.args) + "\n", "stdin": case.stdin.decode("latin-1")}
    for side, outcome in (("model", expected), ("program", actual)):
        texts[f"{side}.status"] = f"{outcome.status}\n"
        texts[f"{side}.stdout"] = outcome.stdout
        texts[f"{side}.stderr"] = outcome.stderr
        lay_out(os.path.join(evidence, f"{side}.files"), outcome.files)
    for name, text in texts.items():
        with open(os.path.join(evidence, name), "w", newline="", encoding="latin-1") as f:
            f.write(text)
    return evidence


def report(program, seed, index, case, expected, actual):
    differing = differences(expected, actual)
    print(f"run {index} ({' '.join(case.args)}): differs in {', '.join(differing)}")
    print(f"  exit status: model {expected.status}, program {status_text(actual.status)}")
    for name in ("stdout", "stderr"):
        if name in differing:
            print(f"  {name}: " + first_difference(getattr(expected, name), getattr(actual, name)))
    if "files" in differing:
        print("  files:")
        for line in file_differences(expected.files, actual.files):
            print(line)
    # A second run tells a difference in the program's rules (it repeats)
    # from a disturbed or nondeterministic run (it does not).
    again = run_program_again(program, case)
    if not differences(actual, again):
        print("  a second run of the program gave the same outcome again")
    elif not differences(expected, again):
        print("  a second run of the program agreed with the model: the first run did not repeat")
    else:
        print("  a second run of the program differed from both the first run and the model")
    evidence = keep_evidence(seed, index, case, expected, actual)
    print(f"  the case and both outcomes kept in {evidence}")


def rules_from(option):
    """The rules a --rules option names: built, all, or a comma-separated list."""
    if option in (None, "built"):
        return BUILT_RULES
    if option == "all":
        return ALL_RULES
    names = frozenset(option.split(","))
    unknown = names - ALL_RULES
    if unknown:
        raise SystemExit(f"unknown rules {', '.join(sorted(unknown))}; "
                         f"known: {', '.join(sorted(ALL_RULES))}")
    return names


def main():
    positional = [arg for arg in sys.argv[1:] if not arg.startswith("--rules=")]
    rule_options = [arg[len("--rules="):] for arg in sys.argv[1:] if arg.startswith("--rules=")]
    if len(positional) != 3 or len(rule_options) > 1:
        print(__doc__)
        return 2
    program = os.path.abspath(positional[0])
    count = int(positional[1])
    seed = int(positional[2])
    rules = rules_from(rule_options[0] if rule_options else None)
    rnd = random.Random(seed)
    for index in range(count):
        case = make_case(rnd, rules)
        expected, actual = run_both(program, case, rules)
        if differences(expected, actual):
            report(program, seed, index, case, expected, actual)
            return 1
    print(f"{count} runs, all identical to the model")
    return 0


if __name__ == "__main__":
    sys.exit(main())
