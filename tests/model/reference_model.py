#!/usr/bin/env python3
"""A second, independent implementation of ARCWEAVE's rules, in Python.

Written from the rules alone, never from the program's source, with numpy's
80-bit longdouble for every real so that each operation rounds as the
program's long double does. compare_with_model.py runs both on the same
inputs and compares standard output, standard error, the files left in the
run's folder and the exit status.

Covered: whole runs without a terminal: the command line (usage, help,
version, the patch-name and radius checks, "--", "-" for standard input and
output, absolute paths), opening the input, the same-file check, the
overwrite question answered from standard input, -f, the scene written
beside its name and left only by a run that ends normally; the first
segment, point lines, random-path directives, blank lines, straight pieces,
the Sturm solver for large tori, -b's world boxes, -l's closing, -k's
pipes from corners, and every stop on bad input. The hardening rules of
model_rules.py are followed as far as the run is told to.
Left out: the -s preview scene, a question asked on a terminal, symbolic links, permissions, and
reads or writes that fail midway (a full disk, an input that shrinks).

This file is the driver: the run from the command line to the closing
lines, the path's state, and the pieces of path it writes. The rest:

    model_command_line.py  options, usage, help, version, name and radius checks
    model_files.py         the run's folder, the input, the overwrite question
    model_rules.py         the hardening rules a run may leave out
    model_vector.py        vectors and their operations
    model_arc_fits.py      the plane frame and the two arc fits
    model_number_text.py   the number format
    model_input.py         the number syntax, input lines and point lines
    model_random_path.py   the generator, the candidate search, the directive
    model_scene.py         the scene file's text
    model_world_box.py     -b: the world box around a torus arc's kept part
    model_closing_loop.py  -l: the biarcs that close the loop
    model_corner_path.py   -k: a pipe of straight runs and bends from its corners

Run as a program it behaves like ARCWEAVE in the current folder, with the
input file (or standard input) and an existing scene file read from it:

    reference_model.py [options] INPUT SCENE
"""
import os
import sys
from dataclasses import dataclass, field

import numpy as np

from model_arc_fits import fit_arc_from_tangent, fit_arc_through_points
from model_closing_loop import closing_points
from model_corner_path import PathSteps, run_corner_path
from model_command_line import (STANDARD_STREAM, CommandLineEnd, Options, check_command_line,
                                parse_command_line, usage_text)
from model_files import (DIRECTORY, OpenFailed, World, answer_to_overwrite, key_of, read_input,
                         same_file, scene_exists, why_scene_cannot_be_written)
from model_input import InputText, field_separators, read_point_line
from model_number_text import number_text
from model_random_path import MAX_TRIES, RandomGenerator, random_point_near, read_random_directive
from model_povray import (one_point_as_written, plane_normal_usable, radius_as_read,
                          reads_as_finite, tangent_cylinder_collapses, tangent_length,
                          torus_box_fits, world_box_fits)
from model_rules import (ALL_RULES, BAD_LINE_REPORT, DIRECTIVE_REPORT, LONG_LINE_REPORT,
                         NUMBERS_TOO_LARGE, ONE_WRITTEN_POINT, POVRAY_DOUBLES)
from model_shown_text import shown
from model_scene import (TextLines, arc_angles_in_degrees, torus_box_terms, write_scene_closing,
                         write_scene_header, write_straight_piece, write_tangent_cylinders,
                         write_torus_arc)
from model_vector import L, Vector, cross, distance, dot, normalize, reversed_direction, subtract
from model_world_box import world_box

# A fit is drawn straight when its radius is this many chords or more, or
# when four radii are shorter than the chord (no circle was found).
STRAIGHT_RADIUS_CHORDS = L(1000000)
NO_CIRCLE_RADII = L(4)
# Two directions whose angle has a sine up to this leave the fits without a
# plane (they then report radii that mean nothing): the piece is straight.
PARALLEL_SINE = L("5e-7")
# Under -t, the first two points closer than this give no direction.
SHORTEST_TANGENT = L("0.000001")


