#!/usr/bin/env python3
"""Every mesh format read back by real readers: Open3D (after merging
bit-identical vertices: edge- and vertex-manifold, orientable, watertight,
no self-intersection, the signed volume near pi r^2 L) and, for glTF, the
Khronos validator (no error, no warning).

The volume bound: the mesh lies within the deviation d of the tube's surface,
so the two solids differ only inside the shell of thickness 2d round that
surface, whose volume is 2d times its area, 2 pi r L + 2 pi r^2 with the caps
(docs/mesh-deviation.md). L is the centre line's length, read from the scene
file: each arc's radius times its angle, each straight piece's length.

usage: mesh_readers.py ARCWEAVE EXAMPLES_DIR [VALIDATOR_DIR]; exit 77 when
Open3D is missing.
"""
import json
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
# distance from itself and bends no tighter than the tube's radius.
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
    ("coil of 10,000 points", coil(10000), ["-d", "0.01"]),
]
FORMATS = ["obj", "stl", "ply", "glb"]


def check_mesh(o3d, path, radius, deviation, length, closed, failures, what):
    mesh = o3d.io.read_triangle_mesh(path)
    mesh.remove_duplicated_vertices()
    facts = {
        "edge-manifold": mesh.is_edge_manifold(),
        "vertex-manifold": mesh.is_vertex_manifold(),
        "orientable": mesh.is_orientable(),
        "watertight": mesh.is_watertight(),
    }
    for name, holds in facts.items():
        if not holds:
            failures.append(f"{what}: not {name}")
    if len(mesh.triangles) < 200000 and mesh.is_self_intersecting():
        failures.append(f"{what}: self-intersecting")
    if facts["watertight"]:
        volume = mesh.get_volume()
        expected = math.pi * radius * radius * length
        area = 2 * math.pi * radius * length + (0 if closed else 2 * math.pi * radius * radius)
        bound = 2 * deviation * area
        if abs(volume - expected) > bound:
            failures.append(f"{what}: volume {volume} against {expected} (bound {bound})")


def validate_gltf(validator, path, failures, what):
    script = ("const v=require('gltf-validator');const fs=require('fs');"
              "v.validateBytes(new Uint8Array(fs.readFileSync(process.argv[1])))"
              ".then(r=>{console.log(JSON.stringify(r.issues));})")
    result = subprocess.run(["node", "-e", script, path], capture_output=True, text=True,
                            env=dict(os.environ, NODE_PATH=validator))
    if result.returncode != 0:
        failures.append(f"{what}: validator failed: {result.stderr.strip()}")
        return
    issues = json.loads(result.stdout)
    if issues["numErrors"] or issues["numWarnings"]:
        failures.append(f"{what}: validator: {issues['messages']}")


def main():
    program, examples = sys.argv[1], sys.argv[2]
    validator = sys.argv[3] if len(sys.argv) > 3 else ""
    try:
        import open3d as o3d
    except ImportError:
        print("SKIP: Open3D is not installed (apt-get install python3-open3d)")
        return 77
    o3d.utility.set_verbosity_level(o3d.utility.VerbosityLevel.Error)
    has_validator = validator and os.path.isdir(os.path.join(validator, "gltf-validator"))
    if not has_validator:
        print("note: the glTF validator is not installed (npm install gltf-validator); not run")
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, given, options in CASES:
            source = os.path.join(examples, given) if given.endswith(".txt") else None
            if source is None:
                source = os.path.join(work, "path.txt")
                with open(source, "w") as f:
                    f.write(given)
            radius = float(options[options.index("-r") + 1]) if "-r" in options else 0.05
            deviation = float(options[options.index("-d") + 1]) if "-d" in options else radius / 100
            closed = "-l" in options
            scene = os.path.join(work, "tube.inc")
            for fmt in FORMATS:
                mesh = os.path.join(work, "tube." + fmt)
                run = subprocess.run([program, "-f", *options, "-m", mesh, source, scene],
                                     capture_output=True)
                what = f"{name} ({' '.join(options)}) as .{fmt}"
                if run.returncode != 0:
                    failures.append(f"{what}: exit {run.returncode}: {run.stderr.decode()}")
                    continue
                with open(scene) as f:
                    length = centre_line_length(f.read())
                check_mesh(o3d, mesh, radius, deviation, length, closed, failures, what)
                if fmt == "glb" and has_validator:
                    validate_gltf(validator, mesh, failures, what)
            print(f"checked: {name}")
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(CASES) * len(FORMATS) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
