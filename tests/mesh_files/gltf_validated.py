#!/usr/bin/env python3
"""The .glb files of mesh_readers.py's paths pass the Khronos glTF validator
with no error and no warning.

usage: gltf_validated.py ARCWEAVE EXAMPLES_DIR VALIDATOR_DIR (the folder
that holds gltf-validator, as npm installs it); exit 77 when node or the
validator is missing.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

from mesh_readers import CASES, case_source, write_mesh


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
    program, examples, validator = sys.argv[1], sys.argv[2], sys.argv[3]
    if shutil.which("node") is None or not os.path.isdir(os.path.join(validator, "gltf-validator")):
        print("SKIP: node or the glTF validator is missing (npm install gltf-validator in "
              f"{os.path.dirname(validator)})")
        return 77
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for name, given, options, *_ in CASES:
            source = case_source(examples, given, work)
            path, scene = os.path.join(work, "tube.glb"), os.path.join(work, "tube.inc")
            what = f"{name} ({' '.join(options)}) as .glb"
            if write_mesh(program, options, source, path, scene, failures, what):
                validate_gltf(validator, path, failures, what)
    for failure in failures:
        print("FAIL:", failure)
    print(f"{len(CASES)} files, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
