#!/usr/bin/env python3
"""A second, independent implementation of ARCWEAVE's rules, in Python.

Written from the rules alone, never from the program's source, with numpy's
80-bit longdouble for every real so that each operation rounds as the
program's long double does. compare_with_model.py runs both on the same
inputs and compares console bytes, scene bytes and exit status.

Covered: whole runs without a question: the options -t, -p, -c and -n, the
first segment, point lines, random-path directives, blank lines and the
stops on a bad line, on an unreadable directive and on fewer than three
control points. Left out: the usage text, patch-name checks, the overwrite
question, the same-file check, and failed reads and writes.

Run as a program it behaves like ARCWEAVE on an existing input file:

    reference_model.py [options] INPUT SCENE
"""
# How to read this file: every real is a longdouble and every formula keeps
# the order of operations the rules give, because the output depends on each
# rounding and on the sign of zero (a zero compares equal to 0 whatever its
# sign, so the tests "== 0" below treat -0 as zero, as the rules do).
# The sections follow a run: vectors, the plane frame and the two arc fits,
# the number format, reading the input, the random generator, writing the
# scene file, and the driver that ties them together.

import sys
from dataclasses import dataclass, field
from fractions import Fraction
from typing import NamedTuple

import numpy as np

L = np.longdouble
# Overflow to infinity and the like are part of the rules (a number that
# overflows is not a number), not errors.
np.seterr(all="ignore")

ZERO = L(0)
ONE = L(1)
HALF = L("0.5")
PI = L("3.14159265358979323846264338327950288")

# A vertical line has no slope: dy * STEEP_SLOPE stands in for dy / 0.
STEEP_SLOPE = L(10000000000)
# A zero slope would divide by zero later: these stand in for it. The fit
# through three points gives its second chord a different one, so that two
# flat chords stay apart.
FLAT_SLOPE = L("1e-10")
FLAT_SLOPE_SECOND_CHORD = L("1.01e-10")
# Two equal slopes (parallel lines) are pulled apart by this factor.
SLOPE_NUDGE = L("1.000000001")
# How often the nudge is repeated while the two reciprocal slopes still
# coincide; one step has always been enough.
MAX_SLOPE_NUDGES = 64
# The torus's bounding box is 0.1 % larger than the torus.
BOX_MARGIN = L("1.001")


class RunStopped(Exception):
    """Ends the run early with the given exit status."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


# ---------------------------------------------------------------- vectors

class Vector(NamedTuple):
    x: L
    y: L
    z: L


def cross(a, b):
    return Vector(a.y * b.z - b.y * a.z,
                  -(a.x * b.z - b.x * a.z),
                  a.x * b.y - b.x * a.y)


def normalize(v):
    """v divided by its length; a zero vector stays as it is."""
    length = np.sqrt(v.x * v.x + v.y * v.y + v.z * v.z)
    if length == 0:
        return v
    return Vector(v.x / length, v.y / length, v.z / length)


def rotate_x(v, angle):
    """Turns v about the X axis by -angle (the opposite sense to rotate_y)."""
    s = np.sin(angle)
    c = np.cos(angle)
    return Vector(v.x, v.y * c + v.z * s, -v.y * s + v.z * c)


def rotate_y(v, angle):
    """Turns v about the Y axis by +angle."""
    s = np.sin(angle)
    c = np.cos(angle)
    return Vector(v.x * c + v.z * s, v.y, -v.x * s + v.z * c)


def add(a, b):
    return Vector(a.x + b.x, a.y + b.y, a.z + b.z)


def subtract(a, b):
    return Vector(a.x - b.x, a.y - b.y, a.z - b.z)


def scale(v, factor):
    return Vector(v.x * factor, v.y * factor, v.z * factor)


def add_scalar(v, d):
    return Vector(v.x + d, v.y + d, v.z + d)


def dot(a, b):
    return a.x * b.x + a.y * b.y + a.z * b.z


def distance(a, b):
    dx = a.x - b.x
    dy = a.y - b.y
    dz = a.z - b.z
    return np.sqrt(dx * dx + dy * dy + dz * dz)


def reversed_direction(v):
    # Multiplying by -1 (rather than negating) is how the rules say it; both
    # give the same bits, a zero component becoming -0.
    return scale(v, L(-1))


# ---------------------------------------------------------- plane frame

def slope(dy, dx):
    """dy / dx, or dy * STEEP_SLOPE for a vertical line."""
    return dy / dx if dx != 0 else dy * STEEP_SLOPE


@dataclass(frozen=True)
class PlaneFrame:
    """The frame in which an arc's circle is parallel to the XY plane: the
    world turned by rotate_x(angle_x), then rotate_y(angle_y)."""
    angle_x: L
    angle_y: L

    def from_world(self, v):
        return rotate_y(rotate_x(v, self.angle_x), self.angle_y)

    def to_world(self, v):
        return rotate_x(rotate_y(v, -self.angle_y), -self.angle_x)


def arctan_of_ratio(numerator, denominator):
    """arctan(numerator / denominator), with numerator * STEEP_SLOPE for a zero denominator."""
    if denominator == 0:
        return np.arctan(numerator * STEEP_SLOPE)
    return np.arctan(numerator / denominator)


def plane_frame_for_normal(n):
    """The frame that turns a plane of normal n parallel to the XY plane."""
    angle_x = arctan_of_ratio(-n.y, n.z)
    turned = rotate_x(n, angle_x)  # y is gone now
    angle_y = arctan_of_ratio(-turned.x, turned.z)
    return PlaneFrame(angle_x, angle_y)


def plane_tangent(centre, point):
    """The circle's tangent at `point` (plane frame), from the slope of the radius there."""
    radius_slope = slope(centre.y - point.y, centre.x - point.x)
    if radius_slope != 0:
        return Vector(ONE, -ONE / radius_slope, ZERO)
    return Vector(ONE, -STEEP_SLOPE, ZERO)


