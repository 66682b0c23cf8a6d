"""The reference model's random control points: the seeded generator, the
search for a candidate near the path's end, and reading a directive."""
# The order of operations and the sign of zero matter here: see model_vector.py.
import re
from dataclasses import dataclass

import numpy as np

from model_input import parse_integer, parse_real
from model_rules import CUT_DIRECTIVE, CUT_NUMBER
from model_shown_text import shown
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
    return np.array(multipliers, dtype=np.uint32), np.array(increments, dtype=np.uint32)


# Three draws for each of the tested candidates and the untested last one.
JUMP_MULTIPLIERS, JUMP_INCREMENTS = _jump_tables(3 * (CANDIDATES_TESTED + 1))


# The later candidates are computed a batch at a time: most searches end in
# the first batch. In the rest, doubles with a tolerance far wider than their
# rounding tell which candidates may lie within the limit, and only those are
# computed in longdouble.
FIRST_BATCH = 64
DOUBLE_TOLERANCE = 1e-12


def draw_magnitudes(state, first, end):
    """|the state as a signed 32-bit number| after draws first+1 .. end from
    `state` (exact in doubles), and those states: 32-bit arithmetic wraps
    round modulo 2^32 as the generator does."""
    states = JUMP_MULTIPLIERS[first:end] * np.uint32(state)
    states += JUMP_INCREMENTS[first:end]
    return np.abs(states.view(np.int32).astype(np.float64)), states


def candidate_coordinates(magnitudes, corner1, corner2):
    """x, y and z of the candidates whose three draws' magnitudes follow each other."""
    units = magnitudes.astype(L) * L(2.0 ** -31)
    return [units[axis::3] * (corner2[axis] - corner1[axis]) + corner1[axis] for axis in range(3)]


def close_ones(coordinates, near, limit):
    """Which of the candidates lie within `limit` of `near`, in longdouble."""
    dx, dy, dz = (coordinates[axis] - near[axis] for axis in range(3))
    return np.sqrt(dx * dx + dy * dy + dz * dz) <= limit


def maybe_close(magnitudes, corner1, corner2, near, limit):
    """Which of the candidates may lie within `limit` of `near`: a superset
    of those that do, found in doubles on the numbers scaled by a power of
    two to at most 1; None where they are not all finite."""
    given = [*corner1, *corner2, *near, limit]
    scale = max(np.abs(n) for n in given)
    if not np.isfinite(scale):
        return None
    shift = np.frexp(scale)[1] if scale != 0 else 0
    numbers = np.array([np.ldexp(n, -shift) for n in given], dtype=np.float64)
    bound = numbers[9] + DOUBLE_TOLERANCE
    if bound < 0:
        return np.zeros(len(magnitudes) // 3, dtype=bool)
    reach = 0.0
    for axis in range(3):
        offset = magnitudes[axis::3] * 2.0 ** -31
        offset *= numbers[3 + axis] - numbers[axis]
        offset += numbers[axis] - numbers[6 + axis]
        reach = reach + offset * offset
    return reach <= bound * bound


def random_point_near(generator, corner1, corner2, near, limit):
    """A candidate in the box, preferably within `limit` of `near`.

    The first draw is always made. When `near` lies strictly inside the box
    widened by `limit`, it is thrown away and up to CANDIDATES_TESTED more are
    drawn, the first within `limit` of `near` being taken; if none is, one
    more is drawn and taken untested. Those later candidates are computed
    here from the generator's states, with the same draws and the same
    longdouble arithmetic, element by element, and the generator is left
    after the one taken.
    """
    candidate = draw_in_box(generator, corner1, corner2)
    low = add_scalar(corner1, -limit)
    high = add_scalar(corner2, limit)
    if not all(near[axis] > low[axis] for axis in range(3)) or \
            not all(near[axis] < high[axis] for axis in range(3)):
        return candidate
    magnitudes, states = draw_magnitudes(generator.state, 0, 3 * FIRST_BATCH)
    close = np.nonzero(close_ones(candidate_coordinates(magnitudes, corner1, corner2),
                                  near, limit))[0]
    if len(close):
        taken = int(close[0])
    else:
        magnitudes, states = draw_magnitudes(generator.state, 0, 3 * (CANDIDATES_TESTED + 1))
        tested = magnitudes[3 * FIRST_BATCH:3 * CANDIDATES_TESTED]
        maybe = maybe_close(tested, corner1, corner2, near, limit)
        rows = np.arange(len(tested) // 3) if maybe is None else np.nonzero(maybe)[0]
        picked = (3 * rows[:, None] + np.arange(3)).ravel()
        close = np.nonzero(close_ones(candidate_coordinates(tested[picked], corner1, corner2),
                                      near, limit))[0]
        taken = FIRST_BATCH + int(rows[close[0]]) if len(close) else CANDIDATES_TESTED
    generator.state = int(states[3 * taken + 2])
    return Vector(*(c[0] for c in candidate_coordinates(magnitudes[3 * taken:3 * taken + 3],
                                                        corner1, corner2)))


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


FIELD_NAMES = ["the count", "the seed", "the maximum radius"] + [
    f"the {axis} of the box's {corner} corner" for corner in ("first", "second") for axis in "xyz"]
WHOLE_NUMBER = re.compile(r"[+-]?(\$[0-9A-Fa-f]+|[0-9]+)\Z")


def directive_problem(fields, rules):
    """What the report says of a directive that cannot be used: its first
    field, in the order they stand, that is missing, too long, no number, or
    (the count) out of range."""
    for index, text in enumerate(fields):
        name = FIELD_NAMES[index]
        if text is None:
            corner_starts = index >= 3 and index % 3 == 0
            return "the data ends before " + (name.split(" of ")[1] if corner_starts else name)
        limit = field_limit(index)
        if len(text) > limit:
            return f"{name} is longer than {limit} characters"
        whole = index < 2
        value = parse_integer(text) if whole else parse_real(text)
        quoted = f'{name} "{shown(text, rules)}"'
        if value is None and whole and WHOLE_NUMBER.match(text):
            return quoted + " is beyond 32 bits"
        if value is None:
            return quoted + (" is not a whole number" if whole else " is not a number")
        if index == 0 and not 1 <= value <= 32767:
            return f"the count {value} is not between 1 and 32767"
    return None


def read_random_directive(source):
    """The directive's nine fields from the lines after its "R" line, and
    None for its problem; or None and the problem when it cannot be read. A
    count below 1 or above 32767, a field that is not a number, a field cut
    off by the data's end and an over-long field make it unreadable, decided
    once every field has been read."""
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
        return None, directive_problem(fields, source.rules)
    return RandomDirective(values[0], values[1], values[2],
                           Vector(*values[3:6]), Vector(*values[6:9])), None