class RunStopped(Exception):
    """Ends the run early with the given exit status."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


class NotModelled(Exception):
    """A run whose outcome depends on what the model leaves out."""


@dataclass
class PathState:
    """Where the path stands between two pieces."""
    current_point: Vector = None  # the end of the last piece written
    # Points away from the next piece, against the way the path goes on: the
    # negated end tangent of the last arc, the reversed unit direction of the
    # last straight piece, or with -t the first point minus the second.
    start_tangent: Vector = None
    # Every control point, for the Points block (with -t not the first one).
    points: list = field(default_factory=list)
    # -l: the path's first point, and the unit direction in which the first
    # piece drawn left it (None until one is).
    loop_start: Vector = None
    loop_leaving: Vector = None


@dataclass
class Run:
    options: Options
    source: InputText
    rules: frozenset
    console: TextLines  # standard output, or standard error when the scene goes there
    errors: TextLines   # standard error
    scene: TextLines = field(default_factory=TextLines)
    path: PathState = field(default_factory=PathState)
    generator: RandomGenerator = field(default_factory=RandomGenerator)
    # Arcs of a radius below the tube's, and the first one's radius and end.
    tight_bends: int = 0
    first_tight_bend: tuple = None


def report(errors, text):
    """One report line on standard error."""
    errors.write("arcweave: " + text + "\n")


def stop_on_bad_input(run, message, report_line=None):
    """The stops on bad input: the message, no closing, exit status 1; and the
    report line on standard error, if any, which comes after the console's
    last line where both are standard error."""
    run.console.line(message)
    if report_line is not None:
        run.errors.write(report_line + "\n")
    raise RunStopped(1)


def echo_point(run, label, point):
    """One console line for a point, left out with -q."""
    if run.options.quiet:
        return
    run.console.line(label + " x:" + number_text(point.x) + " y:" + number_text(point.y)
                     + " z:" + number_text(point.z))


def note_tight_bend(run, arc, end):
    """An arc tighter than the tube: the first one is warned of on the
    console; all are counted for the summary on standard error."""
    if not arc.radius < run.options.tube_radius:
        return
    run.tight_bends += 1
    if run.tight_bends == 1:
        run.first_tight_bend = (arc.radius, end)
        run.console.line("WARNING: Bend tighter than the tube: the tube passes through itself.")
        run.console.line("         Bend radius: " + number_text(arc.radius))


def tight_bend_summary(run):
    """The standard-error line at a normal end: how many and where the first ends."""
    if run.tight_bends == 0:
        return
    radius, end = run.first_tight_bend
    where = ", ".join(number_text(c).strip() for c in end)
    count = "1 bend" if run.tight_bends == 1 else f"{run.tight_bends} bends"
    first = ", of radius " if run.tight_bends == 1 else ", the first of radius "
    report(run.errors, count + " tighter than the tube's radius " + run.options.radius_text
           + first + number_text(radius).strip() + " ending at (" + where + ")")


def add_control_point(run, label, point):
    run.path.points.append(point)
    echo_point(run, label, point)


def stop_on_numbers_too_large(run, numbers, povray_reads=True):
    """Before a piece is written: a number it would write that is infinite
    or not a number stops the run, and the piece is not written; only once
    that rule holds (before, such numbers were written as INF and NAN). Once
    POV-Ray's reading is the rule, a number whose text POV-Ray reads as an
    infinite double stops it too, and so does `povray_reads` false: a sum,
    cylinder or plane of the piece that POV-Ray cannot work out."""
    if NUMBERS_TOO_LARGE not in run.rules:
        return
    if POVRAY_DOUBLES in run.rules:
        fits = all(reads_as_finite(n) for n in numbers) and povray_reads
    else:
        fits = all(np.isfinite(n) for n in numbers)
    if not fits:
        stop_on_bad_input(run, "ERROR: coordinates too large to draw the path.")


def cylinder_numbers(run, start_point, start_tangent, end_point, end_tangent):
    if not run.options.tangent_cylinders:
        return []
    return [*start_point, *normalize(start_tangent), *end_point, *normalize(end_tangent)]


def tangent_cylinders_stand(run, start_point, start_tangent, end_point, end_tangent):
    """With -c, POV-Ray's sum of each tangent cylinder's point and direction
    leaves the point; always true where its numbers are not finite (they
    stop the run on their own)."""
    if not run.options.tangent_cylinders or POVRAY_DOUBLES not in run.rules:
        return True
    numbers = cylinder_numbers(run, start_point, start_tangent, end_point, end_tangent)
    if not all(reads_as_finite(n) for n in numbers):
        return True
    length = tangent_length(run.options)
    return not tangent_cylinder_collapses(start_point, normalize(start_tangent), length) \
        and not tangent_cylinder_collapses(end_point, normalize(end_tangent), length)


def straight_draws_nothing(run, start, end):
    """A straight piece to a repeated point, or, once that rule holds, to one
    the file writes as the current point: no piece, and the path heads on as
    it was. (An arc so small is drawn: POV-Ray takes it.)"""
    if distance(start, end) == 0:
        return True
    return ONE_WRITTEN_POINT in run.rules and one_point_as_written(start, end)


def first_point_fits(run, point):
    """With -p, the Points block holds the path's first point whatever is drawn."""
    if run.options.include_points and POVRAY_DOUBLES in run.rules \
            and not all(reads_as_finite(c) for c in point):
        stop_on_bad_input(run, "ERROR: coordinates too large to draw the path.")