def circulation(tangent, point, centre):
    """Positive when `tangent` at `point` runs counter-clockwise about `centre`, seen from +z."""
    return (point.x - centre.x) * tangent.y - tangent.x * (point.y - centre.y)


def end_tangent_against(start_circulation, centre, point, tangent):
    """`tangent` turned, if need be, to run about the centre opposite to the
    start tangent; a start circulation of zero counts as clockwise, and an end
    circulation of zero is never turned."""
    end_circulation = circulation(tangent, point, centre)
    if (start_circulation > 0 and end_circulation > 0) or \
            (start_circulation <= 0 and end_circulation < 0):
        return reversed_direction(tangent)
    return tangent


def separate_reciprocals(k1, k2):
    """(k1, 1/k2 - 1/k1): the divisor of the centre's x. Slopes that differ
    but whose reciprocals still coincide are pulled apart as equal slopes are."""
    divisor = ONE / k2 - ONE / k1
    nudges = 0
    while divisor == 0 and nudges < MAX_SLOPE_NUDGES:
        k1 = k1 * SLOPE_NUDGE
        divisor = ONE / k2 - ONE / k1
        nudges += 1
    return k1, divisor


def centre_through_points(a, b, c):
    """Centre of the circle through three plane-frame points: where the
    perpendicular bisectors of the chords ab and bc meet."""
    mid_ab = scale(add(a, b), HALF)
    mid_bc = scale(add(b, c), HALF)
    k1 = slope(a.y - b.y, a.x - b.x)
    k2 = slope(b.y - c.y, b.x - c.x)
    if k1 == 0:
        k1 = FLAT_SLOPE
    if k2 == 0:
        k2 = FLAT_SLOPE_SECOND_CHORD
    if k1 == k2:
        k1 = k1 * SLOPE_NUDGE
    k1, divisor = separate_reciprocals(k1, k2)
    x = (mid_bc.x / k2 - mid_ab.x / k1 + (mid_bc.y - mid_ab.y)) / divisor
    y = (-ONE / k1) * (x - mid_ab.x) + mid_ab.y
    return Vector(x, y, a.z)


def centre_from_tangent(start, end, tangent):
    """Centre of the circle through two plane-frame points that touches
    `tangent` at `start`: where the line through start perpendicular to the
    tangent meets the perpendicular bisector of the chord."""
    mid = scale(add(start, end), HALF)
    k1 = slope(tangent.y, tangent.x)
    k2 = slope(start.y - end.y, start.x - end.x)
    # Both zero slopes get the same stand-in here, and the nudge below parts them.
    if k1 == 0:
        k1 = FLAT_SLOPE
    if k2 == 0:
        k2 = FLAT_SLOPE
    if k1 == k2:
        k1 = k1 * SLOPE_NUDGE
    k1, divisor = separate_reciprocals(k1, k2)
    x = (mid.x / k2 - start.x / k1 + (mid.y - start.y)) / divisor
    y = (-ONE / k1) * (x - start.x) + start.y
    return Vector(x, y, start.z)


# ------------------------------------------------------------ arc fits

@dataclass
class Arc:
    """One fitted arc. Both tangents are world directions, not normalised,
    pointing away from the arc that is kept: it leaves its start against
    start_tangent and arrives at its end along end_tangent."""
    centre: Vector  # in the plane frame, not the world
    radius: L
    frame: PlaneFrame
    start_tangent: Vector
    end_tangent: Vector


