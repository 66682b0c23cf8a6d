"""The reference model's random control points: the seeded generator, the
search for a candidate near the path's end, and reading a directive."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from dataclasses import dataclass

import numpy as np

from model_input import parse_integer, parse_real
from model_rules import CUT_DIRECTIVE, CUT_NUMBER
from model_vector import ZERO, L, Vector, add_scalar

LCG_MULTIPLIER = 134775813
LCG_INCREMENT = 1
CANDIDATES_TESTED = 10000
MAX_TRIES = 500  # the search stops once the try count exceeds this: 501 tries
# Only this many characters of a field are converted.
INTEGER_FIELD_LENGTH = 32
REAL_FIELD_LENGTH = 64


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


# The later candidates are computed a batch at a time: most searches end in
# the first batch, and the rest is computed only when they do not.
FIRST_BATCH = 64


def random_point_near(generator, corner1, corner2, near, limit):
    """A candidate in the box, preferably within `limit` of `near`.

    The first draw is always made. When `near` lies strictly inside the box
    widened by `limit`, it is thrown away and up to CANDIDATES_TESTED more are
    drawn, the first within `limit` of `near` being taken; if none is, one
    more is drawn and taken untested. Those later candidates are computed in
    batches here, with the same draws and the same longdouble arithmetic,
    element by element, and the generator is left after the one taken.
    """
    candidate = draw_in_box(generator, corner1, corner2)
    low = add_scalar(corner1, -limit)
    high = add_scalar(corner2, limit)
    if not all(near[axis] > low[axis] for axis in range(3)) or \
            not all(near[axis] < high[axis] for axis in range(3)):
        return candidate
    state = np.uint64(generator.state)
    for first, end in ((0, FIRST_BATCH), (FIRST_BATCH, CANDIDATES_TESTED + 1)):
        draws = slice(3 * first, 3 * end)
        states = (JUMP_MULTIPLIERS[draws] * state + JUMP_INCREMENTS[draws]) % np.uint64(2 ** 32)
        signed = states.astype(np.int64)
        signed[signed >= 2 ** 31] -= 2 ** 32
        units = np.abs(signed).astype(L) * L(2.0 ** -31)
        # units[3k], units[3k+1], units[3k+2] are candidate first+k's x, y and z.
        xs, ys, zs = (units[axis::3] * (corner2[axis] - corner1[axis]) + corner1[axis]
                      for axis in range(3))
        dx = xs - near.x
        dy = ys - near.y
        dz = zs - near.z
        tested = min(end, CANDIDATES_TESTED) - first
        close = np.nonzero(np.sqrt(dx * dx + dy * dy + dz * dz)[:tested] <= limit)[0]
        if len(close) or end > CANDIDATES_TESTED:
            taken = int(close[0]) if len(close) else CANDIDATES_TESTED - first
            generator.state = int(states[3 * taken + 2])
            return Vector(xs[taken], ys[taken], zs[taken])


@dataclass
class RandomDirective:
    point_count: int
    seed: int
    max_radius: L
    corner1: Vector
    corner2: Vector


def cut_directive_unreadable(fields, rules):
    """A directive whose fields the data's end cuts off cannot be read, once
    that rule holds; before, such a field read as 0 (only a missing count
    made it unreadable)."""
    if CUT_DIRECTIVE in rules:
        return any(text is None for text in fields)
    return fields[0] is None


def over_long_field_unreadable(fields, rules):
    """A field longer than its limit cannot be read, once that rule holds;
    before, it was cut to the limit and the rest dropped."""
    if CUT_NUMBER not in rules:
        return False
    return any(text is not None and len(text) > field_limit(index)
               for index, text in enumerate(fields))


def field_limit(index):
    return INTEGER_FIELD_LENGTH if index < 2 else REAL_FIELD_LENGTH


def read_random_directive(source):
    """The directive's nine fields from the lines after its "R" line, or None
    when it cannot be read. A count below 1 or above 32767, a field that is
    not a number, a field cut off by the data's end and an over-long field
    make it unreadable, decided once every field has been read."""
    fields = [source.read_field() for _ in range(3)]
    source.skip_line()
    fields += [source.read_field() for _ in range(3)]
    source.skip_line()
    fields += [source.read_field() for _ in range(3)]
    source.skip_line()
    values = []
    unreadable = False
    for index, text in enumerate(fields):
        is_integer = index < 2
        if text is None:
            values.append(0 if is_integer else ZERO)
            continue
        kept = text[:field_limit(index)]
        value = parse_integer(kept) if is_integer else parse_real(kept)
        if value is None:
            unreadable = True
            value = 0
        values.append(value)
    if unreadable or cut_directive_unreadable(fields, source.rules) \
            or over_long_field_unreadable(fields, source.rules) \
            or not 1 <= values[0] <= 32767:
        return None
    return RandomDirective(values[0], values[1], values[2],
                           Vector(*values[3:6]), Vector(*values[6:9]))
