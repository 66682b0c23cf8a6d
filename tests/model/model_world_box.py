"""The reference model's -b box: the world box around a torus arc's kept part,
from the circle as the file's written numbers place it, widened by a margin."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from typing import NamedTuple

import numpy as np

from model_number_text import nearest_longdouble, number_text
from model_scene import PI, arc_angles_in_degrees
from model_vector import ONE, ZERO, L, Vector

SQRT3 = L("1.732050807568877293527446341505872367")
# The margin's terms: half a unit of the sixth decimal (of the end points,
# on all three axes at once, and of the box's corners), the 18 significant
# digits those are written from, and 2^-45 of the rebuilt circle's size for
# the rounding of the sums that rebuild it.
HALF_DECIMAL = L("5e-7")
SIGNIFICANT_DIGITS = L("5e-18")
CIRCLE_ROUNDING = np.ldexp(ONE, -45)


class WorldBox(NamedTuple):
    low: Vector
    high: Vector


class Direction(NamedTuple):
    """A direction in the circle's plane: cosine and sine from its first axis."""
    c: L
    s: L


def written_value(x):
    """The value the file's text for x stands for."""
    return nearest_longdouble(number_text(x))


def written_turn(written_degrees, angle, sine, cosine):
    """Sine and cosine of the turn the file writes, from those of the exact
    `angle` and a short series in the rounding between the two."""
    d = written_degrees * PI / L(180) - angle
    sin_d = d - d * d * d / L(6)
    cos_d = ONE - d * d / L(2)
    return sine * cos_d + cosine * sin_d, cosine * cos_d - sine * sin_d


def cross(a, b):
    return a.c * b.s - a.s * b.c


def largest_magnitude(v):
    return max(np.abs(v.x), np.abs(v.y), np.abs(v.z))


def world_box(arc, start, end):
    """The box around the kept arc of the circle the written radius, centre
    and turns give, from `start` to `end`."""
    radius = written_value(arc.radius)
    c = Vector(*(written_value(v) for v in arc.centre))
    turn_y, turn_x = (written_value(a) for a in arc_angles_in_degrees(arc))
    angle_x, angle_y = arc.frame.angle_x, arc.frame.angle_y
    sy, cy = written_turn(turn_y, -angle_y, -np.sin(angle_y), np.cos(angle_y))
    sx, cx = written_turn(turn_x, angle_x, np.sin(angle_x), np.cos(angle_x))
    t = Vector(c.x * cy + c.z * sy, c.y, -c.x * sy + c.z * cy)
    centre = Vector(t.x, t.y * cx - t.z * sx, t.y * sx + t.z * cx)
    u = Vector(cy, sy * sx, -sy * cx)
    v = Vector(ZERO, cx, sx)

    def towards(p):
        o = Vector(p.x - centre.x, p.y - centre.y, p.z - centre.z)
        along_u = o.x * u.x + o.y * u.y + o.z * u.z
        along_v = o.x * v.x + o.y * v.y + o.z * v.z
        length = np.sqrt(along_u * along_u + along_v * along_v)
        if length == 0:
            return Direction(ONE, ZERO)
        return Direction(along_u / length, along_v / length)

    first = towards(start)
    last = towards(end)
    rising = Vector(*(uk * (-first.s) + vk * first.c for uk, vk in zip(u, v)))
    tangent = arc.start_tangent
    # The kept arc leaves its start against the start tangent.
    leaving = rising.x * tangent.x + rising.y * tangent.y + rising.z * tangent.z
    sense = L(-1) if leaving > 0 else ONE
    less_than_half = cross(first, last) * sense > 0

    def on_arc(d):
        if less_than_half:
            return cross(first, d) * sense >= 0 and cross(d, last) * sense >= 0
        return not (cross(last, d) * sense > 0 and cross(d, first) * sense > 0)

    def point_at(d):
        return [ck + (uk * d.c + vk * d.s) * radius for ck, uk, vk in zip(centre, u, v)]

    low = point_at(first)
    high = list(low)

    def take_in(axis, value):
        if value < low[axis]:
            low[axis] = value
        if value > high[axis]:
            high[axis] = value

    for axis, value in enumerate(point_at(last)):
        take_in(axis, value)
    for axis in range(3):
        length = np.sqrt(u[axis] * u[axis] + v[axis] * v[axis])
        if length == 0:
            continue
        highest = Direction(u[axis] / length, v[axis] / length)
        reach = radius * length
        if on_arc(highest):
            take_in(axis, centre[axis] + reach)
        if on_arc(Direction(-highest.c, -highest.s)):
            take_in(axis, centre[axis] - reach)
    point_size = max(largest_magnitude(start), largest_magnitude(end))
    circle_size = largest_magnitude(centre) * SQRT3 + radius
    box_size = max(largest_magnitude(Vector(*low)), largest_magnitude(Vector(*high)))
    margin = SQRT3 * (HALF_DECIMAL + SIGNIFICANT_DIGITS * point_size) \
        + (HALF_DECIMAL + SIGNIFICANT_DIGITS * box_size) \
        + CIRCLE_ROUNDING * (circle_size + box_size)
    return WorldBox(Vector(*(x + (-margin) for x in low)), Vector(*(x + margin for x in high)))
