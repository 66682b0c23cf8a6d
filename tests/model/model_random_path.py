"""The reference model's random control points: the seeded generator, the
search for a candidate near the path's end, and reading a directive."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from dataclasses import dataclass

import numpy as np

from model_input import INTEGER_FIELD_LENGTH, REAL_FIELD_LENGTH, parse_integer, parse_real
from model_vector import ZERO, L, Vector, add_scalar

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
