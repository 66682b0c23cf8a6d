#!/usr/bin/env python3
"""The mesh of -m draws the same picture as the scene file: POV-Ray renders
each example's torus scene and its mesh, made into a mesh2 here from the
.obj and from the .glb file, with the same orthographic camera and light, at
640 x 480 without antialiasing. Of the tube's pixels, those unlike the
background in either picture, at most 2 % may differ by more than 10 % (26
of 255) in any channel.

    mesh_same_picture.py PROGRAM EXAMPLES_FOLDER [KEEP_FOLDER]

The mesh takes the scene file's texture, so that both are shaded alike; its
vertex normals are the file's. Each path is seen from two directions, the
.obj mesh in one and the .glb mesh in the other. The pixels that differ are
mostly the ends, where the scene's tube is open and the mesh has its flat
caps. The pictures of a failing case are kept in the working folder, and
every picture in KEEP_FOLDER where one is given. Exits 77 (skipped) when
povray is missing.
"""
import json
import os
import struct
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from ortho_camera import framing_camera  # noqa: E402
from pixel_colour import differs  # noqa: E402
from povray_render import SKIPPED, povray_missing, render  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

PIXELS = (640, 480)
TOLERANCE = 26  # 10 % of a channel's 255
SHARE = 0.02
# Example, its options (as examples/README.md gives them, less -p, -s and
# -u), and the patch name they give.
EXAMPLES = [("coil", ["-t", "-b"], "Torus_Patch"), ("pipe", ["-b", "-n", "Pipe"], "Pipe"),
            ("trefoil", ["-l", "-b", "-n", "Knot"], "Knot"), ("tangle", ["-b"], "Torus_Patch"),
            ("pipework", ["-b", "-k", "0.45", "-r", "0.15", "-n", "Pipework"], "Pipework")]
VIEWS = [(1.0, -0.8, 0.6), (-0.3, 0.5, -1.0)]


def number(x):
    return repr(float(x))


def vectors(values):
    return ",\n".join(f"<{number(a)},{number(b)},{number(c)}>" for a, b, c in values)


def indices(values):
    return ",\n".join(f"<{a},{b},{c}>" for a, b, c in values)


def mesh2(positions, normals, faces, normal_faces, texture):
    """The mesh as POV-Ray's mesh2, with a normal at every corner."""
    parts = [f"mesh2 {{\n vertex_vectors {{ {len(positions)},\n{vectors(positions)} }}",
             f" normal_vectors {{ {len(normals)},\n{vectors(normals)} }}",
             f" face_indices {{ {len(faces)},\n{indices(faces)} }}"]
    if normal_faces is not None:
        parts.append(f" normal_indices {{ {len(normal_faces)},\n{indices(normal_faces)} }}")
    parts.append(f" texture {{ {texture} }}\n}}")
    return "\n".join(parts)


def read_obj(path):
    """Positions, normals, faces and their normals' numbers (from 0)."""
    positions, normals, faces, normal_faces = [], [], [], []
    with open(path) as f:
        for line in f:
            field = line.split()
            if not field:
                continue
            if field[0] == "v":
                positions.append(tuple(float(x) for x in field[1:4]))
            elif field[0] == "vn":
                normals.append(tuple(float(x) for x in field[1:4]))
            elif field[0] == "f":
                corners = [c.split("//") for c in field[1:4]]
                faces.append(tuple(int(c[0]) - 1 for c in corners))
                normal_faces.append(tuple(int(c[1]) - 1 for c in corners))
    return positions, normals, faces, normal_faces