def fit_arc_through_points(p0, p1, p2):
    """The arc from p0 through p1 to p2 (the first arc without -t)."""
    normal = cross(subtract(p1, p0), subtract(p2, p1))
    frame = plane_frame_for_normal(normal)
    q0 = frame.from_world(p0)
    q1 = frame.from_world(p1)
    q2 = frame.from_world(p2)
    centre = centre_through_points(q0, q1, q2)
    radius = distance(q0, centre)
    start_tangent = plane_tangent(centre, q0)
    start_circulation = circulation(start_tangent, q0, centre)
    # The tangent's sense alone would keep the far arc about half the time:
    # turn it so that the kept arc passes the middle point, unless the
    # points' orientation or the circulation is exactly zero.
    orientation = (q1.x - q0.x) * (q2.y - q0.y) - (q1.y - q0.y) * (q2.x - q0.x)
    if orientation != 0 and start_circulation != 0 and \
            ((orientation > 0) == (start_circulation > 0)):
        start_tangent = reversed_direction(start_tangent)
        start_circulation = -start_circulation
    end_tangent = end_tangent_against(start_circulation, centre, q2, plane_tangent(centre, q2))
    return Arc(centre, radius, frame, frame.to_world(start_tangent), frame.to_world(end_tangent))


def fit_arc_from_tangent(start, end, start_tangent):
    """The arc from `start` to `end` that leaves start against `start_tangent`
    (every later arc, and the first one with -t)."""
    normal = cross(start_tangent, subtract(end, start))
    frame = plane_frame_for_normal(normal)
    q0 = frame.from_world(start)
    q1 = frame.from_world(end)
    tangent = frame.from_world(start_tangent)
    centre = centre_from_tangent(q0, q1, tangent)
    radius = distance(q0, centre)
    start_circulation = circulation(tangent, q0, centre)
    end_tangent = end_tangent_against(start_circulation, centre, q1, plane_tangent(centre, q1))
    return Arc(centre, radius, frame, start_tangent, frame.to_world(end_tangent))


# -------------------------------------------------------- number format

def significant_digits(x):
    """(18 digits, E) with |x| = d0.d1...d17 * 10^E, correctly rounded (ties
    to even) from the exact binary value; x is finite and not zero."""
    magnitude = abs(Fraction(*x.as_integer_ratio()))
    exponent = len(str(magnitude.numerator)) - len(str(magnitude.denominator))
    while Fraction(10) ** exponent > magnitude:
        exponent -= 1
    while Fraction(10) ** (exponent + 1) <= magnitude:
        exponent += 1
    scaled = magnitude / Fraction(10) ** (exponent - 17)
    digits, remainder = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * remainder
    if twice > scaled.denominator or (twice == scaled.denominator and digits % 2 == 1):
        digits += 1
    if digits == 10 ** 18:  # rounded up to the next power of ten
        digits //= 10
        exponent += 1
    return str(digits), exponent


def round_half_up(digits, keep):
    """The first `keep` digits, rounded half-up on the next one; and whether
    the carry ran out past the first digit (the result is then "1")."""
    if int(digits[keep]) < 5:
        return digits[:keep], False
    kept = [int(d) for d in digits[:keep]]
    i = keep - 1
    while i >= 0 and kept[i] == 9:
        kept[i] = 0
        i -= 1
    if i < 0:
        return "1", True
    kept[i] += 1
    return "".join(map(str, kept)), False


def write_number(x, width, decimals):
    """x in fixed-point form with `decimals` places, padded on the left to
    `width` (never cut); from 10^36 on in exponent form."""
    if np.isinf(x):
        return ("-INF" if x < 0 else "INF").rjust(width)
    if np.isnan(x):
        return "NAN".rjust(width)
    negative = np.signbit(x)  # a negative zero keeps its "-"
    digits, exponent = ("", 0) if x == 0 else significant_digits(x)
    if exponent >= 36:
        text = ("-" if negative else " ") + digits[0] + "." + digits[1:] + "E" \
            + ("+" if exponent >= 0 else "-") + "%04d" % abs(exponent)
        return text.rjust(width)
    # The 18-digit string is rounded at the last printed place; beyond its
    # 18th digit every printed digit is "0".
    keep = decimals + exponent + 1
    if keep < 0:
        digits = ""
    elif keep <= 17 and digits:
        digits, carried_out = round_half_up(digits, keep)
        if carried_out:
            exponent += 1
    stream = iter(digits)

    def next_digit():
        return next(stream, "0")

    text = "-" if negative else ""
    if exponent < 0:
        text += "0"
    else:
        text += "".join(next_digit() for _ in range(exponent + 1))
    if decimals > 0:
        fraction = ""
        if exponent <= -2:
            fraction += "0" * min(-exponent - 1, decimals)
        while len(fraction) < decimals:
            fraction += next_digit()
        text += "." + fraction
    return text.rjust(width)