def note_leaving(run, direction):
    """The first piece drawn leaves the path's first point: any before it
    were repeated points, which draw nothing."""
    if run.path.loop_leaving is None:
        run.path.loop_leaving = normalize(direction)


def emit_arc(run, arc, start, end, cylinder_point):
    """The torus arc from `start` to `end` (with -c its tangent cylinders, the
    first standing at `cylinder_point`); the path moves on to its end."""
    radius = radius_as_read(run.options)
    if run.options.tight_boxes:
        box = world_box(arc, start, end, run.options.tube_radius)
        box_numbers = [*box.low, *box.high]
    else:
        box = None
        box_numbers = torus_box_terms(arc)
    numbers = [arc.radius, *box_numbers, *arc.centre, *arc_angles_in_degrees(arc),
               *arc.start_tangent, *start, *arc.end_tangent, *end,
               *cylinder_numbers(run, cylinder_point, arc.start_tangent, end, arc.end_tangent)]
    povray_reads = POVRAY_DOUBLES not in run.rules or not all(reads_as_finite(n) for n in numbers) \
        or ((world_box_fits(box, radius) if box else torus_box_fits(*box_numbers, radius))
            and plane_normal_usable(arc.start_tangent) and plane_normal_usable(arc.end_tangent)
            and tangent_cylinders_stand(run, cylinder_point, arc.start_tangent, end,
                                        arc.end_tangent))
    stop_on_numbers_too_large(run, numbers, povray_reads)
    # With tangents pointing away from the kept arc, the end lies behind the
    # start's plane exactly when the arc turns through less than half a circle.
    minor_arc = dot(subtract(end, start), arc.start_tangent) < 0
    write_torus_arc(run.scene, start, end, arc, minor_arc, run.options, box)
    if run.options.tangent_cylinders:
        write_tangent_cylinders(run.scene, cylinder_point, arc.start_tangent, end, arc.end_tangent)
    note_tight_bend(run, arc, end)
    note_leaving(run, reversed_direction(arc.start_tangent))
    run.path.current_point = end
    run.path.start_tangent = reversed_direction(arc.end_tangent)


def emit_straight_piece(run, start, end, cylinder_point):
    """The open cylinder from `start` to `end` (with -c its tangent cylinders,
    the first standing at `cylinder_point`); the path moves on to its end and
    leaves it straight on."""
    backwards = subtract(start, end)
    forwards = subtract(end, start)
    stop_on_numbers_too_large(
        run, [*start, *end, *cylinder_numbers(run, cylinder_point, backwards, end, forwards)],
        tangent_cylinders_stand(run, cylinder_point, backwards, end, forwards))
    write_straight_piece(run.scene, start, end, run.options)
    if run.options.tangent_cylinders:
        write_tangent_cylinders(run.scene, cylinder_point, backwards, end, forwards)
    note_leaving(run, forwards)
    run.path.current_point = end
    run.path.start_tangent = normalize(backwards)


