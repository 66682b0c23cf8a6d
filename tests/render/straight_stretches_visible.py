#!/usr/bin/env python3
"""Renders the expected scene of every golden case named straight_* that ends
normally and checks that its straight stretches show.

    straight_stretches_visible.py CASES_FOLDER

Each scene is drawn through an orthographic camera framing its path. POV-Ray
must give no error and no warning but one "Unnecessary bounding object
removed." for each bounded torus and, for a union of one piece, the one-member
warning. Along every straight piece (an open cylinder of the tube radius),
points from an eighth to seven eighths of the way must each show as tube:
green, or red or blue where a tangent cylinder covers the point in the
picture (where the two coincide either may win). A scene with tangent
cylinders is drawn once more with them thinner than the tube, and there every
point must be green. A failing render is kept in the working folder for a
look. Exits 77 (skipped) when povray is missing.
"""
import math
import os
import re
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import scene_pieces  # noqa: E402
from ortho_camera import along, framing_camera  # noqa: E402
from pixel_colour import is_blue, is_green, is_red  # noqa: E402
from povray_render import SINGLE_MEMBER_WARNING, SKIPPED, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

PIXELS = (160, 120)
# From the front, right and above: no axis and no diagonal of a coordinate
# plane is seen end on.
VIEW = (-0.6, -0.5, 1.0)
SHARES = [k / 8 for k in range(1, 8)]
BOUNDING_WARNING = "Unnecessary bounding object removed."
SHORTEST_PIECE = 10  # pixels a piece must span on screen to be sampled along


def golden_case_reader(cases_dir):
    sys.path.insert(0, os.path.dirname(os.path.abspath(cases_dir)))
    import golden_case
    return golden_case


def distance_to_segment(p, a, b):
    """Distance in the picture from P to the segment A-B."""
    ab = (b[0] - a[0], b[1] - a[1])
    length2 = ab[0] ** 2 + ab[1] ** 2
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / length2))
    return math.dist(p, (a[0] + t * ab[0], a[1] + t * ab[1]))


def expected_warnings(scene):
    members = (len(scene_pieces.straight_pieces(scene)) + scene.count("torus{")
               + len(scene_pieces.tangent_cylinders(scene)))
    return [BOUNDING_WARNING] * scene.count("bounded_by{") + ([SINGLE_MEMBER_WARNING] if members == 1 else [])


def render_scene(scene, camera):
    body = f"object {{ {scene_pieces.patch_name(scene)} }}"
    return render(wrapper_scene(camera, body, ["path.inc"]), *PIXELS, files={"path.inc": scene.encode("latin-1")})


def stretch_failures(image, camera, pieces, tangents, tangent_radius):
    """Every sample along PIECES that does not show as tube: green, or red or
    blue within TANGENT_RADIUS pixels of one of TANGENTS in the picture."""
    reach = [(camera.project(a), camera.project(b)) for a, b in tangents]
    failures = []
    for a, b in pieces:
        if math.dist(camera.project(a), camera.project(b)) < SHORTEST_PIECE:
            failures.append(f"piece {a} -> {b} spans under {SHORTEST_PIECE} pixels: choose another view")
            continue
        for share in SHARES:
            point = along(a, b, share)
            column, row = camera.pixel_of(point)
            if not image.contains(column, row):
                failures.append(f"piece {a} -> {b}: {point} is outside the picture")
                continue
            rgb = image.rgb(column, row)
            covered = any(distance_to_segment((column, row), ta, tb) <= tangent_radius for ta, tb in reach)
            if not (is_green(rgb) or covered and (is_red(rgb) or is_blue(rgb))):
                failures.append(f"piece {a} -> {b}: {point} shows {rgb} at pixel ({column}, {row})")
    return failures


def check_case(name, scene):
    """The failures of one case's scene, and how many straight pieces it has."""
    pieces = scene_pieces.straight_pieces(scene)
    failures = []
    if len(pieces) != scene_pieces.union_cylinder_count(scene):
        failures.append(f"{scene_pieces.union_cylinder_count(scene)} cylinders in the union, "
                        f"{len(pieces)} of them read as straight pieces")
    minor_radius = scene_pieces.declared(scene, "Minor_Radius")
    camera = framing_camera(scene_pieces.path_points(scene), VIEW, PIXELS, margin=0.1, pad=minor_radius)
    result = render_scene(scene, camera)
    failures += result.errors
    found = sorted(w.split(": ", 2)[-1] for w in result.warnings)
    if found != sorted(expected_warnings(scene)):
        failures.append(f"warnings {found}, wanted {sorted(expected_warnings(scene))}")
    if result.image is None:
        return failures, len(pieces)
    tangents = scene_pieces.tangent_cylinders(scene)
    per_pixel = PIXELS[0] / camera.width
    tangent_radius = (scene_pieces.declared(scene, "Tangent_Radius") or 0) * per_pixel + 1
    failures += stretch_failures(result.image, camera, pieces, tangents, tangent_radius)
    renders = {name: result}
    if tangents:
        # A tangent cylinder along a straight piece coincides with it, so it
        # may hide the piece entirely; drawn thinner, the tube hides it there
        # and every sample must be green.
        thin, changed = re.subn(r"^#declare Tangent_Radius=[^;]*;", f"#declare Tangent_Radius={minor_radius / 2};",
                                scene, count=1, flags=re.M)
        if not changed:
            failures.append("no Tangent_Radius declared for the tangent cylinders")
        thin_result = render_scene(thin, camera)
        renders[name + "_thin_tangents"] = thin_result
        failures += thin_result.errors
        if thin_result.image is not None:
            failures += [f"(tangents thinned) {f}" for f in stretch_failures(thin_result.image, camera, pieces, [], 0)]
    if failures:
        for kept, rendered in renders.items():
            if rendered.keep(kept + ".png"):
                failures.append(f"render kept in {os.path.abspath(kept + '.png')}")
    return failures, len(pieces)


def main():
    if povray_missing():
        print("povray is not installed: skipped")
        return SKIPPED
    cases_dir = sys.argv[1]
    golden_case = golden_case_reader(cases_dir)
    failed, checked, pieces = 0, 0, 0
    for name in sorted(os.listdir(cases_dir)):
        case = os.path.join(cases_dir, name)
        if not name.startswith("straight_") or not os.path.isdir(case):
            continue
        if golden_case.case_file(case, "status").strip() != b"0":
            continue
        scenes = {k: v for k, v in golden_case.case_folder(case, "expect").items() if k.endswith(".inc")}
        if len(scenes) != 1:
            print(f"{name}: wanted one scene file under expect/, found {sorted(scenes)}")
            failed += 1
            continue
        failures, count = check_case(name, next(iter(scenes.values())).decode("latin-1"))
        checked, pieces = checked + 1, pieces + count
        print(f"{name}: {count} straight pieces, {'FAILED' if failures else 'ok'}")
        for line in failures:
            print(f"  {line}")
        failed += bool(failures)
    print(f"{checked} scenes, {pieces} straight pieces checked, {failed} failed")
    return 1 if failed or pieces == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
