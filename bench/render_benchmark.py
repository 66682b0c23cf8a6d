#!/usr/bin/env python3
"""Render cost of the program's scenes: POV-Ray on the W1 coil cut to its
first points, with and without -b, and on the whole coil with -b.

    bench/render_benchmark.py [--program PATH] [--runs N] [--points N,N,...]
                              [--views NAME,...] [--whole-view NAME|none]
                              [--work DIR] [--json FILE]

For each view and cut, every run renders the plain and the -b scene one after
the other (so both meet the same load), with one render thread, at 640 x 480,
through an orthographic camera framing that cut along the view, lit from the
camera. A table a view gives the medians of POV-Ray's own parse and trace
times, the trace ratio plain / -b, POV-Ray's peak resident size (GNU time)
and the pixels where the two renders differ, then the warnings and the
ray-object tests a ray. The whole coil is then rendered with -b for its parse
time and memory, with the memory an arc.
"""
import argparse
import json
from collections import Counter
import os
import re
import statistics
import subprocess
import sys
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(SOURCE / "tests" / "render"))
sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
from ortho_camera import framing_camera  # noqa: E402
from pixel_colour import differs  # noqa: E402
from png_image import read_png  # noqa: E402
from wrapper_scene import wrapper_scene  # noqa: E402

PIXELS = (640, 480)
TUBE_RADIUS = 0.05  # the program's default, which the scenes keep
# The figures hang on the view (see bench/README.md). "end" looks along the
# coil's axis, which drifts by (0.0013, -0.0007) as it rises 0.05 a point:
# every ray into the coil's disc crosses the whole length. "slant" looks down
# on it at about 30 degrees from its axis, as one looks at a spring.
VIEWS = {"end": (0.026, -0.014, 1.0), "slant": (1.0, 0.6, -2.0)}
DEFAULT_POINTS = (1000, 2000, 5000)

_SECONDS = r"\(\s*([0-9.]+) seconds\)\s*using \d+ thread\(s\) with\s*([0-9.]+) CPU-seconds"


class Render:
    """One POV-Ray run's figures: wall and CPU seconds of its parse and its
    trace as POV-Ray reports them, its peak resident size in KiB, the count
    of finite objects it parsed and of its warnings."""

    def __init__(self, output, peak_kib):
        def seconds(stage):
            found = re.search(stage + r":\s*\d+ hours\s*\d+ minutes\s*\d+ seconds\s*" + _SECONDS, output)
            if not found:
                raise RuntimeError(f"no {stage} in POV-Ray's statistics:\n{output[-3000:]}")
            return float(found.group(1)), float(found.group(2))

        self.parse_s, self.parse_cpu_s = seconds("Parse Time")
        self.trace_s, self.trace_cpu_s = seconds("Trace Time")
        objects = re.search(r"Finite Objects:\s*(\d+)", output)
        self.objects = int(objects.group(1)) if objects else 0
        # Each warning by the start of its message (its first line).
        self.warnings = dict(Counter(re.findall(r"Warning:\s*(.*\S)", output)))
        # What the trace spent its time on: ray-object tests by kind.
        self.tests = {kind: int(count) for kind, count in
                      re.findall(r"^(Torus|Torus Bound|Clipping Object|Bounding Box|Cylinder)\s+(\d+)\s+\d+",
                                 output, re.MULTILINE)}
        rays = re.search(r"^Rays:\s*(\d+)", output, re.MULTILINE)
        shadows = re.search(r"Shadow Ray Tests:\s*(\d+)", output)
        self.rays = (int(rays.group(1)) if rays else 0) + (int(shadows.group(1)) if shadows else 0)
        self.peak_kib = peak_kib


def povray(scene: Path, image: Path, folder: Path) -> Render:
    """Renders SCENE (in FOLDER) to IMAGE with one thread, statistics on."""
    env = {k: v for k, v in os.environ.items() if k != "POVINI"}
    env["HOME"] = str(folder)  # no user configuration changes the run
    peak = folder / "peak.txt"
    command = ["/usr/bin/time", "-f", "%M", "-o", str(peak),
               "povray", "-D", f"+I{scene.name}", f"+O{image.name}", "+FN8", "-UA",
               f"+W{PIXELS[0]}", f"+H{PIXELS[1]}", "-A", "+WT1", "+GS", "-GR", "-GD", "-V"]
    run = subprocess.run(command, cwd=folder, capture_output=True, text=True, errors="replace",
                         env=env, stdin=subprocess.DEVNULL)
    output = run.stdout + run.stderr
    if run.returncode != 0:
        raise RuntimeError(f"povray failed on {scene}:\n{output[-3000:]}")
    return Render(output, int(peak.read_text().split()[-1]))