def is_straight(arc, chord):
    return arc.radius >= STRAIGHT_RADIUS_CHORDS * chord or NO_CIRCLE_RADII * arc.radius < chord


def along_one_line(a, b):
    """a and b parallel or opposite, to within PARALLEL_SINE."""
    n = cross(a, b)
    return np.sqrt(dot(n, n)) <= PARALLEL_SINE * np.sqrt(dot(a, a)) * np.sqrt(dot(b, b))


def emit_fitted_piece(run, arc, start, end, cylinder_point):
    """A fit from the path's start tangent, drawn: nothing for a repeated
    point (the start tangent stays), a straight piece for a straight fit or
    an end along the tangent's line, else its arc."""
    chord = distance(start, end)
    if chord == 0:
        run.path.current_point = end
    elif is_straight(arc, chord) or along_one_line(run.path.start_tangent, subtract(end, start)):
        if straight_draws_nothing(run, start, end):
            run.path.current_point = end
        else:
            emit_straight_piece(run, start, end, cylinder_point)
    else:
        emit_arc(run, arc, start, end, cylinder_point)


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


def start_from_tangent(run, first, second, third):
    """-t: the first point only gives the direction in which the path leaves the second."""
    run.path.points += [second, third]
    echo_point(run, "Initial tangent control point: ", first)
    echo_point(run, "Initial tangent at: ", second)
    echo_point(run, "Initial control point", third)
    if distance(first, second) < SHORTEST_TANGENT:
        stop_on_bad_input(run, "ERROR: the first two points are too close to give a direction.")
    run.path.start_tangent = subtract(first, second)
    run.path.loop_start = second
    arc = fit_arc_from_tangent(second, third, run.path.start_tangent)
    first_point_fits(run, second)
    write_scene_header(run.scene, run.options)
    # The start cylinder stands at the tangent control point.
    emit_fitted_piece(run, arc, second, third, first)


def start_through_points(run, first, second, third):
    """The arc from the first point through the second to the third; when
    that fit is straight or the three lie on a line, straight pieces first
    to second to third, so the tube reaches all three whatever their order
    on the line."""
    run.path.points += [first, second, third]
    for point in (first, second, third):
        echo_point(run, "Initial control point", point)
    arc = fit_arc_through_points(first, second, third)
    run.path.loop_start = first
    first_point_fits(run, first)
    write_scene_header(run.scene, run.options)
    # Three equal points write nothing, and the fit's start tangent stays.
    run.path.start_tangent = arc.start_tangent
    if not is_straight(arc, distance(first, third)) \
            and not along_one_line(subtract(second, first), subtract(third, second)):
        # As every later fit: still straight along its own start tangent.
        emit_fitted_piece(run, arc, first, third, first)
        return
    for start, end in ((first, second), (second, third)):
        if not straight_draws_nothing(run, start, end):
            emit_straight_piece(run, start, end, start)
        run.path.current_point = end


def run_first_segment(run):
    if not run.options.quiet:
        run.console.line("Joining points:")
    first, second, third = read_first_points(run)
    if run.options.tangent_start:
        start_from_tangent(run, first, second, third)
    else:
        start_through_points(run, first, second, third)


def join_point(run, label, point):
    """A point line's point: added, echoed, and joined to the path."""
    add_control_point(run, label, point)
    join_to(run, point)


def join_to(run, point):
    start = run.path.current_point
    arc = fit_arc_from_tangent(start, point, run.path.start_tangent)
    emit_fitted_piece(run, arc, start, point, start)


