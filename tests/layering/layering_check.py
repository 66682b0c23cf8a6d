#!/usr/bin/env python3
"""Fails when a file in src/ includes a header from a folder its own folder
may not include. The layers are read from the table in docs/ARCHITECTURE.md,
so the document and the code cannot drift apart.

    layering_check.py SOURCE_DIR
"""
import pathlib
import re
import sys

ROW = re.compile(r"^\|\s*`src/(\w*)/?`\s*\|[^|]*\|([^|]*)\|")
INCLUDE = re.compile(r'^\s*#\s*include\s+"(\w+)/')


def allowed_includes(architecture):
    """{folder: set of folders it may include}; the root folder is ''."""
    allowed = {}
    for line in architecture.read_text().splitlines():
        row = ROW.match(line)
        if row:
            folder = row.group(1)
            allowed[folder] = set(re.findall(r"`(\w+)`", row.group(2))) | {folder}
    return allowed


def main():
    source = pathlib.Path(sys.argv[1])
    allowed = allowed_includes(source / "docs" / "ARCHITECTURE.md")
    if not allowed:
        print("no layer table found in docs/ARCHITECTURE.md")
        return 1
    faults = []
    for path in sorted((source / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(source / "src")
        folder = relative.parts[0] if len(relative.parts) > 1 else ""
        if folder not in allowed:
            faults.append(f"src/{relative}: folder '{folder}' is not in the layer table")
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            include = INCLUDE.match(line)
            if include and include.group(1) not in allowed[folder]:
                faults.append(f"src/{relative}:{number}: includes {include.group(1)}/, "
                              f"which src/{folder}/ may not include")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} include(s) against the layers" if faults else "every include points down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
