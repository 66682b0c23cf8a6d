"""What a rendered pixel shows, told by its colour.

The scene files paint their tube Green, control points White, tangents Red
and Blue, and the wrapper scene's background is a grey blue; lit or in the
dim ambient light, a pure colour keeps its one strong channel.
"""

# How far one channel must stand above the other two to name the colour; the
# ambient-lit side of a pure colour still reaches about 89 after gamma.
CLEAR = 40


def _stands_out(rgb, channel):
    others = [v for i, v in enumerate(rgb[:3]) if i != channel]
    return rgb[channel] >= CLEAR and rgb[channel] - max(others) >= CLEAR


def is_green(rgb):
    """A pixel of the tube (pigment Green)."""
    return _stands_out(rgb, 1)


def is_red(rgb):
    return _stands_out(rgb, 0)


def is_blue(rgb):
    return _stands_out(rgb, 2)


def differs(a, b, tolerance=0):
    """Whether pixels A and B differ by more than TOLERANCE in some channel."""
    return max(abs(x - y) for x, y in zip(a[:3], b[:3])) > tolerance
