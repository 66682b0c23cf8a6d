"""The reference model's view of the scene file as POV-Ray reads it: every
number the double its text stands for (Python's float is that, correctly
rounded), every sum and length of the file worked out in doubles, and the
cylinders and planes POV-Ray refuses or leaves without a direction."""
import math

from model_number_text import box_term_text, number_text

# POV-Ray's least length of a cylinder's axis and of a plane's normal.
SHORTEST_LENGTH = 1e-10
# Minor_Radius*1.001 widens the world boxes of -b.
BOX_WIDENING = 1.001


def as_read(x):
    """The double POV-Ray reads from the file's text for x."""
    return float(number_text(x))


def reads_as_finite(x):
    return math.isfinite(as_read(x))


def box_term_reads_as_finite(x):
    return math.isfinite(float(box_term_text(x)))


def sum_reads_as_finite(term_text, widening):
    """A box corner of the file plus a multiple of Minor_Radius, in doubles."""
    return math.isfinite(float(term_text) + widening)


def length(v):
    return math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])


def one_point_as_written(a, b):
    return all(as_read(p) == as_read(q) for p, q in zip(a, b))


def cylinder_collapses(start, end):
    return not length([q - p for p, q in zip(start, end)]) >= SHORTEST_LENGTH


def tangent_length(options):
    """Tangent_Length as POV-Ray works it out: 1, or with -r Minor_Radius*20."""
    return radius_as_read(options) * 20.0 if options.radius_given else 1.0


def tangent_cylinder_collapses(point, unit_direction, length):
    """The cylinder from the point to point + (direction * Tangent_Length)."""
    start = [as_read(c) for c in point]
    end = [p + as_read(d) * length for p, d in zip(start, unit_direction)]
    return cylinder_collapses(start, end)


def plane_normal_usable(normal):
    n = length([as_read(c) for c in normal])
    return n >= SHORTEST_LENGTH and math.isfinite(n)


def radius_as_read(options):
    return float(options.radius_text)


def torus_box_fits(high, low, radius):
    """The torus's own bounding box: its terms and the tube radius added to them."""
    return box_term_reads_as_finite(high) and box_term_reads_as_finite(low) \
        and sum_reads_as_finite(box_term_text(high), radius) \
        and sum_reads_as_finite(box_term_text(low), -radius)


def world_box_fits(box, radius):
    widening = radius * BOX_WIDENING
    return all(sum_reads_as_finite(number_text(c), -widening) for c in box.low) \
        and all(sum_reads_as_finite(number_text(c), widening) for c in box.high)
