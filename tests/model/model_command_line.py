"""The reference model's command line: the options, the two file names, the
checks of the patch name, the tube radius and the up axis, and the texts with
which the command line alone ends a run (usage, help, version)."""
import os
import re
from dataclasses import dataclass

from model_number_text import nearest_longdouble
from model_rules import ALL_RULES, EMPTY_NAMES, POVRAY_DOUBLES, PREVIEW_NAMES, USAGE_ON_STDERR
from model_shown_text import shown

HERE = os.path.dirname(os.path.abspath(__file__))
# The usage text is exact bytes, CR LF and all; the golden cases share it.
USAGE_FILE = os.path.join(HERE, "..", "e2e", "shared", "usage.txt")
# The POV-Ray words a patch name may not be: the project's one list of them.
RESERVED_WORDS_FILE = os.path.join(HERE, "..", "..", "src", "startup", "reserved_words.txt")
VERSION_LINE = "arcweave 1.0"
STANDARD_STREAM = "-"

MAX_PATCH_NAME = 40
MAX_RADIUS_TEXT = 40
DEFAULT_RADIUS = "0.05"
# The identifiers the scene file declares itself, whatever the options.
OWN_IDENTIFIERS = frozenset({
    "Minor_Radius", "Point_Radius", "Point_Texture", "Points", "Tangent_Radius",
    "Tangent_Length", "Tangent_Texture_In", "Tangent_Texture_Out"})
# And those the -s preview uses, and the colours the scene file and the
# README's scene take from colors.inc.
PREVIEW_IDENTIFIERS = frozenset({"image_width", "image_height", "No_Floor",
                                 "White", "Red", "Green", "Blue"})
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*\Z")
# Digits with an optional point and an optional exponent; no sign before it.
PLAIN_DECIMAL = re.compile(r"(?=\.?[0-9])[0-9]*(\.[0-9]*)?([eE][+-]?[0-9]+)?\Z")


def usage_text():
    with open(USAGE_FILE, "rb") as f:
        return f.read().decode("latin-1")


def reserved_words():
    with open(RESERVED_WORDS_FILE, encoding="latin-1") as f:
        return frozenset(line.strip() for line in f
                         if line.strip() and not line.startswith("#"))


RESERVED_WORDS = reserved_words()


@dataclass
class Options:
    tangent_start: bool = False      # -t
    include_points: bool = False     # -p
    tangent_cylinders: bool = False  # -c
    tight_boxes: bool = False        # -b
    replace: bool = False            # -f
    close_loop: bool = False         # -l
    quiet: bool = False              # -q
    preview_name: str = None         # -s NAME
    bend_radius_text: str = None     # -k RADIUS: the points are a pipe's corners
    patch_name: str = "Torus_Patch"  # -n NAME
    radius_text: str = DEFAULT_RADIUS  # -r RADIUS, as typed
    radius_given: bool = False       # -r was given: the spheres and cylinders follow the tube
    up_axis_text: str = "y"          # -u AXIS, as typed (only the preview uses it)
    input_name: str = ""
    scene_name: str = ""

    @property
    def tube_radius(self):
        return nearest_longdouble(self.radius_text)

    @property
    def bend_radius(self):
        return nearest_longdouble(self.bend_radius_text)


class CommandLineEnd(Exception):
    """The command line alone ends the run: `text` goes to standard output,
    or to standard error where the console has moved there, with exit `status`."""

    def __init__(self, text, status, on_standard_error=False):
        super().__init__(text)
        self.text = text
        self.status = status
        self.on_standard_error = on_standard_error


def show_usage(lines_before="", on_standard_error=False):
    raise CommandLineEnd(lines_before + usage_text(), 2, on_standard_error)


def console_moves_for_usage(args, i, rules):
    """Once that rule holds, the usage text of a command line whose output
    file (the second parameter after the options) is "-" goes to standard
    error, as every console line of such a run does."""
    return USAGE_ON_STDERR in rules and i + 1 < len(args) and args[i + 1] == STANDARD_STREAM


def empty_name_refused(options, rules):
    """Once that rule holds, an empty file name is refused with the usage text."""
    names = [options.input_name, options.scene_name]
    if options.preview_name is not None:
        names.append(options.preview_name)
    return EMPTY_NAMES in rules and "" in names


def is_option(parameter):
    """"-" or "/" first makes an option, except "-" alone (standard input or
    output) and an absolute path (a "/" first and another one later)."""
    if parameter == STANDARD_STREAM or parameter[:1] not in ("-", "/"):
        return False
    return not (parameter[0] == "/" and "/" in parameter[1:])


def option_letter(parameter):
    letter = parameter[1:2]
    return letter.upper() if "a" <= letter <= "z" else letter


