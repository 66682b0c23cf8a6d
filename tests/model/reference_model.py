#!/usr/bin/env python3
"""A second, independent implementation of ARCWEAVE's rules, in Python.

Written from the rules alone, never from the program's source, with numpy's
80-bit longdouble for every real so that each operation rounds as the
program's long double does. compare_with_model.py runs both on the same
inputs and compares console bytes, scene bytes and exit status.

Covered: whole runs without a question: the options -t, -p, -c and -n, the
first segment, point lines, random-path directives, blank lines and the
stops on a bad line, on an unreadable directive and on fewer than three
control points. Left out: the usage text, patch-name checks, the overwrite
question, the same-file check, and failed reads and writes.

This file is the driver: the command line, the path's state, and the run
from the first segment to the closing lines. The pieces it drives:

    model_vector.py       vectors and their operations
    model_arc_fits.py     the plane frame and the two arc fits
    model_number_text.py  the number format
    model_input.py        the number syntax, input lines and point lines
    model_random_path.py  the generator, the candidate search, the directive
    model_scene.py        the scene file's text

Run as a program it behaves like ARCWEAVE on an existing input file:

    reference_model.py [options] INPUT SCENE
"""
import sys
from dataclasses import dataclass, field

from model_arc_fits import fit_arc_from_tangent, fit_arc_through_points
from model_input import InputText, read_point_line
from model_number_text import number_text
from model_random_path import MAX_TRIES, RandomGenerator, random_point_near, read_random_directive
from model_scene import (TextLines, write_scene_closing, write_scene_header,
                         write_tangent_cylinders, write_torus_arc)
from model_vector import L, Vector, dot, reversed_direction, subtract


class RunStopped(Exception):
    """Ends the run early with the given exit status."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


@dataclass
class Options:
    tangent_start: bool = False      # -t
    include_points: bool = False     # -p
    tangent_cylinders: bool = False  # -c
    patch_name: str = "Torus_Patch"  # -n NAME
    input_name: str = ""
    scene_name: str = ""


MAX_PATCH_NAME = 40


def parse_command_line(args):
    """Options, then the two file names. Only well-formed command lines are
    modelled: no usage text, no check of the name."""
    options = Options()
    i = 0
    while i < len(args) and len(args[i]) > 1 and args[i][0] in "-/":
        letter = args[i][1].upper()
        if letter == "T":
            options.tangent_start = True
        elif letter == "P":
            options.include_points = True
        elif letter == "C":
            options.tangent_cylinders = True
        elif letter == "N":
            options.patch_name = args[i + 1][:MAX_PATCH_NAME]
            i += 1
        i += 1
    if i + 1 < len(args):
        options.input_name, options.scene_name = args[i], args[i + 1]
    return options


@dataclass
class PathState:
    """Where the path stands between two pieces."""
    current_point: Vector = None  # the end of the last piece written
    # Points away from the next arc, against the way the path goes on: the
    # negated end tangent of the last arc, or with -t the first point minus
    # the second.
    start_tangent: Vector = None
    # Every control point, for the Points block (with -t not the first one).
    points: list = field(default_factory=list)


@dataclass
class Run:
    options: Options
    source: InputText
    console: TextLines = field(default_factory=TextLines)
    scene: TextLines = field(default_factory=TextLines)
    path: PathState = field(default_factory=PathState)
    generator: RandomGenerator = field(default_factory=RandomGenerator)


def stop_on_bad_input(run, message):
    """The stops on bad input: the message, no closing, exit status 1."""
    run.console.line(message)
    raise RunStopped(1)


def echo_point(run, label, point):
    run.console.line(label + " x:" + number_text(point.x) + " y:" + number_text(point.y)
                     + " z:" + number_text(point.z))


def add_control_point(run, label, point):
    run.path.points.append(point)
    echo_point(run, label, point)


def emit_piece(run, arc, start, end, cylinder_point):
    """Writes the piece of path from `start` to `end` (with -c its tangent
    cylinders, the first standing at `cylinder_point`) and moves the path on
    to its end."""
    # With tangents pointing away from the kept arc, the end lies behind the
    # start's plane exactly when the arc turns through less than half a circle.
    minor_arc = dot(subtract(end, start), arc.start_tangent) < 0
    write_torus_arc(run.scene, start, end, arc, minor_arc, run.options.patch_name)
    if run.options.tangent_cylinders:
        write_tangent_cylinders(run.scene, cylinder_point, arc.start_tangent, end, arc.end_tangent)
    run.path.current_point = end
    run.path.start_tangent = reversed_direction(arc.end_tangent)


def read_first_points(run):
    """The first three point lines; every other line before them is passed over."""
    points = []
    for _ in range(3):
        while True:
            line = read_point_line(run.source)
            if line.is_point:
                break
            if run.source.at_end():
                stop_on_bad_input(run, "ERROR: fewer than three control points.")
        points.append(line.point)
    return points


def run_first_segment(run):
    run.console.line("Joining points:")
    first, second, third = read_first_points(run)
    if run.options.tangent_start:
        # The first point only gives the direction in which the path leaves the second.
        run.path.points += [second, third]
        echo_point(run, "Initial tangent control point: ", first)
        echo_point(run, "Initial tangent at: ", second)
        echo_point(run, "Initial control point", third)
        arc = fit_arc_from_tangent(second, third, subtract(first, second))
        start, end = second, third
    else:
        run.path.points += [first, second, third]
        for point in (first, second, third):
            echo_point(run, "Initial control point", point)
        arc = fit_arc_through_points(first, second, third)
        start, end = first, third
    write_scene_header(run.scene, run.options)
    # Under -t the start cylinder stands at the tangent control point.
    emit_piece(run, arc, start, end, first)


def join_point(run, label, point):
    """A point line's point: added, echoed, and joined to the path by an arc."""
    add_control_point(run, label, point)
    start = run.path.current_point
    arc = fit_arc_from_tangent(start, point, run.path.start_tangent)
    emit_piece(run, arc, start, point, start)