def number_text(x):
    """Every coordinate, radius and angle: 12 wide, 6 decimals."""
    return write_number(x, 12, 6)


def box_term_text(x):
    """The bounding box's terms: 6 wide, 3 decimals."""
    return write_number(x, 6, 3)


def vector_text(v, separator=","):
    return number_text(v.x) + separator + number_text(v.y) + separator + number_text(v.z)


# ------------------------------------------------------- number syntax

DECIMAL_DIGITS = "0123456789"
HEX_DIGITS = "0123456789ABCDEFabcdef"
# 10^(8 * 2^j) for j = 0 .. 9, each the nearest longdouble.
BIG_POWERS_OF_TEN = [L("1e%d" % (8 * 2 ** j)) for j in range(10)]
TEN_TO_4096 = L("1e4096")
EXPONENT_LIMIT = 4998


def parse_integer(text):
    """A signed 32-bit whole number ("-12", "$FF", "$FFFFFFFF" = -1), or None."""
    if not text:
        return None
    i = 0
    negative = False
    if text[0] in "+-":
        negative = text[0] == "-"
        i = 1
    if i >= len(text):
        return None
    value = 0
    if text[i] == "$":
        i += 1
        first_digit = i
        while i < len(text) and text[i] in HEX_DIGITS:
            value = value * 16 + int(text[i], 16)
            if value >= 2 ** 32:
                return None
            i += 1
    else:
        first_digit = i
        while i < len(text) and text[i] in DECIMAL_DIGITS:
            value = value * 10 + int(text[i])
            if value > 2147483647:
                return None
            i += 1
    if i == first_digit or i != len(text):
        return None
    if negative:
        value = (-value) % 2 ** 32
    if value >= 2 ** 31:  # two's complement
        value -= 2 ** 32
    return value


def integer_prefix_end(text, i):
    """Where the longest run in the integer syntax starting at i ends."""
    if i < len(text) and text[i] in "+-":
        i += 1
    if i < len(text) and text[i] == "$":
        i += 1
        while i < len(text) and text[i] in HEX_DIGITS:
            i += 1
    else:
        while i < len(text) and text[i] in DECIMAL_DIGITS:
            i += 1
    return i


def power_of_ten(e):
    """10^e for 0 <= e <= 4096: an exact small power times the big ones, lowest bit first."""
    power = L(10 ** (e % 8))
    bits = e // 8
    j = 0
    while bits:
        if bits & 1:
            power = power * BIG_POWERS_OF_TEN[j]
        bits >>= 1
        j += 1
    return power


def parse_real(text):
    """A real ("1.5", "-.5e3", "1e$A"), or None. The digits are gathered into
    one value first and scaled by a power of ten at the end."""
    i = 0
    while i < len(text) and text[i] == " ":
        i += 1
    if i >= len(text):
        return None
    negative = False
    if text[i] in "+-":
        negative = text[i] == "-"
        i += 1
    value = ZERO
    taken = 0  # characters of the mantissa, the point included
    fraction_digits = 0
    while i < len(text) and text[i] in DECIMAL_DIGITS:
        value = value * L(10) + L(int(text[i]))
        i += 1
        taken += 1
    if i < len(text) and text[i] == ".":
        i += 1
        taken += 1
        while i < len(text) and text[i] in DECIMAL_DIGITS:
            value = value * L(10) + L(int(text[i]))
            i += 1
            fraction_digits += 1
    if taken == 0:
        return None
    exponent = 0
    if i < len(text) and text[i] in "Ee":
        i += 1
        end = integer_prefix_end(text, i)
        written = parse_integer(text[i:end])
        if written is None or not -EXPONENT_LIMIT <= written <= EXPONENT_LIMIT:
            return None
        exponent = written
        i = end
    if i != len(text):
        return None
    e = exponent - fraction_digits
    if e > 4096:
        value = value * TEN_TO_4096
        e -= 4096
    if e < -4096:
        value = value / TEN_TO_4096
        e += 4096
    power = power_of_ten(abs(e))
    value = value * power if e >= 0 else value / power
    if negative:
        value = -value  # a zero becomes -0
    if not np.isfinite(value):
        return None
    return value


# ---------------------------------------------------------- input text

CR, LF, CTRL_Z = 13, 10, 26
LINE_BUFFER = 255
INTEGER_FIELD_LENGTH = 32
REAL_FIELD_LENGTH = 64


