#!/usr/bin/env python3
"""Builds the program and its benchmarks, runs every workload and prints the
figures: W1 (long path, program time over the time of copying its output
with cat; with -b over without; with the console on a pseudo-terminal over
the console on /dev/null), memory (peak resident size on W1 with and
without -p), W2 (hard
random search, plain transcription time over program time, outputs
compared), W3 (writeNumber against the slow reference, both forms), and on
request the render cost of the scenes in POV-Ray.

    bench/run_benchmarks.py [--baseline REV] [--runs N] [--check [COUNT]]
                            [--render [RUNS]]

--baseline REV also builds the tree as it stood at REV (with today's
benchmark sources laid over it) and measures both in the same run; a
benchmark the older tree cannot build shows "-" in its column.
--check runs write_number_check on COUNT values (default 10^8) as well.
--render runs render_benchmark.py on the current build, RUNS renders of each
scene (default 3); it needs povray.
Everything is built and written under build-perf-bench/ in the source tree.
"""
import argparse
import json
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # no __pycache__ left in the source tree
import render_benchmark  # noqa: E402  (beside this script)

SOURCE = Path(__file__).resolve().parent.parent
WORK = SOURCE / "build-perf-bench"


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def build(source: Path, build_dir: Path, baseline: bool = False) -> None:
    run(["cmake", "-S", str(source), "-B", str(build_dir), "-G", "Ninja",
         "-DCMAKE_BUILD_TYPE=Release", "-DARCWEAVE_BENCH=ON", "-DBUILD_TESTING=OFF"],
        stdout=subprocess.DEVNULL)
    if not baseline:
        run(["ninja", "-C", str(build_dir), "-j2"], stdout=subprocess.DEVNULL)
        return
    # Today's benchmark sources may need what an older tree lacks: the
    # program itself must build, each benchmark only where it can.
    run(["ninja", "-C", str(build_dir), "-j2", "arcweave"], stdout=subprocess.DEVNULL)
    for target in ("random_search_plain_bench", "write_number_bench"):
        subprocess.run(["ninja", "-C", str(build_dir), "-j2", target],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def export_baseline(revision: str, target: Path) -> None:
    """The tree at `revision`, with the current benchmark sources over it."""
    if target.exists():
        shutil.rmtree(target)
    target.mkdir(parents=True)
    archive = run(["git", "-C", str(SOURCE), "archive", revision], stdout=subprocess.PIPE).stdout
    run(["tar", "-x", "-C", str(target)], input=archive)
    shutil.rmtree(target / "bench", ignore_errors=True)
    shutil.copytree(SOURCE / "bench", target / "bench")
    reference = "tests/base/write_number_reference.h"
    shutil.copy(SOURCE / reference, target / reference)


def timed(command, cwd, stdout=subprocess.DEVNULL):
    """Wall time in seconds of one process."""
    start = time.perf_counter()
    run(command, cwd=cwd, stdout=stdout, stdin=subprocess.DEVNULL)
    return time.perf_counter() - start


def cpu_seconds_on_terminal(command, cwd):
    """User and system seconds of one process whose console is a
    pseudo-terminal, read to its end as a terminal would show it."""
    import os
    import pty
    master, slave = pty.openpty()
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        os.dup2(slave, 1)
        os.dup2(slave, 2)
        os.execv(command[0], command)
    os.close(slave)
    while True:
        try:
            if not os.read(master, 1 << 20):
                break
        except OSError:
            break
    _, _, usage = os.wait4(pid, 0)
    os.close(master)
    return usage.ru_utime + usage.ru_stime


def cpu_seconds(command, cwd):
    """User and system seconds of one process, its console on /dev/null."""
    import os
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        null = os.open("/dev/null", os.O_WRONLY)
        os.dup2(null, 1)
        os.dup2(null, 2)
        os.execv(command[0], command)
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime


def peak_resident_kib(command, cwd):
    """Peak resident size of one process, as GNU time reports it (a child of
    this script would count the script's own pages from before its exec)."""
    report = cwd / "peak.txt"
    run(["/usr/bin/time", "-f", "%M", "-o", str(report), *command], cwd=cwd,
        stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    return int(report.read_text().split()[-1])


# File names are given relative to the workload folder: the program reads a
# leading "/" as the start of an option.
def workload_w1(program: Path, folder: Path, runs: int):
    scene = folder / "out.inc"
    copy = folder / "copy.inc"
    ratios, program_times, cat_times = [], [], []
    for _ in range(runs):
        scene.unlink(missing_ok=True)
        program_time = timed([str(program), "-p", "-c", "w1_coil.txt", "out.inc"], folder)
        copy.unlink(missing_ok=True)
        with open(copy, "wb") as out:
            cat_time = timed(["cat", "out.inc"], folder, stdout=out)
        ratios.append(program_time / cat_time)
        program_times.append(program_time)
        cat_times.append(cat_time)
    # -b and -s against the plain output, and a terminal console against
    # /dev/null, in processor seconds (which the other work on the machine
    # leaves alone), taken in turns.
    preview = folder / "preview.pov"
    bounded, plain, previewed, terminal, null = [], [], [], [], []
    for _ in range(runs):
        for options, times in ((["-b"], bounded), ([], plain), (["-s", "preview.pov"], previewed)):
            scene.unlink(missing_ok=True)
            preview.unlink(missing_ok=True)
            times.append(cpu_seconds([str(program), *options, "-p", "-c", "w1_coil.txt", "out.inc"], folder))
        for measure_console, times in ((cpu_seconds_on_terminal, terminal), (cpu_seconds, null)):
            scene.unlink(missing_ok=True)
            times.append(measure_console([str(program), "-p", "-c", "w1_coil.txt", "out.inc"], folder))
    peaks = {}
    for options in (["-c"], ["-p", "-c"]):
        scene.unlink(missing_ok=True)
        peaks[" ".join(options)] = peak_resident_kib(
            [str(program), *options, "w1_coil.txt", "out.inc"], folder)
    copy.unlink(missing_ok=True)
    return {
        "ratio": statistics.median(ratios),
        "program_s": statistics.median(program_times),
        "cat_s": statistics.median(cat_times),
        "peak_kib_without_p": peaks["-c"],
        "peak_kib_with_p": peaks["-p -c"],
        "scene_bytes": scene.stat().st_size,
        "bounded_cpu_s": statistics.median(bounded),
        "plain_cpu_s": statistics.median(plain),
        "preview_cpu_s": statistics.median(previewed),
        "terminal_cpu_s": statistics.median(terminal),
        "null_cpu_s": statistics.median(null),
    }


def google_benchmark(binary: Path, pattern: str):
    output = run([str(binary), f"--benchmark_filter={pattern}", "--benchmark_format=json",
                  "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"],
                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    results = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("error_occurred"):
            raise RuntimeError(f"{entry['name']}: {entry.get('error_message')}")
        if entry.get("aggregate_name") == "median":
            results[entry["run_name"]] = entry["real_time"] * {"ns": 1, "us": 1e3, "ms": 1e6}[
                entry["time_unit"]]
    return results  # nanoseconds


def workload_w2(build_dir: Path):
    times = google_benchmark(build_dir / "bench" / "random_search_plain_bench", "HardSearch")
    program = times["BM_HardSearchProgram"]
    plain = times["BM_HardSearchPlainTranscription"]
    return {"program_ms": program / 1e6, "plain_ms": plain / 1e6, "speedup": plain / program}


def workload_w3(build_dir: Path):
    times = google_benchmark(build_dir / "bench" / "write_number_bench", ".")
    figures = {}
    for form, program, reference in (("12/6", "BM_WriteNumberCoordinate", "BM_ReferenceCoordinate"),
                                     ("6/3", "BM_WriteNumberBoxTerm", "BM_ReferenceBoxTerm")):
        figures[form] = {"ns": times[program], "reference_ns": times[reference],
                         "speedup": times[reference] / times[program]}
    return figures


def measure(label: str, build_dir: Path, folder: Path, runs: int):
    print(f"measuring {label} ...", file=sys.stderr)
    bench = build_dir / "bench"
    return {"w1": workload_w1(build_dir / "arcweave", folder, runs),
            "w2": workload_w2(build_dir) if (bench / "random_search_plain_bench").exists() else None,
            "w3": workload_w3(build_dir) if (bench / "write_number_bench").exists() else None}


def report(results) -> None:
    labels = list(results)
    print("| Workload | Target | " + " | ".join(labels) + " |")
    print("|---|---|" + "---|" * len(labels))

    def row(name, target, cell):
        def shown(r):
            try:
                return cell(r)
            except TypeError:  # a workload the build could not run
                return "-"
        print(f"| {name} | {target} | " + " | ".join(shown(results[l]) for l in labels) + " |")

    row("W1 program / cat (median)", "<= 3 (aim 2)",
        lambda r: f"{r['w1']['ratio']:.2f} ({r['w1']['program_s']:.3f} s / {r['w1']['cat_s']:.3f} s)")
    row("W1 -b / plain (processor time)", "<= 1.1",
        lambda r: f"{r['w1']['bounded_cpu_s'] / r['w1']['plain_cpu_s']:.2f} ({r['w1']['bounded_cpu_s']:.3f} s / {r['w1']['plain_cpu_s']:.3f} s)")
    row("W1 -s / plain (processor time)", "-",
        lambda r: f"{r['w1']['preview_cpu_s'] / r['w1']['plain_cpu_s']:.2f} ({r['w1']['preview_cpu_s']:.3f} s / {r['w1']['plain_cpu_s']:.3f} s)")
    row("W1 console on a pseudo-terminal / on /dev/null (processor time)", "<= 1.3",
        lambda r: f"{r['w1']['terminal_cpu_s'] / r['w1']['null_cpu_s']:.2f} ({r['w1']['terminal_cpu_s']:.3f} s / {r['w1']['null_cpu_s']:.3f} s)")
    row("W1 peak RSS without -p", "< 8 MB",
        lambda r: f"{r['w1']['peak_kib_without_p'] / 1024:.2f} MiB")
    row("W1 peak RSS with -p", "<= 8 MB + 64 B x 100000 = 14.4 MB",
        lambda r: f"{r['w1']['peak_kib_with_p'] / 1024:.2f} MiB")
    row("W2 plain transcription / program", ">= 10",
        lambda r: f"{r['w2']['speedup']:.1f} ({r['w2']['plain_ms']:.1f} ms / {r['w2']['program_ms']:.1f} ms)")
    for form in ("12/6", "6/3"):
        row(f"W3 reference / writeNumber {form}", ">= 10",
            lambda r, f=form: f"{r['w3'][f]['speedup']:.1f} ({r['w3'][f]['reference_ns']:.0f} ns / {r['w3'][f]['ns']:.1f} ns)")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--baseline", help="also measure the tree at this revision")
    parser.add_argument("--runs", type=int, default=7, help="W1 runs (median)")
    parser.add_argument("--check", nargs="?", const=100_000_000, type=int,
                        help="also compare writeNumber with the reference on this many values")
    parser.add_argument("--render", nargs="?", const=3, type=int, metavar="RUNS",
                        help="also measure the render cost in POV-Ray, RUNS renders a scene")
    args = parser.parse_args()

    WORK.mkdir(exist_ok=True)
    folder = WORK / "workloads"
    run([sys.executable, str(SOURCE / "bench" / "make_workloads.py"), str(folder)])

    builds = {}
    if args.baseline:
        print(f"building {args.baseline} ...", file=sys.stderr)
        export_baseline(args.baseline, WORK / "baseline-src")
        build(WORK / "baseline-src", WORK / "baseline-build", baseline=True)
        builds[f"before ({args.baseline[:7]})"] = WORK / "baseline-build"
    print("building the current tree ...", file=sys.stderr)
    build(SOURCE, WORK / "current-build")
    builds["now"] = WORK / "current-build"

    results = {label: measure(label, path, folder, args.runs) for label, path in builds.items()}
    if args.baseline:
        # Every speed-up keeps the output byte for byte.
        outputs = []
        for path in builds.values():
            scene = folder / "out.inc"
            scene.unlink(missing_ok=True)
            run([str(path / "arcweave"), "-p", "-c", "w1_coil.txt", "out.inc"], cwd=folder,
                stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
            outputs.append(scene.read_bytes())
        print("W1 scene files identical before and now: "
              + ("yes" if outputs[0] == outputs[-1] else "NO"))
    report(results)
    if args.render:
        print("measuring the render cost (several minutes) ...", file=sys.stderr)
        results["render"] = render_benchmark.measure(
            builds["now"] / "arcweave", WORK / "render", args.render, render_benchmark.DEFAULT_POINTS,
            render_benchmark.VIEWS, "slant")
        render_benchmark.report(results["render"])
    (WORK / "results.json").write_text(json.dumps(results, indent=2))

    if args.check:
        print(f"comparing writeNumber with the reference on {args.check} values ...",
              file=sys.stderr)
        run([str(WORK / "current-build" / "bench" / "write_number_check"), str(args.check)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