def run_random_directive(run):
    directive = read_random_directive(run.source)
    if directive is None:
        stop_on_bad_input(run, "ERROR: unable to parse random path directive.")
    run.generator.seed(directive.seed)
    for _ in range(directive.point_count):
        start = run.path.current_point
        tries = 0
        while True:
            tries += 1
            if tries % 10 == 0:
                run.console.write(".")
            candidate = random_point_near(run.generator, directive.corner1, directive.corner2,
                                          start, directive.max_radius * L(2))
            arc = fit_arc_from_tangent(start, candidate, run.path.start_tangent)
            if arc.radius < directive.max_radius or tries > MAX_TRIES:
                break
        if not arc.radius < directive.max_radius:
            # The last try is used all the same.
            run.console.line()
            run.console.line("WARNING: Unable to meet maximum radius specification.")
            run.console.line("         Radius used: " + number_text(arc.radius))
        add_control_point(run, "Random control point: ", candidate)
        emit_piece(run, arc, start, candidate, start)


def run_path_loop(run):
    """Every line after the first segment: a point line, a random-path
    directive (its first character is R or r), a blank line (nothing but
    blanks and commas), or a bad line that stops the run."""
    while not run.source.at_end():
        line = read_point_line(run.source)
        if line.is_point:
            join_point(run, "Control point: ", line.point)
        elif line.text and line.text[0] in "Rr":
            run_random_directive(run)
        elif line.text.lstrip(" ,") != "":
            stop_on_bad_input(run, "ERROR: unable to parse input line.")


def finish_run(run):
    write_scene_closing(run.scene, run.options, run.path.points)
    run.console.lines(["", "Patch file written successfully.", "Thanks for using ARCWEAVE!"])


def run(args, data):
    """One whole run on the command line `args` and the input file's bytes:
    (console text, scene text, exit status)."""
    state = Run(parse_command_line(args), InputText(data))
    try:
        run_first_segment(state)
        run_path_loop(state)
        finish_run(state)
        status = 0
    except RunStopped as stop:
        status = stop.status
    return state.console.text(), state.scene.text(), status


if __name__ == "__main__":
    arguments = sys.argv[1:]
    with open(arguments[-2], "rb") as f:
        input_data = f.read()
    console_text, scene_text, exit_status = run(arguments, input_data)
    sys.stdout.buffer.write(console_text.encode("latin-1"))
    sys.stdout.flush()
    with open(arguments[-1], "w", newline="", encoding="latin-1") as f:
        f.write(scene_text)
    sys.exit(exit_status)
