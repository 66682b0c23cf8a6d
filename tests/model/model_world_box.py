"""The reference model's -b box: the world box around a torus arc's kept part,
from the circle and planes as the file's written numbers place them, widened
by a margin and moved out to values the file writes exactly."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from typing import NamedTuple

import numpy as np

from model_number_text import nearest_longdouble, number_text
from model_scene import PI, arc_angles_in_degrees
from model_vector import ONE, ZERO, L, Vector

SQRT3 = L("1.732050807568877293527446341505872367")
MILLION = L(1000000)
# The margin: 2^-45 of the sizes involved (plane points, circle, corners)
# bounds the double arithmetic POV-Ray places and tests them in.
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


def dot3(a, b):
    return a.x * b.x + a.y * b.y + a.z * b.z


# A plane cut aslant keeps tube beyond the kept circle's end by the tube
# radius times tan of the cut's angle; the box's Minor_Radius*1.001 holds a
# tangent of 0.001, and a cosine at or above this one.
TILT_THE_BOX_HOLDS = L("0.001")
COSINE_HELD = L("0.9999995000003750")


def written_below(v):
    """The largest value at or below v that the file writes exactly."""
    if np.abs(v) < L("1e11"):
        millionths = v * MILLION
        f = np.floor(millionths)
        w = f / MILLION
        return w if w <= v else (f - ONE) / MILLION
    return written_beyond_digits(v, -1)


def written_above(v):
    if np.abs(v) < L("1e11"):
        millionths = v * MILLION
        c = np.ceil(millionths)
        w = c / MILLION
        return w if w >= v else (c + ONE) / MILLION
    return written_beyond_digits(v, +1)


def written_beyond_digits(v, direction):
    unit = np.power(L(10), np.floor(np.log10(np.abs(v))) - L(17))
    w = written_value(v)
    step = 1
    while step < 8 and (w > v if direction < 0 else w < v):
        w = written_value(w + L(direction) * unit * L(step))
        step += 1
    return w


def world_box(arc, start, end, tube_radius):
    """The box around the kept arc of the circle the written radius, centre
    and turns give, between the written planes."""
    radius = written_value(arc.radius)
    c = Vector(*(written_value(v) for v in arc.centre))
    turn_y, turn_x = (written_value(a) for a in arc_angles_in_degrees(arc))
    start_point = Vector(*(written_value(v) for v in start))
    end_point = Vector(*(written_value(v) for v in end))
    start_normal = Vector(*(written_value(v) for v in arc.start_tangent))
    end_normal = Vector(*(written_value(v) for v in arc.end_tangent))
    angle_x, angle_y = arc.frame.angle_x, arc.frame.angle_y
    sy, cy = written_turn(turn_y, -angle_y, -np.sin(angle_y), np.cos(angle_y))
    sx, cx = written_turn(turn_x, angle_x, np.sin(angle_x), np.cos(angle_x))
    t = Vector(c.x * cy + c.z * sy, c.y, -c.x * sy + c.z * cy)
    centre = Vector(t.x, t.y * cx - t.z * sx, t.y * sx + t.z * cx)
    u = Vector(cy, sy * sx, -sy * cx)
    v = Vector(ZERO, cx, sx)

    def plane_cut(point, normal):
        """Of the two places the plane cuts the circle, the one nearer `point`."""
        a = radius * dot3(normal, u)
        b = radius * dot3(normal, v)
        offset = Vector(point.x - centre.x, point.y - centre.y, point.z - centre.z)
        k = dot3(normal, offset)
        length = np.sqrt(a * a + b * b)
        nearest = Direction(dot3(offset, u), dot3(offset, v))
        if not length > 0:
            return nearest
        across = Direction(a / length, b / length)
        along = k / length
        along = ONE if along > 1 else (L(-1) if along < -1 else along)
        aside = np.sqrt(ONE - along * along)
        one = Direction(along * across.c - aside * across.s, along * across.s + aside * across.c)
        other = Direction(along * across.c + aside * across.s, along * across.s - aside * across.c)
        if one.c * nearest.c + one.s * nearest.s >= other.c * nearest.c + other.s * nearest.s:
            return one
        return other

    def tilt(d, normal):
        tangent = Vector(*(uk * (-d.s) + vk * d.c for uk, vk in zip(u, v)))
        length = np.sqrt(dot3(normal, normal))
        if not length > 0:
            return ZERO
        along = np.abs(dot3(normal, tangent)) / length
        if along >= COSINE_HELD:
            return ZERO
        if not along > 0:
            return ONE / TILT_THE_BOX_HOLDS
        return np.sqrt(ONE - along * along) / along - TILT_THE_BOX_HOLDS

    first = plane_cut(start_point, start_normal)
    last = plane_cut(end_point, end_normal)
    rising = Vector(*(uk * (-first.s) + vk * first.c for uk, vk in zip(u, v)))
    # The kept arc leaves its start against the start tangent.
    sense = L(-1) if dot3(rising, start_normal) > 0 else ONE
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
    point_size = max(largest_magnitude(start_point), largest_magnitude(end_point))
    circle_size = largest_magnitude(centre) * SQRT3 + radius
    box_size = max(largest_magnitude(Vector(*low)), largest_magnitude(Vector(*high)))
    start_tilt = tilt(first, start_normal)
    end_tilt = tilt(last, end_normal)
    margin = CIRCLE_ROUNDING * (point_size + circle_size + box_size) \
        + tube_radius * (start_tilt if start_tilt > end_tilt else end_tilt)
    return WorldBox(Vector(*(written_below(x + (-margin)) for x in low)),
                    Vector(*(written_above(x + margin) for x in high)))