class InputText:
    """The input's bytes up to the first Ctrl-Z, read front to back. A line
    ends at CR, LF or CR LF."""

    def __init__(self, data):
        end = data.find(bytes([CTRL_Z]))
        self.data = data if end < 0 else data[:end]
        self.pos = 0

    def at_end(self):
        return self.pos >= len(self.data)

    def peek(self):
        return self.data[self.pos] if self.pos < len(self.data) else -1

    def skip_line(self):
        """Past the next line end (CR, LF, or CR LF), or to the end of the data."""
        while self.pos < len(self.data):
            byte = self.data[self.pos]
            self.pos += 1
            if byte == LF:
                return
            if byte == CR:
                if self.pos < len(self.data) and self.data[self.pos] == LF:
                    self.pos += 1
                return

    def read_line(self):
        """The next line without its end, cut to the line buffer; what is cut is never seen."""
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] not in (CR, LF):
            self.pos += 1
        text = self.data[start:self.pos][:LINE_BUFFER]
        self.skip_line()
        return text

    def read_field(self, max_length):
        """The next run of bytes above 32, skipping any bytes of 32 or less
        (line ends included) before it, cut to max_length; None when the data
        ends first."""
        while not self.at_end() and self.peek() <= 32:
            self.pos += 1
        if self.at_end():
            return None
        start = self.pos
        while not self.at_end() and self.peek() > 32:
            self.pos += 1
        return self.data[start:self.pos][:max_length].decode("latin-1")


def first_three_tokens(text):
    """The first three tokens of a line, split at blanks and commas; missing ones are ""."""
    tokens = []
    i = 0
    while len(tokens) < 3:
        while i < len(text) and text[i] in " ,":
            i += 1
        end = i
        while end < len(text) and text[end] not in " ,":
            end += 1
        tokens.append(text[i:end])
        i = end
    return tokens


@dataclass
class LineRead:
    is_point: bool  # the first three tokens are all numbers
    point: Vector   # 0 for every coordinate that is not a number
    text: str       # the line as read, cut to the line buffer


def read_point_line(source):
    if source.at_end():
        return LineRead(False, Vector(ZERO, ZERO, ZERO), "")
    text = source.read_line().decode("latin-1")
    is_point = True
    coordinates = []
    for token in first_three_tokens(text):
        value = parse_real(token) if token else None
        if value is None:
            is_point = False
            value = ZERO
        coordinates.append(value)
    return LineRead(is_point, Vector(*coordinates), text)


# ------------------------------------------------------- random points

LCG_MULTIPLIER = 134775813
LCG_INCREMENT = 1
CANDIDATES_TESTED = 10000
MAX_TRIES = 500  # the search stops once the try count exceeds this: 501 tries


class RandomGenerator:
    """The linear congruential generator that random-path directives seed."""

    def __init__(self):
        self.state = 0

    def seed(self, value):
        self.state = value % 2 ** 32

    def unit(self):
        """The next value in [0, 1]: |state as a signed 32-bit number| * 2^-31."""
        self.state = (self.state * LCG_MULTIPLIER + LCG_INCREMENT) % 2 ** 32
        signed = self.state - 2 ** 32 if self.state >= 2 ** 31 else self.state
        return L(abs(signed)) * L(2.0 ** -31)


def draw_in_box(generator, corner1, corner2):
    """One candidate: x, then y, then z, each r * (c2 - c1) + c1."""
    return Vector(*(generator.unit() * (corner2[axis] - corner1[axis]) + corner1[axis]
                    for axis in range(3)))


def _jump_tables(steps):
    """(A_k, C_k) for k = 1 .. steps, so that the state k steps on is
    A_k * state + C_k (mod 2^32)."""
    multipliers, increments = [], []
    a, c = 1, 0
    for _ in range(steps):
        a = a * LCG_MULTIPLIER % 2 ** 32
        c = (c * LCG_MULTIPLIER + LCG_INCREMENT) % 2 ** 32
        multipliers.append(a)
        increments.append(c)
    return np.array(multipliers, dtype=np.uint64), np.array(increments, dtype=np.uint64)


# Three draws for each of the tested candidates and the untested last one.
JUMP_MULTIPLIERS, JUMP_INCREMENTS = _jump_tables(3 * (CANDIDATES_TESTED + 1))


