#!/usr/bin/python3
"""The mesh benchmark: the W1 coil (100,000 points) to binary STL with -m, at
the default deviation and at the deviation that gives 16 sides, beside VTK's
vtkTubeFilter + vtkTriangleFilter + vtkSTLWriter on a polyline through the
same ring centres with as many sides, the same radius and caps (vtk_tube.py).
For each: triangles, wall seconds (the median of --runs runs of the program,
default 5, and of --vtk-runs runs of VTK at 16 sides, default 3; VTK runs
once at the default deviation, which takes it some 100 s), triangles a
second and peak resident size (GNU time), and the program's figures over
VTK's.

    bench/mesh_benchmark.py [--program PATH] [--files] [--vtk-memory GIB]
                            [--runs N] [--vtk-runs N]

Both write their STL through the same name, null.stl, a link to /dev/null, so
that the figures are the programs' and not the disk's; with --files both
write a real file in the work folder instead, removed as soon as it is
measured (the default deviation's is some 12 GB). VTK runs under an
address-space limit of --vtk-memory GiB (default 20); where it cannot hold
the whole tube it is run again on the first half of the rings, and so on,
and the table says so. It builds the program and mesh_ring_centres into
build-perf-bench/current-build, as run_benchmarks.py does, unless --program
names a program (mesh_ring_centres is then looked for beside it, in bench/).
"""
import argparse
import json
import math
import statistics
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import run_benchmarks  # noqa: E402  (beside this script)

SOURCE = Path(__file__).resolve().parent.parent
WORK = SOURCE / "build-perf-bench"
RADIUS = 0.05  # the program's default, which the benchmark keeps


def sagitta(sides):
    """How far a ring of this many sides lies inside its circle."""
    return RADIUS * (1 - math.cos(math.pi / sides))


def deviation_for_sides(sides, coil):
    """A deviation that gives rings of SIDES sides (docs/mesh-deviation.md):
    float32 storage takes sqrt(3) 2^-24 of the largest coordinate magnitude
    off it, and the rings half of the rest, which must lie between the
    sagittas of SIDES and of one side fewer. The largest magnitude is that
    of the coil's points, to within an arc's radius, which moves the answer
    far less than the gap between the two sagittas."""
    reach = 0.0
    with open(coil) as f:
        for line in f:
            reach = max(reach, *(abs(float(x)) for x in line.split()))
    rounding = math.sqrt(3) * 2.0 ** -24 * (reach + 10)
    return rounding + sagitta(sides) + sagitta(sides - 1)


def timed(command, cwd, keep_output=False):
    """(wall seconds, peak resident KiB, exit status, standard output): the
    console goes to /dev/null unless its output is kept."""
    report = cwd / "time.txt"
    output = subprocess.PIPE if keep_output else subprocess.DEVNULL
    run = subprocess.run(["/usr/bin/time", "-f", "%e %M", "-o", str(report), *command], cwd=cwd,
                         stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.DEVNULL,
                         text=True)
    fields = report.read_text().split()
    return float(fields[-2]), int(fields[-1]), run.returncode, run.stdout


def ring_centres(tool, folder, deviation):
    """(sides, rings) of the mesh, its ring centres left in centres.bin."""
    subprocess.run([str(tool), "w1_coil.txt", repr(deviation), "centres.bin"], cwd=folder, check=True)
    size = (folder / "centres.bin").stat().st_size
    with open(folder / "centres.bin", "rb") as f:
        sides = int.from_bytes(f.read(4), "little")
    return sides, (size - 4) // 24


