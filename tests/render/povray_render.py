"""Renders a POV-Ray scene text to a PNG in a temporary folder and returns the
decoded image with every warning and error POV-Ray printed.
"""
import os
import shutil
import subprocess
import tempfile

from png_image import read_png

SKIPPED = 77  # the exit status CTest is told means "skipped"

# The warning POV-Ray gives for a union of one object.
SINGLE_MEMBER_WARNING = "Should have at least 2 objects in csg."

# Lines POV-Ray prints on a normal run once parsing has begun, none of them a
# message about the scene. Any other line is taken for a message, so a new
# kind of line fails a check loudly instead of passing unseen.
_STATUS_PREFIXES = ("==== [", "Rendered ", "POV-Ray finished", "Render failed")


class RenderResult:
    """IMAGE (None when no PNG was written), the WARNINGS and ERRORS, each one
    message with its continuation lines joined, the exit STATUS and the whole
    OUTPUT."""

    def __init__(self, image, warnings, errors, status, output):
        self.image, self.warnings, self.errors = image, warnings, errors
        self.status, self.output = status, output

    def problems(self, allowed=()):
        """Every error, and every warning that contains none of ALLOWED."""
        return self.errors + [w for w in self.warnings if not any(a in w for a in allowed)]


def povray_missing():
    return shutil.which("povray") is None


def messages(output):
    """The messages in POV-Ray's console OUTPUT: each line after the banner
    that is no status line, with the indented lines after it joined on."""
    lines = output.splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("==== [Parsing")), None)
    if start is None:  # stopped before parsing, on a bad option: its lines of complaint
        return [line.strip() for line in lines if line.strip() and not line.startswith("povray: cannot open")]
    found = []
    for line in lines[start:]:
        if not line.strip() or line.startswith(_STATUS_PREFIXES):
            continue
        if line[0].isspace() and found:
            found[-1] += " " + line.strip()
        else:
            found.append(line.strip())
    return found


def classify(output):
    """(warnings, errors) in POV-Ray's console OUTPUT. A message naming an
    error ("Parse Error", "Fatal error") is an error, except a "Possible Parse
    Error", which POV-Ray gives as a warning; what a run stopped before
    parsing says is all errors."""
    found = messages(output)
    if not any(line.startswith("==== [Parsing") for line in output.splitlines()):
        return [], found
    errors = [m for m in found if "error" in m.lower() and not m.startswith("Possible ")]
    return [m for m in found if m not in errors], errors


def render(scene, width, height, files=None, options=(), keep=None):
    """Renders the scene text SCENE at WIDTH x HEIGHT, with FILES (name ->
    bytes, e.g. an include file) beside it and extra command-line OPTIONS;
    the PNG is copied to the path KEEP when one is given, for a look.

    Antialiasing is off, so each pixel is the one ray through its centre: the
    pixel a point projects to is the one that shows it, and two renders of one
    scene are equal pixel for pixel. The statistics, render and debug streams
    are off (-GS -GR -GD); the warning and fatal streams stay on, so that what
    remains after the banner is the scene's messages. (-GA would hide the
    warnings too: POV-Ray then prints none, not even with +GW after it.)
    """
    with tempfile.TemporaryDirectory(prefix="arcweave-render-") as work:
        for name, data in (files or {}).items():
            with open(os.path.join(work, name), "wb") as out:
                out.write(data)
        with open(os.path.join(work, "scene.pov"), "w", encoding="latin-1") as out:
            out.write(scene)
        # A user's own povray.ini or povray.conf must not change the run.
        env = {k: v for k, v in os.environ.items() if k != "POVINI"}
        env["HOME"] = work
        command = ["povray", "-D", "+Iscene.pov", "+Oimage.png", "+FN8", "-UA",
                   f"+W{width}", f"+H{height}", "-A", "-GS", "-GR", "-GD", "-V", *options]
        run = subprocess.run(command, cwd=work, capture_output=True, text=True,
                             errors="replace", env=env)
        output = run.stdout + run.stderr
        warnings, errors = classify(output)
        if run.returncode != 0 and not errors:
            errors.append(f"povray exit status {run.returncode}")
        png = os.path.join(work, "image.png")
        image = read_png(png) if run.returncode == 0 and os.path.exists(png) else None
        if image is not None and keep:
            shutil.copyfile(png, keep)
        if image is None and not errors:
            errors.append("povray wrote no image")
        return RenderResult(image, warnings, errors, run.returncode, output)