def random_point_near(generator, corner1, corner2, near, limit):
    """A candidate in the box, preferably within `limit` of `near`.

    The first draw is always made. When `near` lies strictly inside the box
    widened by `limit`, it is thrown away and up to CANDIDATES_TESTED more are
    drawn, the first within `limit` of `near` being taken; if none is, one
    more is drawn and taken untested. Those later candidates are computed all
    at once here, with the same draws and the same longdouble arithmetic,
    element by element, and the generator is left after the one taken.
    """
    candidate = draw_in_box(generator, corner1, corner2)
    low = add_scalar(corner1, -limit)
    high = add_scalar(corner2, limit)
    if not all(near[axis] > low[axis] for axis in range(3)) or \
            not all(near[axis] < high[axis] for axis in range(3)):
        return candidate
    states = (JUMP_MULTIPLIERS * np.uint64(generator.state) + JUMP_INCREMENTS) % np.uint64(2 ** 32)
    signed = states.astype(np.int64)
    signed[signed >= 2 ** 31] -= 2 ** 32
    units = np.abs(signed).astype(L) * L(2.0 ** -31)
    # units[3k], units[3k+1], units[3k+2] are candidate k's x, y and z.
    xs, ys, zs = (units[axis::3] * (corner2[axis] - corner1[axis]) + corner1[axis]
                  for axis in range(3))
    dx = xs - near.x
    dy = ys - near.y
    dz = zs - near.z
    close = np.nonzero(np.sqrt(dx * dx + dy * dy + dz * dz)[:CANDIDATES_TESTED] <= limit)[0]
    taken = int(close[0]) if len(close) else CANDIDATES_TESTED
    generator.state = int(states[3 * taken + 2])
    return Vector(xs[taken], ys[taken], zs[taken])


@dataclass
class RandomDirective:
    point_count: int
    seed: int
    max_radius: L
    corner1: Vector
    corner2: Vector


def read_random_directive(source):
    """The directive's nine fields from the lines after its "R" line, or None
    when it cannot be read. A field that the data's end cuts off reads as 0;
    a count below 1 or above 32767 and a field that is not a number make the
    directive unreadable, decided once every field has been read."""
    fields = [source.read_field(INTEGER_FIELD_LENGTH),
              source.read_field(INTEGER_FIELD_LENGTH),
              source.read_field(REAL_FIELD_LENGTH)]
    source.skip_line()
    fields += [source.read_field(REAL_FIELD_LENGTH) for _ in range(3)]
    source.skip_line()
    fields += [source.read_field(REAL_FIELD_LENGTH) for _ in range(3)]
    source.skip_line()
    values = []
    unreadable = False
    for index, text in enumerate(fields):
        is_integer = index < 2
        if text is None:
            values.append(0 if is_integer else ZERO)
            continue
        value = parse_integer(text) if is_integer else parse_real(text)
        if value is None:
            unreadable = True
            value = 0
        values.append(value)
    if unreadable or fields[0] is None or not 1 <= values[0] <= 32767:
        return None
    return RandomDirective(values[0], values[1], values[2],
                           Vector(*values[3:6]), Vector(*values[6:9]))


# ------------------------------------------------------------ output

class TextLines:
    """Console or scene text as it is written; every line ends with CR LF."""

    def __init__(self):
        self.parts = []

    def write(self, text):
        self.parts.append(text)

    def line(self, text=""):
        self.parts.append(text + "\r\n")

    def lines(self, texts):
        for text in texts:
            self.line(text)

    def text(self):
        return "".join(self.parts)


@dataclass
class Options:
    tangent_start: bool = False      # -t
    include_points: bool = False     # -p
    tangent_cylinders: bool = False  # -c
    patch_name: str = "Torus_Patch"  # -n NAME
    input_name: str = ""
    scene_name: str = ""


MAX_PATCH_NAME = 40


def parse_command_line(args):
    """Options, then the two file names. Only well-formed command lines are
    modelled: no usage text, no check of the name."""
    options = Options()
    i = 0
    while i < len(args) and len(args[i]) > 1 and args[i][0] in "-/":
        letter = args[i][1].upper()
        if letter == "T":
            options.tangent_start = True
        elif letter == "P":
            options.include_points = True
        elif letter == "C":
            options.tangent_cylinders = True
        elif letter == "N":
            options.patch_name = args[i + 1][:MAX_PATCH_NAME]
            i += 1
        i += 1
    if i + 1 < len(args):
        options.input_name, options.scene_name = args[i], args[i + 1]
    return options


# ----------------------------------------------------------- scene file