def measure_case(program, tool, folder, deviation, files, vtk_limit, runs, vtk_runs):
    """Both programs' figures on one deviation, their runs taken in turns so
    that other work on the machine slows both alike."""
    options = [] if deviation is None else ["-d", repr(deviation)]
    sides, rings = ring_centres(tool, folder, RADIUS / 100 if deviation is None else deviation)
    target = folder / ("mesh.stl" if files else "null.stl")
    if not files:
        target.unlink(missing_ok=True)
        target.symlink_to("/dev/null")
    # An open tube: two triangles a side between each two rings, and the caps.
    triangles = 2 * sides * rings
    ours = {"sides": sides, "triangles": triangles, "runs": [], "peak_kib": 0}
    vtk = {"runs": [], "peak_kib": 0}
    taken = rings
    for turn in range(max(runs, vtk_runs)):
        if turn < runs:
            wall, peak, status, _ = timed([str(program), "-f", *options, "-m", target.name,
                                           "w1_coil.txt", "out.inc"], folder)
            if status != 0:
                raise RuntimeError(f"arcweave exit status {status}")
            if files:
                with open(target, "rb") as f:
                    f.seek(80)
                    written = int.from_bytes(f.read(4), "little")
                target.unlink()
                if written != triangles:
                    raise RuntimeError(f"the STL holds {written} triangles, not {triangles}")
            ours["runs"].append(wall)
            ours["peak_kib"] = max(ours["peak_kib"], peak)
        while turn < vtk_runs:
            command = ["prlimit", f"--as={vtk_limit}", "/usr/bin/python3",
                       str(SOURCE / "bench" / "vtk_tube.py"), "centres.bin", repr(RADIUS),
                       target.name, str(taken)]
            wall, peak, status, output = timed(command, folder, keep_output=True)
            if files:
                target.unlink(missing_ok=True)
            if status == 0:
                vtk.update(json.loads(output))
                vtk["runs"].append(wall)
                vtk["peak_kib"] = max(vtk["peak_kib"], peak)
                break
            if vtk["runs"]:
                raise RuntimeError("VTK failed on a run after it had passed")
            print(f"VTK could not make the tube of {taken} rings within {vtk_limit >> 30} GiB; "
                  "trying half as many", file=sys.stderr)
            taken //= 2
    for figures in (ours, vtk):
        figures["seconds"] = statistics.median(figures["runs"])
    (folder / "centres.bin").unlink()
    return {"arcweave": ours, "vtk": vtk, "all_rings": taken == rings}


def report(results):
    print("| Case | Sides | | Triangles | Seconds | Triangles a second | Peak RSS |")
    print("|---|---|---|---|---|---|---|")
    for name, case in results.items():
        for who in ("arcweave", "vtk"):
            r = case[who]
            label = "ARCWEAVE" if who == "arcweave" else "VTK" + (
                "" if case["all_rings"] else f" ({r['rings']} rings of {case['arcweave']['triangles'] // (2 * r['sides'])})")
            print(f"| {name} | {r['sides']} | {label} | {r['triangles']:,} | {r['seconds']:.2f} | "
                  f"{r['triangles'] / r['seconds'] / 1e6:.1f} M | {r['peak_kib'] / 1024:.1f} MiB |")
        ours, vtk = case["arcweave"], case["vtk"]
        speed = (ours["triangles"] / ours["seconds"]) / (vtk["triangles"] / vtk["seconds"])
        memory = vtk["peak_kib"] / ours["peak_kib"]
        print(f"| {name} | | ARCWEAVE / VTK | | | {speed:.1f} x (target >= 5) | "
              f"1/{memory:.0f} (target <= 1/10) |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", type=Path, help="the arcweave to measure")
    parser.add_argument("--files", action="store_true", help="write real files, not /dev/null")
    parser.add_argument("--vtk-memory", type=float, default=20, metavar="GIB",
                        help="VTK's address-space limit in GiB")
    parser.add_argument("--runs", type=int, default=5, help="runs of the program (median)")
    parser.add_argument("--vtk-runs", type=int, default=3,
                        help="runs of VTK at 16 sides (median); at the default deviation one")
    args = parser.parse_args()
    WORK.mkdir(exist_ok=True)
    folder = WORK / "workloads"
    subprocess.run([sys.executable, str(SOURCE / "bench" / "make_workloads.py"), str(folder)],
                   check=True)
    if args.program:
        program = args.program.resolve()
        tool = program.parent / "bench" / "mesh_ring_centres"
    else:
        print("building the current tree ...", file=sys.stderr)
        run_benchmarks.build(SOURCE, WORK / "current-build")
        program = WORK / "current-build" / "arcweave"
        tool = WORK / "current-build" / "bench" / "mesh_ring_centres"
    limit = int(args.vtk_memory * (1 << 30))
    results = {}
    for name, deviation in (("default deviation", None),
                            ("16 sides", deviation_for_sides(16, folder / "w1_coil.txt"))):
        print(f"measuring {name} ...", file=sys.stderr)
        vtk_runs = 1 if deviation is None else args.vtk_runs
        results[name] = measure_case(program, tool, folder, deviation, args.files, limit,
                                     args.runs, vtk_runs)
        if deviation is not None:
            results[name]["deviation"] = deviation
            if results[name]["arcweave"]["sides"] != 16:
                raise RuntimeError(f"-d {deviation!r} gives {results[name]['arcweave']['sides']} sides")
    (folder / "null.stl").unlink(missing_ok=True)
    (folder / "out.inc").unlink(missing_ok=True)
    report(results)
    (WORK / "mesh_results.json").write_text(json.dumps(results, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
