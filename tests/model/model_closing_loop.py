"""The reference model's -l closing: the biarcs that bring the tube from
where the path ends back to its first point, arriving there in the direction
in which the tube left it."""
# The order of operations and the sign of zero matter here: see model_vector.py.
import numpy as np

from model_vector import ONE, ZERO, L, Vector, add, distance, dot, normalize, scale, subtract

# The closing biarc is taken when it reaches out no further than this many
# gaps, and its junction is further than this part of the gap from both ends.
FURTHEST_REACH = L(2)
CLEAR_OF_THE_ENDS = L("1e-9")
# A preferred side with less than this part of its square across the line is rounding.
SIGNIFICANT_SIDE = L("1e-12")
HALF = L("0.5")
# Where the turning point may stand, in half gaps to the side of the gap's middle, in turn.
SIDES = [L(1), L(-1), L("0.5"), L("-0.5"), L(2), L(-2)]


def biarc_junction(start, leaving, end, arriving):
    """(junction, distance) of the equal-distance biarc from `start`, leaving
    along the unit `leaving`, to `end`, arriving along the unit `arriving`;
    None where its distance is not positive and finite."""
    v = subtract(end, start)
    c = dot(v, v)
    b = L(2) * dot(v, add(leaving, arriving))
    cosine = dot(leaving, arriving)
    if cosine >= 1:
        if not b > 0:
            return None
        d = c / b
    else:
        a = L(2) * (ONE - cosine)
        root = np.sqrt(b * b + L(4) * a * c)
        d = L(2) * c / (b + root) if b >= 0 else (root - b) / (L(2) * a)
    if not d > 0 or not np.isfinite(d):
        return None
    junction = scale(add(add(start, scale(leaving, d)), subtract(end, scale(arriving, d))), HALF)
    return junction, d


def closing_junction(start, leaving, end, arriving):
    """The biarc's junction where it is one a user would take for a closing, else None."""
    found = biarc_junction(start, leaving, end, arriving)
    if found is None:
        return None
    junction, reach = found
    gap = distance(start, end)
    if reach <= FURTHEST_REACH * gap and distance(start, junction) > CLEAR_OF_THE_ENDS * gap \
            and distance(end, junction) > CLEAR_OF_THE_ENDS * gap:
        return junction
    return None


def across(line, preferred):
    """A unit direction across the unit `line`: the part of `preferred` across
    it where that is clear of rounding, else across the axis least along it."""
    side = subtract(preferred, scale(line, dot(preferred, line)))
    if dot(side, side) > SIGNIFICANT_SIDE * dot(preferred, preferred):
        return normalize(side)
    x, y, z = np.abs(line.x), np.abs(line.y), np.abs(line.z)
    if x <= y and x <= z:
        axis = Vector(ONE, ZERO, ZERO)
    elif y <= z:
        axis = Vector(ZERO, ONE, ZERO)
    else:
        axis = Vector(ZERO, ZERO, ONE)
    return normalize(subtract(axis, scale(line, dot(axis, line))))


def closing_points(end, ahead, start, leaving):
    """The points the closing passes through in turn, `start` last: from
    `end`, heading along the unit `ahead`, back to `start`, leaving it along
    the unit `leaving`. Empty where no closing is found."""
    junction = closing_junction(end, ahead, start, leaving)
    if junction is not None:
        return [junction, start]
    heading = normalize(subtract(start, end))
    side = across(heading, ahead)
    middle = scale(add(end, start), HALF)
    half = distance(end, start) / L(2)
    for s in SIDES:
        turn = add(middle, scale(side, s * half))
        first = closing_junction(end, ahead, turn, heading)
        second = closing_junction(turn, heading, start, leaving)
        if first is not None and second is not None:
            return [first, turn, second, start]
    turn = add(middle, scale(side, half))
    first = biarc_junction(end, ahead, turn, heading)
    second = biarc_junction(turn, heading, start, leaving)
    if first is None or second is None:
        return []
    return [first[0], turn, second[0], start]
