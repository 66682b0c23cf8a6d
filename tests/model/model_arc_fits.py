"""The reference model's two arc fits, through three points and from a start
tangent, and the plane frame in which each finds its circle."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from dataclasses import dataclass

import numpy as np

from model_vector import (ONE, ZERO, L, Vector, add, cross, distance, reversed_direction,
                          rotate_x, rotate_y, scale, subtract)

HALF = L("0.5")
# A vertical line has no slope: dy * STEEP_SLOPE stands in for dy / 0.
STEEP_SLOPE = L(10000000000)
# A zero slope would divide by zero later: these stand in for it. The fit
# through three points gives its second chord a different one, so that two
# flat chords stay apart.
FLAT_SLOPE = L("1e-10")
FLAT_SLOPE_SECOND_CHORD = L("1.01e-10")
# Two equal slopes (parallel lines) are pulled apart by this factor.
SLOPE_NUDGE = L("1.000000001")
# A first slope below this is level but for rounding (an arc that arrived
# along an axis leaves such a tangent), and reading y off its line would
# multiply that rounding by 1/k1: a steeper second line gives y instead.
LEVEL_SLOPE = L("1e-10")
# How often the nudge is repeated while the two reciprocal slopes still
# coincide; one step has always been enough.
MAX_SLOPE_NUDGES = 64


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


def centre_y(x, k1, a, k2, b):
    """y of the centre at x, on the line of slope -1/k1 through a, or on the
    one of slope -1/k2 through b when k1 is level but for rounding and k2 is steeper."""
    if np.abs(k1) < LEVEL_SLOPE and np.abs(k2) > np.abs(k1):
        return (-ONE / k2) * (x - b.x) + b.y
    return (-ONE / k1) * (x - a.x) + a.y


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
    y = centre_y(x, k1, mid_ab, k2, mid_bc)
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
    y = centre_y(x, k1, start, k2, mid)
    return Vector(x, y, start.z)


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
