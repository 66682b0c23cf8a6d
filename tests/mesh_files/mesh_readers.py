#!/usr/bin/env python3
"""Every mesh format read back by Open3D: the normals of PLY and glTF true to
their triangles; after merging bit-identical vertices, every edge on two
triangles, vertex-manifold, orientable, the same triangles in every float32
format, no self-intersection, the signed volume near pi r^2 L. (gltf_validated.py checks the .glb files of the same paths
with the Khronos validator.)

The volume bound: the mesh lies within the deviation d of the tube's surface,
so the two solids differ only inside the shell of thickness 2d round that
surface, whose volume is 2d times its area, 2 pi r L + 2 pi r^2 with the caps
(docs/mesh-deviation.md). L is the centre line's length, read from the scene
file: each arc's radius times its angle, each straight piece's length.

usage: mesh_readers.py ARCWEAVE EXAMPLES_DIR PART/PARTS: the paths whose
number leaves PART - 1 over by PARTS; exit 77 when Open3D or numpy is
missing.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

NUMBER = r"\s*(-?[0-9.]+)\s*"
VECTOR = rf"<{NUMBER},{NUMBER},{NUMBER}>"
TORUS = re.compile(
    rf"torus\{{\s*{NUMBER}, Minor_Radius.*?clipped_by\{{\s*(intersection|union)\{{\s*"
    rf"plane\{{\s*{VECTOR}\s*0\s*translate\s*{VECTOR}\}}\s*plane\{{\s*{VECTOR}\s*0\s*translate\s*{VECTOR}\}}",
    re.S)
CYLINDER = re.compile(rf"^    cylinder\{{\s*{VECTOR},\s*{VECTOR},\s*Minor_Radius open", re.M)


def centre_line_length(scene):
    total = 0.0
    for m in TORUS.finditer(scene):
        radius = float(m.group(1))
        start = [float(v) for v in m.group(6, 7, 8)]
        end = [float(v) for v in m.group(12, 13, 14)]
        chord = math.dist(start, end)
        angle = 2 * math.asin(min(1.0, chord / (2 * radius)))
        total += radius * (angle if m.group(2) == "intersection" else 2 * math.pi - angle)
    for m in CYLINDER.finditer(scene):
        g = [float(v) for v in m.groups()]
        total += math.dist(g[:3], g[3:])
    return total


def points(values):
    return "".join(f"{x:.6f} {y:.6f} {z:.6f}\n" for x, y, z in values)


def coil(count, turns_per_point=0.37, radius=5.0, rise=0.05):
    return points((radius * math.cos(i * turns_per_point), radius * math.sin(i * turns_per_point),
                   rise * i) for i in range(count))


def knot(count, p, q, scale=1.0):
    out = []
    for i in range(count):
        t = 2 * math.pi * i / count
        r = 2 + math.cos(q * t)
        out.append((scale * r * math.cos(p * t), scale * r * math.sin(p * t), -scale * math.sin(q * t)))
    return points(out)


def rounded_square():
    corners = [(0, 0, 0), (4, 0, 0), (4, 4, 0.5), (0, 4, 0.5)]
    out = []
    for side in range(4):
        a, b = corners[side], corners[(side + 1) % 4]
        for i in range(4):
            f = (1 + 2 * i) / 8
            out.append(tuple(a[k] + (b[k] - a[k]) * f for k in range(3)))
    return points(out)


# name, input text (or an example's file), options; every path keeps its
# distance from itself and bends no tighter than the tube's radius. A fourth
# field, where given, is the path checked for self-intersection in its place.
CASES = [
    ("coil example", "coil.txt", ["-t"]),
    ("pipe example", "pipe.txt", []),
    ("trefoil example closed", "trefoil.txt", ["-l"]),
    ("straight run", "0 0 0\n1 0 0\n2 0 0\n5 0 0\n", []),
    ("rounded square closed", rounded_square(), ["-l"]),
    ("trefoil knot closed with -t", knot(40, 2, 3), ["-t", "-l"]),
    ("torus knot closed", knot(60, 3, 2), ["-l", "-r", "0.03"]),
    ("tiny radius", knot(30, 2, 3), ["-l", "-r", "0.0005"]),
    ("huge radius", knot(30, 2, 3, 1000.0), ["-l", "-r", "20"]),
    # Some 640,000 triangles even at this deviation, which gives every ring
    # its fewest sides: its first 300 points, 17 of its turns, stand in for
    # it in the self-intersection check.
    ("coil of 10,000 points", coil(10000), ["-d", "0.01"], coil(300)),
]
FORMATS = ["obj", "stl", "ply", "glb"]

# Open3D's self-intersection check takes a time that grows with the square
# of the triangles (about a second for 20,000 here). A larger mesh is
# checked at a deviation coarse enough for this many: the triangles fall
# about as the deviation grows, and the coarser mesh of the same path has
# its vertices on the same tube and its chords inside it, so it keeps its
# distance from itself where the finer one does.
INTERSECTION_LIMIT = 20000


def option(options, letter, default):
    return float(options[options.index(letter) + 1]) if letter in options else default


def without_deviation(options):
    kept = []
    skip = False
    for o in options:
        if skip or o == "-d":
            skip = o == "-d"
            continue
        kept.append(o)
    return kept


def read_mesh(o3d, path, normals_checked=None):
    """The file's mesh with bit-identical vertices merged; before that,
    `normals_checked(mesh)` where given."""
    mesh = o3d.io.read_triangle_mesh(path)
    if normals_checked is not None:
        normals_checked(mesh)
    mesh.remove_duplicated_vertices()
    return mesh


def bad_normals(numpy, mesh):
    """How many triangle corners have a normal off its triangle by more than
    the triangle's corners' normals are off each other: where the corners
    lie on a ring and the next, at most a side and a segment's turn apart,
    the plane of the triangle lies among them; on a flat cap, whose corners
    all carry the cap's normal, the triangle's own normal is theirs. A
    normal turned inwards, tilted or of the wrong corner is off."""
    positions = numpy.asarray(mesh.vertices)
    triangles = numpy.asarray(mesh.triangles)
    normals = numpy.asarray(mesh.vertex_normals)[triangles]
    corners = positions[triangles]
    facet = numpy.cross(corners[:, 1] - corners[:, 0], corners[:, 2] - corners[:, 0])
    facet /= numpy.linalg.norm(facet, axis=1)[:, None]
    unit = numpy.abs(numpy.linalg.norm(normals, axis=2) - 1) < 1e-6
    off = numpy.einsum("ij,ikj->ik", facet, normals)
    spread = numpy.minimum.reduce([numpy.einsum("ij,ij->i", normals[:, a], normals[:, b])
                                   for a, b in ((0, 1), (1, 2), (2, 0))])
    # Both as cosines: a corner is off where its cosine is less than the
    # least cosine between two corners, with room for float32 rounding.
    return int(numpy.count_nonzero(~unit | (off < spread[:, None] - 1e-6)))


def same_triangles(numpy, mesh):
    """The triangles as numbers into the sorted float32 positions, each
    turned to start at its least number (keeping its orientation), in
    sorted order: equal for two files exactly where they hold the same
    triangles, facing the same way, at the same float32 positions."""
    positions = numpy.asarray(mesh.vertices).astype(numpy.float32)
    points, number = numpy.unique(positions, axis=0, return_inverse=True)
    corners = number.reshape(-1)[numpy.asarray(mesh.triangles)]
    first = numpy.argmin(corners, axis=1)
    turn = (first[:, None] + numpy.arange(3)[None, :]) % 3
    corners = numpy.take_along_axis(corners, turn, axis=1)
    return points, corners[numpy.lexsort(corners.T[::-1])]


def signed_volume(numpy, mesh):
    v = numpy.asarray(mesh.vertices)[numpy.asarray(mesh.triangles)]
    return float(numpy.einsum("ij,ij->i", v[:, 0], numpy.cross(v[:, 1], v[:, 2])).sum() / 6)


def check_mesh(numpy, mesh, radius, deviation, length, closed, failures, what):
    # Open3D's is_watertight is the first two and no self-intersection,
    # which is checked once a path, as every format holds the same triangles.
    facts = {
        "closed (every edge on two triangles)": mesh.is_edge_manifold(allow_boundary_edges=False),
        "vertex-manifold": mesh.is_vertex_manifold(),
        "orientable": mesh.is_orientable(),
    }
    for name, holds in facts.items():
        if not holds:
            failures.append(f"{what}: not {name}")
    if not all(facts.values()):
        return
    volume = signed_volume(numpy, mesh)
    expected = math.pi * radius * radius * length
    area = 2 * math.pi * radius * length + (0 if closed else 2 * math.pi * radius * radius)
    bound = 2 * deviation * area
    if abs(volume - expected) > bound:
        failures.append(f"{what}: volume {volume} against {expected} (bound {bound})")


def write_mesh(program, options, source, mesh, scene, failures, what):
    run = subprocess.run([program, "-f", *options, "-m", mesh, source, scene], capture_output=True)
    if run.returncode != 0:
        failures.append(f"{what}: exit {run.returncode}: {run.stderr.decode()}")
    return run.returncode == 0


def check_intersection(o3d, program, case, fmt, mesh, source, work, failures):
    """No self-intersection: of the case's mesh where it is small enough,
    else of the path at a coarser deviation, or of the path the case gives
    for the check."""
    name, _, options = case[:3]
    what = f"{name} ({' '.join(options)}) as .{fmt}"
    if len(case) > 3:
        source = os.path.join(work, "part.txt")
        with open(source, "w") as f:
            f.write(case[3])
        what = f"{name}, the part for the check ({' '.join(options)}) as .{fmt}"
        mesh = None
    deviation = option(options, "-d", option(options, "-r", 0.05) / 100)
    coarse, scene = os.path.join(work, "coarse." + fmt), os.path.join(work, "coarse.inc")
    for _ in range(4):
        if mesh is not None and len(mesh.triangles) <= INTERSECTION_LIMIT:
            break
        if mesh is not None:
            deviation *= 1.2 * len(mesh.triangles) / INTERSECTION_LIMIT
            what = f"{name} ({' '.join(without_deviation(options))} -d {deviation:.6g}) as .{fmt}"
        given = options if mesh is None else [*without_deviation(options), "-d", repr(deviation)]
        if not write_mesh(program, given, source, coarse, scene, failures, what):
            return
        mesh = read_mesh(o3d, coarse)
    if len(mesh.triangles) > INTERSECTION_LIMIT:
        failures.append(f"{what}: {len(mesh.triangles)} triangles, too many for the check")
    elif mesh.is_self_intersecting():
        failures.append(f"{what}: self-intersecting")
    else:
        print(f"  no self-intersection in {len(mesh.triangles)} triangles: {what}")


def case_source(examples, given, work):
    """The case's input file: an example's, or its text in a file of `work`."""
    if given.endswith(".txt"):
        return os.path.join(examples, given)
    source = os.path.join(work, "path.txt")
    with open(source, "w") as f:
        f.write(given)
    return source


def check_case(o3d, numpy, program, examples, case, work, failures):
    name, given, options = case[:3]
    source = case_source(examples, given, work)
    radius = option(options, "-r", 0.05)
    deviation = option(options, "-d", radius / 100)
    closed = "-l" in options
    scene = os.path.join(work, "tube.inc")
    # OBJ's doubles leave the shape more of the deviation than float32 does,
    # so its mesh may be finer; the float32 formats hold the same triangles.
    first = {}
    for fmt in FORMATS:
        path = os.path.join(work, "tube." + fmt)
        what = f"{name} ({' '.join(options)}) as .{fmt}"
        if not write_mesh(program, options, source, path, scene, failures, what):
            continue
        with open(scene) as f:
            length = centre_line_length(f.read())
        # STL has no vertex normals; Open3D keeps one a vertex, and OBJ's caps,
        # which share their ring's vertices with a normal of their own, would lose it.
        def normals_checked(unmerged):
            off = bad_normals(numpy, unmerged)
            if off:
                failures.append(f"{what}: {off} triangle corners with a normal off the surface")

        mesh = read_mesh(o3d, path, normals_checked if fmt in ("ply", "glb") else None)
        kind = "double" if fmt == "obj" else "float"
        triangles = same_triangles(numpy, mesh)
        # The same triangles give the same answers: each kind is checked once.
        if kind not in first:
            first[kind] = (fmt, mesh, triangles)
            check_mesh(numpy, mesh, radius, deviation, length, closed, failures, what)
        elif not all(numpy.array_equal(a, b) for a, b in zip(first[kind][2], triangles)):
            failures.append(f"{what}: not the triangles of the .{first[kind][0]} file")
    for fmt, mesh, _ in first.values():
        check_intersection(o3d, program, case, fmt, mesh, source, work, failures)
    counts = ", ".join(f".{fmt} {len(mesh.triangles)}" for fmt, mesh, _ in first.values())
    print(f"checked: {name} (triangles: {counts})")


def main():
    program, examples = sys.argv[1], sys.argv[2]
    part, parts = (int(n) for n in sys.argv[3].split("/"))
    try:
        import numpy
        import open3d as o3d
    except ImportError as missing:
        print(f"SKIP: {missing.name} is not installed (apt-get install python3-open3d)")
        return 77
    o3d.utility.set_verbosity_level(o3d.utility.VerbosityLevel.Error)
    cases = CASES[part - 1::parts]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for case in cases:
            check_case(o3d, numpy, program, examples, case, work, failures)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(cases)} paths, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