def read_glb(path):
    """Positions, normals and faces of the file's one primitive, whose
    vertices hold a position and a normal each."""
    with open(path, "rb") as f:
        data = f.read()
    json_length = struct.unpack_from("<I", data, 12)[0]
    document = json.loads(data[20:20 + json_length])
    binary = data[20 + json_length + 8:]
    views, accessors = document["bufferViews"], document["accessors"]
    attributes = document["meshes"][0]["primitives"][0]["attributes"]

    def floats(accessor):
        a = accessors[accessor]
        view = views[a["bufferView"]]
        start, stride = view["byteOffset"] + a["byteOffset"], view.get("byteStride", 12)
        return [struct.unpack_from("<3f", binary, start + i * stride) for i in range(a["count"])]

    index = accessors[document["meshes"][0]["primitives"][0]["indices"]]
    view = views[index["bufferView"]]
    flat = struct.unpack_from(f"<{index['count']}I", binary, view["byteOffset"] + index["byteOffset"])
    faces = list(zip(flat[0::3], flat[1::3], flat[2::3]))
    return floats(attributes["POSITION"]), floats(attributes["NORMAL"]), faces, None


def compare(scene_image, mesh_image):
    """(differing pixels, tube pixels): the tube's pixels are those unlike
    the background, the corner's colour, in either picture."""
    background = scene_image.rgb(0, 0)
    tube = differing = 0
    for scene_row, mesh_row in zip(scene_image.rows, mesh_image.rows):
        for a, b in zip(scene_row, mesh_row):
            if a[:3] == b[:3]:
                tube += differs(a, background)
                continue
            tube += 1
            differing += differs(a, b, TOLERANCE)
    return differing, tube


def check(program, examples, name, options, patch, work, keep):
    """The failures of one example, each a line."""
    source = os.path.join(examples, name + ".txt")
    scene_file, obj, glb = (os.path.join(work, name + ext) for ext in (".inc", ".obj", ".glb"))
    for mesh_file in (obj, glb):
        run = subprocess.run([program, "-f", *options, "-m", mesh_file, source, scene_file],
                             capture_output=True, text=True)
        if run.returncode != 0:
            return [f"{name}: exit {run.returncode}: {run.stderr.strip()}"]
    with open(scene_file, "rb") as f:
        files = {"tube.inc": f.read()}
    # Each view draws the mesh of one file: OBJ's doubles, glTF's float32.
    meshes = [("obj", read_obj(obj)), ("glb", read_glb(glb))]
    texture = patch + "_Texture"
    failures = []
    for number_of_view, (view, (kind, mesh)) in enumerate(zip(VIEWS, meshes)):
        camera = framing_camera(meshes[0][1][0], view, PIXELS)
        scene = render(wrapper_scene(camera, f"object {{ {patch} }}", ["tube.inc"]), *PIXELS, files)
        drawn = render(wrapper_scene(camera, mesh2(*mesh, texture), ["tube.inc"]), *PIXELS, files)
        what = f"{name} seen along {view}, the .{kind} mesh"
        problems = scene.problems() + drawn.problems()
        if problems:
            failures.append(f"{what}: {problems}")
            continue
        pictures = {f"{name}-{number_of_view}-scene.png": scene, f"{name}-{number_of_view}-{kind}.png": drawn}
        if keep:
            for file, picture in pictures.items():
                picture.keep(os.path.join(keep, file))
        differing, tube = compare(scene.image, drawn.image)
        print(f"{what}: {differing} of {tube} tube pixels differ")
        if tube == 0 or differing > SHARE * tube:
            for file, picture in pictures.items():
                picture.keep(os.path.join(work, file))
            failures.append(f"{what}: {differing} of {tube} tube pixels differ; pictures kept in {work}")
    return failures


def main(arguments):
    if povray_missing():
        print("SKIP: povray is not installed")
        return SKIPPED
    program, examples = arguments[:2]
    keep = arguments[2] if len(arguments) > 2 else None
    work = tempfile.mkdtemp(prefix="arcweave-mesh-picture-")
    failures = []
    for name, options, patch in EXAMPLES:
        failures += check(program, examples, name, options, patch, work, keep)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        for entry in os.listdir(work):
            os.remove(os.path.join(work, entry))
        os.rmdir(work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
