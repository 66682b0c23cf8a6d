"""A golden case's files as a run of it sees them, for the scripts that read cases.

The same reading as golden_case.h (the layout is told in golden_runner.cpp):
the case's own files, the ones its `shared` table takes from tests/e2e/shared/,
and, in console and stderr, a line that is exactly "@usage" made the usage text.
"""
import pathlib

USAGE_LINES = (b"@usage", b"@usage\n", b"@usage\r\n")


def shared_folder(case):
    return pathlib.Path(case).resolve().parent.parent / "shared"


def shared_table(case):
    """Case file name -> shared file name, from the case's `shared` file."""
    table = {}
    path = pathlib.Path(case) / "shared"
    if not path.is_file():
        return table
    for number, line in enumerate(path.read_text(encoding="latin-1").splitlines(), 1):
        words = line.split()
        if len(words) != 2:
            raise ValueError(f'{path} line {number}: wanted "<case file> <shared file>"')
        if words[0] in table:
            raise ValueError(f"{path}: {words[0]} is listed twice")
        table[words[0]] = words[1]
    return table


def shared_file(case, name):
    path = shared_folder(case) / name
    if not path.is_file():
        raise ValueError(f"{path}: no such shared file")
    return path.read_bytes()


def with_usage(case, data):
    pieces = data.split(b"\n")  # lines end at LF only, as in golden_case.h
    lines = [piece + b"\n" for piece in pieces[:-1]] + [pieces[-1]]
    return b"".join(shared_file(case, "usage.txt") if line in USAGE_LINES else line for line in lines)


def case_file(case, name):
    """The bytes of the case's file NAME ("console", "given/path.txt", ...), or None."""
    own_path = pathlib.Path(case) / name
    own = own_path.read_bytes() if own_path.is_file() else None
    table = shared_table(case)
    if name in table and own is not None:
        raise ValueError(f"{own_path} is in the case and in its shared table")
    data = shared_file(case, table[name]) if name in table else own
    if data is not None and name in ("console", "stderr"):
        data = with_usage(case, data)
    return data


def case_folder(case, folder):
    """Every file under the case's FOLDER ("given" or "expect"), by its name inside it."""
    root = pathlib.Path(case) / folder
    files = {}
    if root.is_dir():
        for path in sorted(root.rglob("*")):
            if path.is_file():
                files[path.relative_to(root).as_posix()] = path.read_bytes()
    prefix = folder + "/"
    for name, shared in shared_table(case).items():
        if name.startswith(prefix):
            inside = name[len(prefix):]
            if inside in files:
                raise ValueError(f"{root / inside} is in the case and in its shared table")
            files[inside] = shared_file(case, shared)
    return files
