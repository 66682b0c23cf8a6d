#!/usr/bin/env python3
"""Writes the benchmark inputs into a folder: the same bytes on every run.

w1_coil.txt   100,000 point lines on a drifting, non-planar coil.
w2_random.txt three points, then one random directive of 20 points, seed 7,
              maxRadius 0.5, box -50..50, with the path ending inside the box.
"""
import math
import sys
from pathlib import Path

COIL_POINTS = 100_000


def coil_point(i: int) -> tuple[float, float, float]:
    # A coil whose axis drifts sideways and whose radius and pitch breathe:
    # consecutive points are never collinear, and z rises strictly, so no
    # two points coincide.
    t = i * 0.37
    radius = 5.0 + 1.5 * math.sin(i * 0.0011)
    x = radius * math.cos(t) + 0.0013 * i
    y = radius * math.sin(t) - 0.0007 * i
    z = 0.05 * i + 0.2 * math.sin(i * 0.013)
    return x, y, z


def write_coil(path: Path) -> None:
    lines = []
    for i in range(COIL_POINTS):
        x, y, z = coil_point(i)
        lines.append(f"{x:.6f} {y:.6f} {z:.6f}\r\n")
    path.write_bytes("".join(lines).encode("ascii"))


def write_random(path: Path) -> None:
    text = (
        "0 0 0\r\n"
        "1 0.5 0\r\n"
        "2 0 0.25\r\n"
        "R\r\n"
        "20 7 0.5\r\n"
        "-50 -50 -50\r\n"
        "50 50 50\r\n"
    )
    path.write_bytes(text.encode("ascii"))


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: make_workloads.py <folder>", file=sys.stderr)
        return 2
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    write_coil(folder / "w1_coil.txt")
    write_random(folder / "w2_random.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
