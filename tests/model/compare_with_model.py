#!/usr/bin/env python3
"""Runs the program and the reference model on seeded random inputs and
fails on the first difference in console bytes, scene bytes or exit status.

    compare_with_model.py PROGRAM COUNT SEED

The inputs mix point lines of many number forms, blank and comma lines, all
three line ends, the options -t, -p and -c, and random-path directives whose
box is reachable, mostly out of reach, or far away. Each run of the program
has a fresh temporary folder of its own. On a difference the input, the
command line and both sides' outputs are kept in a new folder whose name is
reported, and the program is run once more on the same input to tell a
difference that repeats from one that does not. Exits 77 (skipped) when
numpy is missing.
"""
import importlib.util
import os
import random
import signal
import subprocess
import sys
import tempfile
from dataclasses import dataclass

SYSTEM_PYTHON = "/usr/bin/python3"

if importlib.util.find_spec("numpy") is None:
    # The system's Python may have numpy where the one first on PATH has not.
    if os.path.exists(SYSTEM_PYTHON) \
            and os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) \
            and not os.environ.get("ARCWEAVE_MODEL_REEXEC"):
        os.environ["ARCWEAVE_MODEL_REEXEC"] = "1"
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
    print("numpy is not installed: skipped")
    sys.exit(77)

import reference_model as model  # noqa: E402  (only once numpy is known to be there)

INPUT_NAME = "in.txt"
SCENE_NAME = "out.inc"


# ------------------------------------------------------------ inputs

def random_number(rnd):
    k = rnd.random()
    if k < 0.5:
        return "%.*f" % (rnd.randint(0, 4), rnd.uniform(-3, 3))
    if k < 0.6:
        return rnd.choice(["0", "-0", "1", "-1", "0.5", "2", "1e3", ".25", "-3.", "+2", "1E-2"])
    if k < 0.7:
        return "%.3e" % rnd.uniform(-1e6, 1e6)
    if k < 0.8:
        return str(rnd.randint(-20, 20))
    return "%.*f" % (rnd.randint(0, 6), rnd.uniform(-10, 10))


def random_line(rnd):
    k = rnd.random()
    if k < 0.85:
        return " ".join(random_number(rnd) for _ in range(3))
    if k < 0.9:
        return ""
    if k < 0.95:
        return " , "
    return ",".join(random_number(rnd) for _ in range(3))


def make_input(rnd):
    """(command line, input bytes). Every draw from `rnd` is made in a fixed
    order, so that a seed always gives the same inputs."""
    lines = [random_line(rnd) for _ in range(rnd.randint(3, 25))]
    if rnd.random() < 0.3:
        # A reachable box and a generous radius: a few tries a point.
        directive = rnd.choice(["R", "r", "Rings follow"])
        count = rnd.randint(1, 3)
        seed = rnd.randint(-99999, 99999)
        radius = rnd.choice(["3", "4.5", "8"])
        lines += [directive, f"{count} {seed} {radius}", "-3 -3 -3", "3 3 3"]
        lines += [random_line(rnd) for _ in range(rnd.randint(0, 3))]
    if rnd.random() < 0.3:
        # Most candidates too far: many draws thrown away a try.
        count = rnd.randint(1, 2)
        seed = rnd.randint(-99999, 99999)
        radius = rnd.choice(["1", "1.5"])
        corner_y = rnd.choice(["6", "7", "5"])
        lines += ["R", f"{count} {seed} {radius}", "-6 -6 -6", f"6 {corner_y} 6"]
    if rnd.random() < 0.2:
        # A box out of reach: every try takes its first draw.
        count = rnd.randint(1, 4)
        seed = rnd.randint(-1000, 1000)
        radius = rnd.choice(["1", "2.5", "0.5", "0"])
        lines += ["R", f"{count} {seed} {radius}", "100 100 100", "101 102 103"]
    end = rnd.choice(["\r\n", "\n", "\r"]).encode()
    data = end.join(line.encode() for line in lines)
    if rnd.random() < 0.7:
        data += end
    options = [option for option in ["-t", "-p", "-c"] if rnd.random() < 0.3]
    return options + [INPUT_NAME, SCENE_NAME], data


# ------------------------------------------------------------ runs