def run_random_directive(run, line):
    directive, problem = read_random_directive(run.source)
    if directive is None:
        run.console.line("ERROR: unable to parse random path directive.")
        report_bad_directive(run, line, problem)
        raise RunStopped(1)
    run.generator.seed(directive.seed)
    for _ in range(directive.point_count):
        start = run.path.current_point
        tries = 0
        while True:
            tries += 1
            if tries % 10 == 0 and not run.options.quiet:
                run.console.write(".")
            candidate = random_point_near(run.generator, directive.corner1, directive.corner2,
                                          start, directive.max_radius * L(2))
            arc = fit_arc_from_tangent(start, candidate, run.path.start_tangent)
            if arc.radius < directive.max_radius or tries > MAX_TRIES:
                break
        if not arc.radius < directive.max_radius:
            # The last try is used all the same; the warning ends the row of dots.
            if not run.options.quiet:
                run.console.line()
            run.console.line("WARNING: Unable to meet maximum radius specification.")
            run.console.line("         Radius used: " + number_text(arc.radius))
        add_control_point(run, "Random control point: ", candidate)
        emit_fitted_piece(run, arc, start, candidate, start)


def report_bad_line(run, line):
    """The bad line named on standard error, besides the console line, once
    that rule holds: "NAME:LINE: not a point line: " and its first 80
    characters; for a line longer than the line buffer, once that rule holds,
    "NAME:LINE: line longer than 255 characters: " and its first 80
    characters without the blanks that end them."""
    if BAD_LINE_REPORT in run.rules:
        number = run.source.line_number(line.start)
        if LONG_LINE_REPORT in run.rules and line.longer:
            what = "line longer than 255 characters: " + line.text[:80].rstrip(" \t")
        else:
            what = "not a point line: " + line.text[:80]
        run.errors.write(f"{shown(run.options.input_name, run.rules)}:{number}: "
                         f"{shown(what, run.rules)}\n")


def report_bad_directive(run, line, problem):
    """Once that rule holds, a directive that cannot be used is named on
    standard error by its "R" line, with what its first fault is."""
    if DIRECTIVE_REPORT in run.rules:
        number = run.source.line_number(line.start)
        run.errors.write(f"{shown(run.options.input_name, run.rules)}:{number}: "
                         f"random path directive: {problem}\n")


def run_path_loop(run):
    """Every line after the first segment: a point line, a random-path
    directive (its first character is R or r), a blank line (nothing but
    separators), or a bad line that stops the run."""
    separators = field_separators(run.rules)
    # -l: a point line that repeats the first point is joined only when more
    # path follows; where the data ends first, the closing takes its place.
    holding = False
    while not run.source.at_end():
        line = read_point_line(run.source)
        if line.is_point:
            add_control_point(run, "Control point: ", line.point)
            if run.options.close_loop and line.point == run.path.loop_start:
                holding = True
                continue
            if holding:
                join_to(run, run.path.loop_start)
                holding = False
            join_to(run, line.point)
        elif line.text and line.text[0] in "Rr":
            if holding:
                join_to(run, run.path.loop_start)
                holding = False
            run_random_directive(run, line)
        elif line.text.lstrip(separators) != "":
            run.console.line("ERROR: unable to parse input line.")
            report_bad_line(run, line)
            raise RunStopped(1)


def close_the_loop(run):
    """-l, once the data has ended: from where the path ends back to its
    first point, through the closing points, each echoed (no control points:
    the Points block leaves them out). Nothing where no piece was drawn or
    the path already ends at its first point."""
    path = run.path
    if path.loop_leaving is None or distance(path.current_point, path.loop_start) == 0:
        return
    ahead = normalize(reversed_direction(path.start_tangent))
    for point in closing_points(path.current_point, ahead, path.loop_start, path.loop_leaving):
        echo_point(run, "Closing control point: ", point)
        join_to(run, point)


# What -k's path draws and stops with, as every path does.
CORNER_PATH_STEPS = PathSteps(add_control_point, emit_straight_piece, emit_fitted_piece,
                              is_straight, along_one_line, stop_on_bad_input, report_bad_line,
                              RunStopped, straight_draws_nothing, first_point_fits)


def finish_run(run):
    write_scene_closing(run.scene, run.options, run.path.points)
    if not run.options.quiet:
        run.console.lines(["", "Patch file written successfully.", "Thanks for using ARCWEAVE!"])
    tight_bend_summary(run)


@dataclass
class Outcome:
    status: int
    stdout: str
    stderr: str
    files: dict  # the run's folder afterwards, as World.files