def coil_points(lines):
    return [tuple(float(v) for v in line.split()) for line in lines]


def write_scene(program: Path, options, source: Path, scene: Path) -> None:
    subprocess.run([str(program), "-f", *options, str(source), str(scene)], check=True,
                   stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)


def wrapper(points, view, include: str) -> str:
    camera = framing_camera(points, view, PIXELS, margin=0.05, pad=TUBE_RADIUS)
    return wrapper_scene(camera, "object { Torus_Patch }", includes=(include,))


def differing_pixels(a: Path, b: Path) -> int:
    first, second = read_png(a), read_png(b)
    return sum(differs(first.rgb(c, r), second.rgb(c, r)) for c, r in first.positions())


def median(renders, figure):
    return statistics.median(getattr(r, figure) for r in renders)


FIGURES = ("parse_s", "trace_s", "trace_cpu_s", "peak_kib")


def per_ray(render):
    """Ray-object tests of RENDER by kind, an average over its rays."""
    return {kind: count / render.rays for kind, count in render.tests.items()} if render.rays else {}


def measure_cut(program, coil_lines, count, view, runs, folder: Path):
    folder.mkdir(parents=True, exist_ok=True)
    cut = folder / f"coil_{count}.txt"
    cut.write_text("".join(coil_lines[:count]))
    points = coil_points(coil_lines[:count])
    renders = {}
    for variant, options in (("plain", []), ("b", ["-b"])):
        write_scene(program, options, cut, folder / f"coil_{count}_{variant}.inc")
        (folder / f"coil_{count}_{variant}.pov").write_text(
            wrapper(points, view, f"coil_{count}_{variant}.inc"))
        renders[variant] = []
    for run in range(runs):
        # Both variants in the same run, their order swapped each time.
        order = ("plain", "b") if run % 2 == 0 else ("b", "plain")
        for variant in order:
            print(f"  {folder.name}: {count} points, {variant}, run {run + 1} of {runs}", file=sys.stderr)
            renders[variant].append(povray(folder / f"coil_{count}_{variant}.pov",
                                           folder / f"coil_{count}_{variant}.png", folder))
    plain, tight = renders["plain"], renders["b"]
    return {
        "points": count,
        "arcs": tight[0].objects,
        "plain": {f: median(plain, f) for f in FIGURES} | {"warnings": plain[0].warnings,
                                                            "tests_per_ray": per_ray(plain[0])},
        "b": {f: median(tight, f) for f in FIGURES} | {"warnings": tight[0].warnings,
                                                        "tests_per_ray": per_ray(tight[0])},
        "trace_ratio": median(plain, "trace_s") / median(tight, "trace_s"),
        "differing_pixels": differing_pixels(folder / f"coil_{count}_plain.png",
                                             folder / f"coil_{count}_b.png"),
    }


def measure_whole(program, coil_lines, view, runs, folder: Path, smallest):
    folder.mkdir(parents=True, exist_ok=True)
    source = folder / "coil_whole.txt"
    source.write_text("".join(coil_lines))
    write_scene(program, ["-b"], source, folder / "coil_whole_b.inc")
    (folder / "coil_whole_b.pov").write_text(wrapper(coil_points(coil_lines), view, "coil_whole_b.inc"))
    renders = []
    for run in range(runs):
        print(f"  whole coil, b, run {run + 1} of {runs}", file=sys.stderr)
        renders.append(povray(folder / "coil_whole_b.pov", folder / "coil_whole_b.png", folder))
    arcs = renders[0].objects
    peak = median(renders, "peak_kib")
    figures = {"points": len(coil_lines), "arcs": arcs, "warnings": renders[0].warnings,
               "parse_s": median(renders, "parse_s"), "trace_s": median(renders, "trace_s"),
               "peak_kib": peak, "bytes_per_arc": peak * 1024 / arcs}
    if smallest:
        # What one more arc costs, POV-Ray's own start-up and the picture left out.
        figures["marginal_bytes_per_arc"] = ((peak - smallest["b"]["peak_kib"]) * 1024
                                             / (arcs - smallest["arcs"]))
    return figures