@dataclass
class Outcome:
    status: int
    console: str
    scene: str  # None when no scene file was left
    stderr: str = ""


COMPARED = ("status", "console", "scene")


def run_program(program, args, data):
    """The program on `data`, in a temporary folder of its own, with nothing
    on standard input; no time limit, so a slow build under load still passes."""
    with tempfile.TemporaryDirectory(prefix="arcweave-model-run-") as work:
        with open(os.path.join(work, INPUT_NAME), "wb") as f:
            f.write(data)
        done = subprocess.run([program] + args, cwd=work, capture_output=True,
                              stdin=subprocess.DEVNULL)
        scene_path = os.path.join(work, SCENE_NAME)
        scene = None
        if os.path.exists(scene_path):
            with open(scene_path, "rb") as f:
                scene = f.read().decode("latin-1")
    return Outcome(done.returncode, done.stdout.decode("latin-1"), scene,
                   done.stderr.decode("latin-1"))


def run_model(args, data):
    console, scene, status = model.run(args, data)
    return Outcome(status, console, scene)


def status_text(status):
    """An exit status as subprocess gives it: a negative one is the signal that ended the run."""
    if status >= 0:
        return str(status)
    try:
        return f"killed by {signal.Signals(-status).name}"
    except ValueError:
        return f"killed by signal {-status}"


def differences(expected, actual):
    return [name for name in COMPARED if getattr(expected, name) != getattr(actual, name)]


# ------------------------------------------------------------ reports

def first_difference(expected, actual):
    """Where two texts first differ, with a little of each side from there."""
    if expected is None or actual is None:
        return "one side has no scene file" if expected != actual else ""
    at = next((i for i, (e, a) in enumerate(zip(expected, actual)) if e != a),
              min(len(expected), len(actual)))
    start = max(0, at - 40)
    return (f"first difference at byte {at}:\n"
            f"      model:   {expected[start:at + 40]!r}\n"
            f"      program: {actual[start:at + 40]!r}")


def keep_evidence(seed, index, args, data, expected, actual):
    """The input, the command line and both outcomes, in a new folder."""
    folder = tempfile.mkdtemp(prefix=f"arcweave-model-diff-seed{seed}-run{index}-")
    with open(os.path.join(folder, INPUT_NAME), "wb") as f:
        f.write(data)
    files = {"args": "\n".join(args) + "\n"}
    for side, outcome in (("model", expected), ("program", actual)):
        files[f"{side}.status"] = f"{outcome.status}\n"
        files[f"{side}.console"] = outcome.console
        if outcome.scene is not None:
            files[f"{side}.scene"] = outcome.scene
    files["program.stderr"] = actual.stderr
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", newline="", encoding="latin-1") as f:
            f.write(text)
    return folder


def report(program, seed, index, args, data, expected, actual):
    differing = differences(expected, actual)
    print(f"run {index} ({' '.join(args)}): differs in {', '.join(differing)}")
    print(f"  exit status: model {expected.status}, program {status_text(actual.status)}")
    if actual.stderr:
        print("  program's standard error:")
        for line in actual.stderr.splitlines()[:20]:
            print("    " + line)
    for name in ("console", "scene"):
        if name in differing:
            print(f"  {name}: " + first_difference(getattr(expected, name), getattr(actual, name)))
    # A second run tells a difference in the program's rules (it repeats)
    # from a disturbed or nondeterministic run (it does not).
    again = run_program(program, args, data)
    if not differences(actual, again):
        print("  a second run of the program gave the same outcome again")
    elif not differences(expected, again):
        print("  a second run of the program agreed with the model: the first run did not repeat")
    else:
        print("  a second run of the program differed from both the first run and the model")
    folder = keep_evidence(seed, index, args, data, expected, actual)
    print(f"  input, command line and both outcomes kept in {folder}")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    count = int(sys.argv[2])
    seed = int(sys.argv[3])
    rnd = random.Random(seed)
    for index in range(count):
        args, data = make_input(rnd)
        expected = run_model(args, data)
        actual = run_program(program, args, data)
        if differences(expected, actual):
            report(program, seed, index, args, data, expected, actual)
            return 1
    print(f"{count} runs, all identical to the model")
    return 0


if __name__ == "__main__":
    sys.exit(main())