def open_run_files(options, world, console, errors, rules):
    """The input's bytes, once the input is open, is not the scene file, and
    the scene may be written: replaced only with -f or after the answer Y.
    Every name a message quotes is shown safely."""
    input_name = shown(options.input_name, rules)
    scene_name = shown(options.scene_name, rules)
    try:
        data = read_input(world, options.input_name)
    except OpenFailed as failure:
        console.write("File " + input_name + " not found.\r\n" + usage_text())
        report(errors, "cannot open " + input_name + ": " + failure.reason)
        raise RunStopped(1)
    if same_file(world, options.input_name, options.scene_name):
        console.line("File " + scene_name + " is the input file.")
        raise RunStopped(1)
    if options.scene_name == STANDARD_STREAM:
        return data
    if scene_exists(world, options.scene_name) and not options.replace:
        console.line("File " + scene_name + " exists. Overwrite (y/n)?")
        if options.input_name == STANDARD_STREAM:
            raise NotModelled("the question would be asked on the terminal")
        answer = answer_to_overwrite(world.stdin)
        if answer == "N":
            raise RunStopped(0)
        if answer is None:
            report(errors, scene_name + " left unchanged, no answer to the "
                   "overwrite question: the keyboard input ended")
            raise RunStopped(1)
    reason = why_scene_cannot_be_written(world, options.scene_name)
    if reason is not None:
        report(errors, "cannot create " + scene_name + ": " + reason)
        raise RunStopped(1)
    return data


def run(args, world, rules=ALL_RULES):
    """One whole run of the command line `args` in `world`, following the
    hardening `rules`. Once the scene name is "-", the console is standard
    error, the patch-name and radius checks' answers included."""
    stdout, stderr = TextLines(), TextLines()
    files = dict(world.files)

    def outcome(status):
        return Outcome(status, stdout.text(), stderr.text(), files)

    try:
        options = parse_command_line(args, rules)
    except CommandLineEnd as end:
        (stderr if end.on_standard_error else stdout).write(end.text)
        return outcome(end.status)
    to_stdout = options.scene_name == STANDARD_STREAM
    console = stderr if to_stdout else stdout
    try:
        check_command_line(options, rules)
    except CommandLineEnd as end:
        console.write(end.text)
        return outcome(end.status)
    try:
        data = open_run_files(options, world, console, stderr, rules)
    except RunStopped as stop:
        return outcome(stop.status)
    if options.preview_name is not None:
        raise NotModelled("the preview scene's framing")
    state = Run(options, InputText(data, rules), rules, console, stderr)
    try:
        if options.bend_radius_text is not None:
            run_corner_path(state, CORNER_PATH_STEPS)
        else:
            run_first_segment(state)
            run_path_loop(state)
            if options.close_loop:
                close_the_loop(state)
        finish_run(state)
        status = 0
    except RunStopped as stop:
        status = stop.status
    # Standard output gets the scene as it is written; a file only when the
    # run ends normally, so a stop leaves the folder as it was.
    if to_stdout:
        stdout.write(state.scene.text())
    elif status == 0:
        files[key_of(world, options.scene_name)] = state.scene.text().encode("latin-1")
    return outcome(status)


def world_of_current_folder(args):
    """The current folder as a run of `args` sees it: every file named on the
    command line that is there, and standard input."""
    folder = os.getcwd()
    world = World(folder)
    for name in args:
        key = key_of(world, name)
        if key is None or not os.path.exists(key):
            continue
        if os.path.isdir(key):
            world.files[key] = DIRECTORY
        else:
            with open(key, "rb") as f:
                world.files[key] = f.read()
    if STANDARD_STREAM in args:
        world.stdin = sys.stdin.buffer.read()
    return world


if __name__ == "__main__":
    arguments = sys.argv[1:]
    current = world_of_current_folder(arguments)
    result = run(arguments, current)
    sys.stdout.buffer.write(result.stdout.encode("latin-1"))
    sys.stderr.buffer.write(result.stderr.encode("latin-1"))
    for file_name, content in result.files.items():
        if content is not DIRECTORY and current.files.get(file_name) != content:
            with open(file_name, "wb") as f:
                f.write(content)
    sys.exit(result.status)