def write_scene_header(scene, options):
    name = options.patch_name
    scene.lines([
        "/*" + "-" * 71 + "\\",
        "|  This file was generated by ARCWEAVE v1.0" + " " * 30 + "|",
        "\\" + "-" * 71 + "*/",
        "",
        "#declare Minor_Radius=0.05;",
        "#declare " + name + "_Texture=texture{pigment{Green}}",
        "",
    ])
    if options.include_points:
        scene.lines([
            "#declare Point_Radius=0.1;",
            "#declare Point_Texture=texture{pigment{White}}",
            "",
        ])
    if options.tangent_cylinders:
        scene.lines([
            "#declare Tangent_Radius=0.05;",
            "#declare Tangent_Length=1;",
            "#declare Tangent_Texture_In=",
            "  texture{",
            "    pigment{Red}",
            "  }",
            "#declare Tangent_Texture_Out=",
            "  texture{",
            "    pigment{Blue}",
            "  }",
            "",
        ])
    scene.lines([
        "#declare " + name + " =",
        "  union{",
    ])


def degrees(radians):
    return radians * L(180) / PI


def write_torus_arc(scene, start, end, arc, minor_arc, patch_name):
    """The torus laid in the XY plane, boxed, moved to the centre, turned
    back to the world, and clipped by the planes through the two ends."""
    box = arc.radius * BOX_MARGIN
    box_low = (-arc.radius) * BOX_MARGIN
    scene.lines([
        "    object{",
        "      torus{ " + number_text(arc.radius) + ", Minor_Radius}",
        "      rotate x*90",
        "      bounded_by{",
        "        box{",
        "          <" + box_term_text(box_low) + "-Minor_Radius, "
        + box_term_text(box_low) + "-Minor_Radius, -Minor_Radius*1.001>",
        "          <" + box_term_text(box) + "+Minor_Radius, "
        + box_term_text(box) + "+Minor_Radius, Minor_Radius*1.001>",
        "        }",
        "      }",
        "      translate< " + vector_text(arc.centre) + ">",
        "      rotate y*(" + number_text(degrees(-arc.frame.angle_y)) + ")",
        "      rotate x*(" + number_text(degrees(arc.frame.angle_x)) + ")",
        "      texture{" + patch_name + "_Texture}",
        "      clipped_by{",
        "        intersection{" if minor_arc else "        union{",
        "          plane{ <" + vector_text(arc.start_tangent) + "> 0",
        "            translate <" + vector_text(start) + ">}",
        "          plane{ <" + vector_text(arc.end_tangent) + "> 0",
        "            translate <" + vector_text(end) + ">}",
        "        }",
        "      }",
        "    }",
    ])


def write_tangent_cylinder(scene, point, direction, indent, texture):
    scene.lines([
        "    object{",
        "      cylinder{",
        "        <" + vector_text(point) + ">",
        "        <" + vector_text(point) + "> +",
        "          (<" + vector_text(direction) + "> * Tangent_Length)",
        indent + "Tangent_Radius",
        indent + "texture{" + texture + "}",
        "      }",
        "    }",
    ])


def write_tangent_cylinders(scene, start_point, start_tangent, end_point, end_tangent):
    """A red cylinder along the start tangent and a blue one along the end
    tangent; only their directions show."""
    write_tangent_cylinder(scene, start_point, normalize(start_tangent),
                           "      ", "Tangent_Texture_In")
    write_tangent_cylinder(scene, end_point, normalize(end_tangent),
                           "        ", "Tangent_Texture_Out")


def write_scene_closing(scene, options, points):
    scene.lines(["  }", ""])
    if options.include_points:
        scene.lines(["#declare Points =", "  union{"])
        for p in points:
            scene.lines([
                "   sphere{ <" + vector_text(p, ", ") + "> Point_Radius",
                "     texture{Point_Texture}",
                "   }",
            ])
        scene.line("  }")


# ------------------------------------------------------------- driver

@dataclass
class PathState:
    """Where the path stands between two pieces."""
    current_point: Vector = None  # the end of the last piece written
    # Points away from the next arc, against the way the path goes on: the
    # negated end tangent of the last arc, or with -t the first point minus
    # the second.
    start_tangent: Vector = None
    # Every control point, for the Points block (with -t not the first one).
    points: list = field(default_factory=list)


@dataclass
class Run:
    options: Options
    source: InputText
    console: TextLines = field(default_factory=TextLines)
    scene: TextLines = field(default_factory=TextLines)
    path: PathState = field(default_factory=PathState)
    generator: RandomGenerator = field(default_factory=RandomGenerator)


def stop_on_bad_input(run, message):
    """The stops on bad input: the message, no closing, exit status 1."""
    run.console.line(message)
    raise RunStopped(1)


def echo_point(run, label, point):
    run.console.line(label + " x:" + number_text(point.x) + " y:" + number_text(point.y)
                     + " z:" + number_text(point.z))


def add_control_point(run, label, point):
    run.path.points.append(point)
    echo_point(run, label, point)


