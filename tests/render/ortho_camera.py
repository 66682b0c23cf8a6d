"""An orthographic POV-Ray camera as the scene text that declares it and the
projection of world points to the pixels that show them.

What POV-Ray 3.7 does with `camera { orthographic location L right x*w up y*h
sky S look_at T }` (the camera reference, "Location and Look_At", "Up and
Right Vectors", "Orthographic projection"): look_at turns the camera to look
from L at T, so that, in unit vectors,

    direction d = (T - L) / |T - L|
    right     r = (S x d) / |S x d|     (x to the right with the default, left-handed, axes)
    up        u = d x r

keeping the lengths w and h of right and up, which are the width and height
of the view in world units. Every ray runs along d; the ray of the pixel in
column i and row j (row 0 at the top) of a W x H image, traced through the
pixel's centre as it is without antialiasing, starts at

    L + ((i + 0.5) / W - 0.5) * w * r  +  (0.5 - (j + 0.5) / H) * h * u

so a point P shows in column i = (P-L).r / w * W + W/2 - 0.5 and row
j = H/2 - 0.5 - (P-L).u / h * H. A point behind the plane through L square
to d is not seen. test_povray_toolkit.py renders small spheres and finds each
where `project` puts it.
"""
import math


# Vector helpers on tuples, which the render checks share.
def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(a, k):
    return tuple(x * k for x in a)


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def unit(a):
    length = math.sqrt(dot(a, a))
    if length == 0:
        raise ValueError("a zero vector has no direction")
    return scale(a, 1 / length)


def _vector(v):
    return "<" + ", ".join(f"{x:.9f}" for x in v) + ">"


class OrthoCamera:
    """Looks from LOCATION at LOOK_AT with a view WIDTH x HEIGHT world units
    wide and high, its top toward SKY, for an image of PIXELS = (W, H)."""

    def __init__(self, location, look_at, width, height, pixels, sky=(0.0, 1.0, 0.0)):
        self.location, self.look_at, self.sky = tuple(location), tuple(look_at), tuple(sky)
        self.width, self.height, self.pixels = width, height, pixels
        self.direction = unit(sub(self.look_at, self.location))
        self.right = unit(cross(self.sky, self.direction))
        self.up = cross(self.direction, self.right)

    def scene_text(self):
        # right and up come before look_at, which keeps their lengths.
        return (f"camera {{ orthographic location {_vector(self.location)}"
                f" right x*{self.width:.9f} up y*{self.height:.9f}"
                f" sky {_vector(self.sky)} look_at {_vector(self.look_at)} }}")

    def project(self, point):
        """(column, row) of POINT, in pixels: integral at a pixel's centre."""
        offset = sub(point, self.location)
        columns, rows = self.pixels
        column = dot(offset, self.right) / self.width * columns + columns / 2 - 0.5
        row = rows / 2 - 0.5 - dot(offset, self.up) / self.height * rows
        return column, row

    def pixel_of(self, point):
        """The (column, row) of the pixel that shows POINT (it may lie outside the image)."""
        column, row = self.project(point)
        return round(column), round(row)

    def depth(self, point):
        """How far POINT lies in front of the camera along its rays."""
        return dot(sub(point, self.location), self.direction)


def framing_camera(points, view, pixels, margin=0.1, pad=0.0, sky=(0.0, 1.0, 0.0)):
    """An OrthoCamera looking along VIEW whose image of PIXELS = (W, H) holds
    every one of POINTS, each widened by PAD world units, with MARGIN (a share
    of the view) left free on every side; its pixels are square."""
    direction = unit(view)
    right = unit(cross(sky, direction))
    up = cross(direction, right)
    across = [dot(p, right) for p in points]
    high = [dot(p, up) for p in points]
    deep = [dot(p, direction) for p in points]
    aspect = pixels[0] / pixels[1]
    width = max(max(across) - min(across) + 2 * pad, (max(high) - min(high) + 2 * pad) * aspect, 1e-6)
    width /= 1 - 2 * margin
    centre = add(add(scale(right, (max(across) + min(across)) / 2), scale(up, (max(high) + min(high)) / 2)),
                  scale(direction, (max(deep) + min(deep)) / 2))
    # Far enough back that nothing is behind the plane of the camera.
    back = (max(deep) - min(deep)) / 2 + pad + width + 1
    return OrthoCamera(sub(centre, scale(direction, back)), centre, width, width / aspect, pixels, sky)


def along(a, b, share):
    """The point SHARE of the way from A to B."""
    return add(a, scale(sub(b, a), share))
