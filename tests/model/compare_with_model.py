#!/usr/bin/env python3
"""Runs the program and the reference model on seeded random inputs and
fails on the first difference in console bytes, scene bytes or exit status.

    compare_with_model.py PROGRAM COUNT SEED

The inputs mix point lines of many number forms, blank and comma lines, all
three line ends, the options -t, -p and -c, and random-path directives whose
box is reachable, mostly out of reach, or far away. Exits 77 (skipped) when
numpy is missing; a differing input is kept for a look.
"""
import os
import random
import subprocess
import sys
import tempfile

try:
    import reference_model as model
except ImportError:
    # The system's Python may have numpy where the one first on PATH has not.
    if os.path.exists("/usr/bin/python3") and os.path.realpath(sys.executable) != os.path.realpath("/usr/bin/python3") \
            and not os.environ.get("ARCWEAVE_MODEL_REEXEC"):
        os.environ["ARCWEAVE_MODEL_REEXEC"] = "1"
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    print("numpy is not installed: skipped")
    sys.exit(77)


def make_input(rnd):
    def number():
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

    def line():
        k = rnd.random()
        if k < 0.85:
            return " ".join(number() for _ in range(3))
        if k < 0.9:
            return ""
        if k < 0.95:
            return " , "
        return ",".join(number() for _ in range(3))

    lines = [line() for _ in range(rnd.randint(3, 25))]
    if rnd.random() < 0.3:  # reachable, with a generous radius: a few tries
        lines += [rnd.choice(["R", "r", "Rings follow"]),
                  "%d %d %s" % (rnd.randint(1, 3), rnd.randint(-99999, 99999), rnd.choice(["3", "4.5", "8"])),
                  "-3 -3 -3", "3 3 3"]
        lines += [line() for _ in range(rnd.randint(0, 3))]
    if rnd.random() < 0.3:  # most candidates too far: many draws thrown away a try
        lines += ["R", "%d %d %s" % (rnd.randint(1, 2), rnd.randint(-99999, 99999), rnd.choice(["1", "1.5"])),
                  "-6 -6 -6", "6 %s 6" % rnd.choice(["6", "7", "5"])]
    if rnd.random() < 0.2:  # a box out of reach: the first draw of every try
        lines += ["R", "%d %d %s" % (rnd.randint(1, 4), rnd.randint(-1000, 1000), rnd.choice(["1", "2.5", "0.5", "0"])),
                  "100 100 100", "101 102 103"]
    end = rnd.choice(["\r\n", "\n", "\r"])
    data = end.join(lines).encode() + (end.encode() if rnd.random() < 0.7 else b"")
    options = [o for o in ["-t", "-p", "-c"] if rnd.random() < 0.3]
    return options + ["in.txt", "out.inc"], data


def main():
    program, count, seed = os.path.abspath(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    rnd = random.Random(seed)
    for i in range(count):
        args, data = make_input(rnd)
        console, scene, status = model.run(args, data)
        with tempfile.TemporaryDirectory() as work:
            with open(os.path.join(work, "in.txt"), "wb") as f:
                f.write(data)
            run = subprocess.run([program] + args, cwd=work, capture_output=True, stdin=subprocess.DEVNULL)
            path = os.path.join(work, "out.inc")
            written = open(path, "rb").read().decode("latin-1") if os.path.exists(path) else None
        same = (run.returncode == status, run.stdout.decode("latin-1") == console, written == scene)
        if not all(same):
            kept = os.path.join(tempfile.gettempdir(), f"arcweave-model-diff-{seed}-{i}.txt")
            with open(kept, "wb") as f:
                f.write(data)
            print(f"run {i} ({' '.join(args)}): differs in "
                  + ", ".join(n for n, ok in zip(("status", "console", "scene"), same) if not ok)
                  + f"; input kept as {kept}")
            return 1
    print(f"{count} runs, all identical to the model")
    return 0


if __name__ == "__main__":
    sys.exit(main())
