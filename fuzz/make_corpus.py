#!/usr/bin/env python3
"""Rebuilds the seed corpora in fuzz/corpus/ from the golden cases' inputs.

run_program: each case's control-point file behind one byte of option bits
(1: -t, 2: -p, 4: -c, 8: -b, 16: -l, 32: -k, and 64, 128 or 192 for a mesh
to .obj, .ply or .glb), as the target reads it. point_line: the files as they
are. number_syntax: every distinct token of them, plus the number forms that
sit on the syntax's edges. Files are named by the SHA-1 of their bytes, as
libFuzzer names what it adds. The three folders are made afresh each time.
"""
import hashlib
import os
import pathlib
import re
import shutil
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CASES = ROOT / "tests" / "e2e" / "cases"
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
sys.dont_write_bytecode = True  # no __pycache__ left beside the cases
import golden_case  # noqa: E402  (the reading of a case, beside the cases)
CORPUS = ROOT / "fuzz" / "corpus"
LARGEST = 64 * 1024

EDGE_NUMBERS = [
    "0", "-0", ".", "-.", "+", "1.", ".5", "1e4998", "1e4999", "1e-4998", "1e-4999", "1e$A",
    "1e+$1386", "$FFFFFFFF", "-$80000000", "$100000000", "2147483647", "2147483648",
    "-2147483648", "123456789", "$12345678", "1e", "1e+", "1e-", "0x10", "1,5",
    "18446744073709551615", "18446744073709551616e-27", "1" + "0" * 300, "0." + "0" * 300 + "1",
]


def case_input(case):
    args = golden_case.case_file(case, "args").decode("latin-1").splitlines()
    options = 0
    i = 0
    while i < len(args) and len(args[i]) > 1 and args[i][0] in "-/":
        letter = args[i][1].upper()
        options |= {"T": 1, "P": 2, "C": 4, "B": 8, "L": 16, "K": 32}.get(letter, 0)
        if letter == "M" and i + 1 < len(args):
            options |= {".ply": 128, ".glb": 192}.get(os.path.splitext(args[i + 1])[1].lower(), 64)
        i += 2 if letter in "NRKSUMD" else 1
    if options & 32:
        options &= ~1  # the target takes -k in place of -t
    if i >= len(args):
        return None, options
    data = golden_case.case_folder(case, "given").get(os.path.normpath(args[i]))
    if data is None or len(data) > LARGEST:
        return None, options
    return data, options


def store(target, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    for target in ("run_program", "point_line", "number_syntax"):
        shutil.rmtree(CORPUS / target, ignore_errors=True)
    tokens = set(EDGE_NUMBERS)
    for case in sorted(p for p in CASES.iterdir() if p.is_dir()):
        data, options = case_input(case)
        if data is None:
            continue
        store("run_program", bytes([options]) + data)
        store("point_line", data)
        for token in re.split(rb"[ ,\t\r\n\x1a]+", data):
            if 0 < len(token) <= 300:
                tokens.add(token.decode("latin-1"))
    for token in tokens:
        store("number_syntax", token.encode("latin-1"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