def measure(program: Path, work: Path, runs: int, counts, views, whole_view):
    """The figures of every cut in every one of VIEWS (name -> direction),
    and of the whole coil in WHOLE_VIEW (None: not measured). The scenes and
    pictures stay in WORK, a folder a view, for a look."""
    work.mkdir(parents=True, exist_ok=True)
    subprocess.run([sys.executable, str(SOURCE / "bench" / "make_workloads.py"), str(work)], check=True)
    coil_lines = (work / "w1_coil.txt").read_text().splitlines(keepends=True)
    results = {"runs": runs, "views": {}}
    for name, view in views.items():
        cuts = [measure_cut(program, coil_lines, count, view, runs, work / name) for count in counts]
        results["views"][name] = {"direction": list(view), "cuts": cuts}
    if whole_view:
        every_cut = [c for v in results["views"].values() for c in v["cuts"]]
        smallest = min(every_cut, key=lambda c: c["arcs"]) if every_cut else None
        results["whole"] = measure_whole(program, coil_lines, view_direction(whole_view),
                                         runs, work / "whole", smallest)
        results["whole"]["view"] = whole_view
    return results


def warning_text(warnings):
    return ", ".join(f"{n} x \"{text}\"" for text, n in warnings.items()) or "none"


def report(results) -> None:
    for name, view in results["views"].items():
        print(f"\nView {name} {tuple(view['direction'])}: 640 x 480, +WT1, medians of {results['runs']} runs")
        print("| points | arcs | parse plain / -b (s) | trace plain (s) | trace -b (s) | trace plain / -b"
              " | trace CPU plain / -b (s) | peak RSS plain / -b (MiB) | differing pixels |")
        print("|---|---|---|---|---|---|---|---|---|")
        for c in view["cuts"]:
            p, b = c["plain"], c["b"]
            print(f"| {c['points']:,} | {c['arcs']:,} | {p['parse_s']:.3f} / {b['parse_s']:.3f}"
                  f" | {p['trace_s']:.3f} | {b['trace_s']:.3f} | {c['trace_ratio']:.1f}"
                  f" | {p['trace_cpu_s']:.3f} / {b['trace_cpu_s']:.3f}"
                  f" | {p['peak_kib'] / 1024:.1f} / {b['peak_kib'] / 1024:.1f} | {c['differing_pixels']} |")
        cuts = sorted(view["cuts"], key=lambda c: c["arcs"])
        if len(cuts) > 1:
            print(f"-b trace at {cuts[-1]['points']:,} points / at {cuts[0]['points']:,} points:"
                  f" {cuts[-1]['b']['trace_s'] / cuts[0]['b']['trace_s']:.2f}")
        for c in cuts:
            for variant, label in (("plain", "plain"), ("b", "-b")):
                tests = ", ".join(f"{kind} {n:.1f}" for kind, n in c[variant]["tests_per_ray"].items())
                print(f"{c['points']:,} points {label}: warnings {warning_text(c[variant]['warnings'])};"
                      f" tests a ray: {tests}")
    w = results.get("whole")
    if w:
        line = (f"\nWhole coil with -b (view {w['view']}): {w['arcs']:,} arcs, parse {w['parse_s']:.2f} s,"
                f" trace {w['trace_s']:.2f} s, peak RSS {w['peak_kib'] / 1024:.1f} MiB"
                f" = {w['bytes_per_arc']:,.0f} B an arc")
        if "marginal_bytes_per_arc" in w:
            line += f" ({w['marginal_bytes_per_arc']:,.0f} B an arc beyond the smallest cut)"
        print(line + f"; warnings {warning_text(w['warnings'])}")


def view_direction(name):
    """A view by its name in VIEWS, or written as x:y:z."""
    return VIEWS.get(name) or tuple(float(v) for v in name.split(":"))


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", type=Path, default=SOURCE / "build" / "arcweave")
    parser.add_argument("--runs", type=int, default=3, help="renders of each scene (median)")
    parser.add_argument("--points", default=",".join(str(n) for n in DEFAULT_POINTS),
                        help="the cuts of the coil, in points")
    parser.add_argument("--views", default=",".join(VIEWS),
                        help="views by name (" + ", ".join(VIEWS) + ") or as x:y:z directions")
    parser.add_argument("--whole-view", default="slant",
                        help="the view of the whole coil; 'none' leaves the whole coil out")
    parser.add_argument("--work", type=Path, default=SOURCE / "build-perf-bench" / "render")
    parser.add_argument("--json", type=Path, help="also write the figures to this file")
    args = parser.parse_args()
    counts = [int(n) for n in args.points.split(",") if n]
    views = {name: view_direction(name) for name in args.views.split(",") if name}
    whole = None if args.whole_view == "none" else args.whole_view
    results = measure(args.program.resolve(), args.work.resolve(), args.runs, counts, views, whole)
    report(results)
    if args.json:
        args.json.write_text(json.dumps(results, indent=2))
    return 0


if __name__ == "__main__":
    sys.exit(main())
