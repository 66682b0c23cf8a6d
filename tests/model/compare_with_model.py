#!/usr/bin/env python3
"""Runs the program and the reference model on seeded random inputs and
fails on the first difference in console bytes, scene bytes or exit status.

    compare_with_model.py PROGRAM COUNT SEED

The inputs mix point lines of many number forms, blank and comma lines, all
three line ends, the options -t, -p and -c, and random-path directives whose
box is reachable, mostly out of reach, or far away. Exits 77 (skipped) when
numpy is missing; a differing input is kept for a look.
"""
import importlib.util
import os
import random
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


COMPARED = ("status", "console", "scene")


def run_program(program, args, data):
    """The program on `data`, in a temporary folder of its own, with nothing on standard input."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, INPUT_NAME), "wb") as f:
            f.write(data)
        done = subprocess.run([program] + args, cwd=work, capture_output=True,
                              stdin=subprocess.DEVNULL)
        scene_path = os.path.join(work, SCENE_NAME)
        scene = None
        if os.path.exists(scene_path):
            with open(scene_path, "rb") as f:
                scene = f.read().decode("latin-1")
    return Outcome(done.returncode, done.stdout.decode("latin-1"), scene)


def run_model(args, data):
    console, scene, status = model.run(args, data)
    return Outcome(status, console, scene)


def differences(expected, actual):
    return [name for name in COMPARED if getattr(expected, name) != getattr(actual, name)]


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
        differing = differences(expected, actual)
        if differing:
            kept = os.path.join(tempfile.gettempdir(), f"arcweave-model-diff-{seed}-{index}.txt")
            with open(kept, "wb") as f:
                f.write(data)
            print(f"run {index} ({' '.join(args)}): differs in {', '.join(differing)}; "
                  f"input kept as {kept}")
            return 1
    print(f"{count} runs, all identical to the model")
    return 0


if __name__ == "__main__":
    sys.exit(main())