def parse_command_line(args, rules=ALL_RULES):
    """The options in order, then exactly two file names; anything else
    shows the usage text. Help and version end the run where they stand,
    unless an unknown option came before them."""
    options = Options()
    unknown = False
    i = 0
    while i < len(args) and is_option(args[i]):
        parameter = args[i]
        if parameter == "--":
            i += 1
            break
        letter = option_letter(parameter)
        if not unknown and (parameter == "--help" or letter == "H"):
            raise CommandLineEnd(usage_text(), 0)
        if not unknown and parameter == "--version":
            raise CommandLineEnd(VERSION_LINE + "\r\n", 0)
        if letter == "T":
            options.tangent_start = True
        elif letter == "P":
            options.include_points = True
        elif letter == "C":
            options.tangent_cylinders = True
        elif letter == "B":
            options.tight_boxes = True
        elif letter == "F":
            options.replace = True
        elif letter == "L":
            options.close_loop = True
        elif letter == "Q":
            options.quiet = True
        elif letter in ("N", "R", "K", "S", "U") and i + 1 < len(args):
            if letter == "N":
                options.patch_name = args[i + 1][:MAX_PATCH_NAME]
            elif letter == "R":
                options.radius_text = args[i + 1]
                options.radius_given = True
            elif letter == "K":
                options.bend_radius_text = args[i + 1]
            elif letter == "U":
                options.up_axis_text = args[i + 1]
            else:
                options.preview_name = args[i + 1]
            i += 1
        elif letter in ("N", "R", "K", "S", "U"):
            i += 1
        else:
            unknown = True
        i += 1
    moved = console_moves_for_usage(args, i, rules)
    if unknown or len(args) - i != 2:
        show_usage(on_standard_error=moved)
    options.input_name, options.scene_name = args[i], args[i + 1]
    if empty_name_refused(options, rules):
        show_usage(on_standard_error=moved)
    # The preview includes the scene file, so it needs one, and a name of its own.
    if options.preview_name is not None and STANDARD_STREAM in (
            options.scene_name, options.preview_name) \
            or options.preview_name == options.scene_name:
        show_usage(on_standard_error=moved)
    # A pipe starts at its first corner: -t has no point to give a tangent.
    if options.bend_radius_text is not None and options.tangent_start:
        show_usage(on_standard_error=moved)
    return options


def patch_name_is_valid(name, rules=ALL_RULES):
    taken = OWN_IDENTIFIERS | (PREVIEW_IDENTIFIERS if PREVIEW_NAMES in rules else frozenset())
    return IDENTIFIER.match(name) is not None and name not in RESERVED_WORDS \
        and name not in taken and name + "_Texture" not in taken


def radius_is_valid(text, largest_multiple=1):
    """A plain positive decimal that a reader of doubles takes as neither 0
    nor infinity, at most 40 characters; so must be the largest multiple of
    it that the file sizes something by."""
    if len(text) > MAX_RADIUS_TEXT or PLAIN_DECIMAL.match(text) is None:
        return False
    value = float(text)  # correctly rounded, as POV-Ray reads it
    return 0 < value and value * largest_multiple < float("inf")


def largest_radius_multiple(options, rules=ALL_RULES):
    """With -r the file sizes the spheres of -p by twice the tube's radius and
    the cylinders of -c by twenty times; once POV-Ray's reading is the rule,
    every arc's box widens by 1.001 times it."""
    given = 1
    if options.radius_given:
        given = 20 if options.tangent_cylinders else 2 if options.include_points else 1
    return max(given, 1.001) if POVRAY_DOUBLES in rules else given


def tangent_cylinders_long_enough(options, rules):
    """With -r the cylinders of -c are 20 tube radii long; once POV-Ray's
    reading is the rule, they may not be shorter than the 1e-10 it refuses."""
    if POVRAY_DOUBLES not in rules or not options.tangent_cylinders or not options.radius_given:
        return True
    return float(options.radius_text) * 20.0 >= 1e-10


def check_command_line(options, rules=ALL_RULES):
    """The patch name first, then the radius, then -k's bend radius, by the
    radius's rules, then the up axis (x, y or z in either case): each a line
    and the usage text."""
    if not patch_name_is_valid(options.patch_name, rules):
        show_usage("Invalid patch name: " + shown(options.patch_name, rules) + "\r\n")
    if not radius_is_valid(options.radius_text, largest_radius_multiple(options, rules)) \
            or not tangent_cylinders_long_enough(options, rules):
        show_usage("Invalid radius: " + shown(options.radius_text, rules) + "\r\n")
    if options.bend_radius_text is not None and not radius_is_valid(options.bend_radius_text):
        show_usage("Invalid bend radius: " + shown(options.bend_radius_text, rules) + "\r\n")
    if options.up_axis_text not in ("x", "y", "z", "X", "Y", "Z"):
        show_usage("Invalid axis: " + shown(options.up_axis_text, rules) + "\r\n")
