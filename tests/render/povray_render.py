"""Renders a POV-Ray scene text to a PNG in a temporary folder and returns the
decoded image with every warning and error POV-Ray printed.
"""
import os
import shutil
import subprocess
import tempfile

from png_image import decode_png

SKIPPED = 77  # the exit status CTest is told means "skipped"

# The warning POV-Ray gives for a union of one object.
SINGLE_MEMBER_WARNING = "Should have at least 2 objects in csg."

# Lines POV-Ray prints on a normal run after its banner, none of them a
# message about the scene. Any other line is taken for a message, so a new
# kind of line fails a check loudly instead of passing unseen.
_STATUS_PREFIXES = ("==== [", "Rendered ", "POV-Ray finished", "Render failed")
_CONFIG_NOTE = "povray: cannot open the user configuration file"


class RenderResult:
    """IMAGE and the PNG file's bytes PNG (both None when none was written),
    the WARNINGS and ERRORS, each one message with its continuation lines
    joined, the exit STATUS and the whole OUTPUT."""

    def __init__(self, image, png, warnings, errors, status, output):
        self.image, self.png, self.warnings, self.errors = image, png, warnings, errors
        self.status, self.output = status, output

    def keep(self, path):
        """Writes the PNG to PATH for a look; False when there is none."""
        if self.png is None:
            return False
        with open(path, "wb") as out:
            out.write(self.png)
        return True

    def problems(self, allowed=()):
        """Every error, and every warning that contains none of ALLOWED."""
        return self.errors + [w for w in self.warnings if not any(a in w for a in allowed)]


def povray_missing():
    return shutil.which("povray") is None


def _banner_end(lines):
    """The index of the first line after POV-Ray's banner (its list of
    libraries and a blank line), or 0 when there is none."""
    libraries = next((i for i, line in enumerate(lines) if line.startswith("Support libraries used by")), None)
    if libraries is None:
        return 0
    return next((i + 1 for i in range(libraries, len(lines)) if not lines[i].strip()), len(lines))


def messages(output):
    """The messages in POV-Ray's console OUTPUT: each line after the banner
    that is no status line, with the indented lines after it joined on.

    Messages are not placed by the status lines: the parser's warnings and
    errors may come out before the "==== [Parsing...]" line."""
    lines = output.splitlines()
    found = []
    for line in lines[_banner_end(lines):]:
        if not line.strip() or line.startswith(_STATUS_PREFIXES) or line.startswith(_CONFIG_NOTE):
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


def render(scene, width, height, files=None, options=()):
    """Renders the scene text SCENE at WIDTH x HEIGHT, with FILES (name ->
    bytes, e.g. an include file) beside it and extra command-line OPTIONS.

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
        png_path = os.path.join(work, "image.png")
        png = None
        if run.returncode == 0 and os.path.exists(png_path):
            with open(png_path, "rb") as source:
                png = source.read()
        if png is None and not errors:
            errors.append("povray wrote no image")
        return RenderResult(decode_png(png) if png else None, png, warnings, errors, run.returncode, output)