def emit_piece(run, arc, start, end, cylinder_point):
    """Writes the piece of path from `start` to `end` (with -c its tangent
    cylinders, the first standing at `cylinder_point`) and moves the path on
    to its end."""
    # With tangents pointing away from the kept arc, the end lies behind the
    # start's plane exactly when the arc turns through less than half a circle.
    minor_arc = dot(subtract(end, start), arc.start_tangent) < 0
    write_torus_arc(run.scene, start, end, arc, minor_arc, run.options.patch_name)
    if run.options.tangent_cylinders:
        write_tangent_cylinders(run.scene, cylinder_point, arc.start_tangent, end, arc.end_tangent)
    run.path.current_point = end
    run.path.start_tangent = reversed_direction(arc.end_tangent)


def read_first_points(run):
    """The first three point lines; every other line before them is passed over."""
    points = []
    for _ in range(3):
        while True:
            line = read_point_line(run.source)
            if line.is_point:
                break
            if run.source.at_end():
                stop_on_bad_input(run, "ERROR: fewer than three control points.")
        points.append(line.point)
    return points


def run_first_segment(run):
    run.console.line("Joining points:")
    first, second, third = read_first_points(run)
    if run.options.tangent_start:
        # The first point only gives the direction in which the path leaves the second.
        run.path.points += [second, third]
        echo_point(run, "Initial tangent control point: ", first)
        echo_point(run, "Initial tangent at: ", second)
        echo_point(run, "Initial control point", third)
        arc = fit_arc_from_tangent(second, third, subtract(first, second))
        start, end = second, third
    else:
        run.path.points += [first, second, third]
        for point in (first, second, third):
            echo_point(run, "Initial control point", point)
        arc = fit_arc_through_points(first, second, third)
        start, end = first, third
    write_scene_header(run.scene, run.options)
    # Under -t the start cylinder stands at the tangent control point.
    emit_piece(run, arc, start, end, first)


def join_point(run, label, point):
    """A point line's point: added, echoed, and joined to the path by an arc."""
    add_control_point(run, label, point)
    start = run.path.current_point
    arc = fit_arc_from_tangent(start, point, run.path.start_tangent)
    emit_piece(run, arc, start, point, start)


def run_random_directive(run):
    directive = read_random_directive(run.source)
    if directive is None:
        stop_on_bad_input(run, "ERROR: unable to parse random path directive.")
    run.generator.seed(directive.seed)
    for _ in range(directive.point_count):
        start = run.path.current_point
        tries = 0
        while True:
            tries += 1
            if tries % 10 == 0:
                run.console.write(".")
            candidate = random_point_near(run.generator, directive.corner1, directive.corner2,
                                          start, directive.max_radius * L(2))
            arc = fit_arc_from_tangent(start, candidate, run.path.start_tangent)
            if arc.radius < directive.max_radius or tries > MAX_TRIES:
                break
        if not arc.radius < directive.max_radius:
            # The last try is used all the same.
            run.console.line()
            run.console.line("WARNING: Unable to meet maximum radius specification.")
            run.console.line("         Radius used: " + number_text(arc.radius))
        add_control_point(run, "Random control point: ", candidate)
        emit_piece(run, arc, start, candidate, start)


def run_path_loop(run):
    """Every line after the first segment: a point line, a random-path
    directive (its first character is R or r), a blank line (nothing but
    blanks and commas), or a bad line that stops the run."""
    while not run.source.at_end():
        line = read_point_line(run.source)
        if line.is_point:
            join_point(run, "Control point: ", line.point)
        elif line.text and line.text[0] in "Rr":
            run_random_directive(run)
        elif line.text.lstrip(" ,") != "":
            stop_on_bad_input(run, "ERROR: unable to parse input line.")


def finish_run(run):
    write_scene_closing(run.scene, run.options, run.path.points)
    run.console.lines(["", "Patch file written successfully.", "Thanks for using ARCWEAVE!"])


def run(args, data):
    """One whole run on the command line `args` and the input file's bytes:
    (console text, scene text, exit status)."""
    state = Run(parse_command_line(args), InputText(data))
    try:
        run_first_segment(state)
        run_path_loop(state)
        finish_run(state)
        status = 0
    except RunStopped as stop:
        status = stop.status
    return state.console.text(), state.scene.text(), status


if __name__ == "__main__":
    arguments = sys.argv[1:]
    with open(arguments[-2], "rb") as f:
        input_data = f.read()
    console_text, scene_text, exit_status = run(arguments, input_data)
    sys.stdout.buffer.write(console_text.encode("latin-1"))
    sys.stdout.flush()
    with open(arguments[-1], "w", newline="", encoding="latin-1") as f:
        f.write(scene_text)
    sys.exit(exit_status)
