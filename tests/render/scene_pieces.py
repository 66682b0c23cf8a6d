"""Reads from a scene file's text what the render checks look for: the patch
union's name, the declared sizes, the straight pieces, the tangent cylinders.
"""
import re

_NUMBER = r"\s*(-?[0-9.]+)\s*"
_VECTOR = rf"<{_NUMBER},{_NUMBER},{_NUMBER}>"
_STRAIGHT = re.compile(rf"^    cylinder\{{\s*{_VECTOR},\s*{_VECTOR},\s*Minor_Radius open\s", re.M)
_TANGENT = re.compile(rf"cylinder\{{\s*{_VECTOR}\s*{_VECTOR} \+\s*\({_VECTOR} \* Tangent_Length\)\s*Tangent_Radius")
_PLANE = re.compile(rf"plane\{{\s*{_VECTOR}\s*0\s*translate\s*{_VECTOR}\}}")


def _point(numbers):
    return tuple(float(n) for n in numbers)


def patch_name(scene):
    return re.search(r"^#declare (\w+) =\s*union\{", scene, re.M).group(1)


def declared(scene, name):
    """The number NAME is declared to be, or None."""
    found = re.search(rf"^#declare {name}={_NUMBER};", scene, re.M)
    return float(found.group(1)) if found else None


def straight_pieces(scene):
    """(A, B) of each straight piece, an open cylinder of the tube radius from A to B."""
    return [(_point(m.groups()[:3]), _point(m.groups()[3:])) for m in _STRAIGHT.finditer(scene)]


def union_cylinder_count(scene):
    """How many cylinders stand in the patch union itself (not in an object)."""
    return len(re.findall(r"^    cylinder\{", scene, re.M))


def tangent_cylinders(scene):
    """(A, B) of each tangent cylinder, from A to A + direction x Tangent_Length."""
    length = declared(scene, "Tangent_Length")
    found = []
    for m in _TANGENT.finditer(scene):
        start, direction = _point(m.groups()[:3]), _point(m.groups()[6:])
        found.append((start, tuple(s + d * length for s, d in zip(start, direction))))
    return found


def path_points(scene):
    """Every point the path is known to pass: the straight pieces' ends and
    the points the arcs' clipping planes are moved to."""
    points = [p for piece in straight_pieces(scene) for p in piece]
    return points + [_point(m.groups()[3:]) for m in _PLANE.finditer(scene)]
