"""The reference model's vectors: three longdouble components and the
operations the rules define on them, each a new vector."""
# Every real is a longdouble and every formula keeps the order of operations
# the rules give: the output depends on each rounding and on the sign of zero.
# A zero compares equal to 0 whatever its sign, so the tests "== 0" treat -0
# as zero, as the rules do.
from typing import NamedTuple

import numpy as np

L = np.longdouble
# Overflow to infinity and the like are part of the rules (a number that
# overflows is not a number), not errors.
np.seterr(all="ignore")

ZERO = L(0)
ONE = L(1)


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
