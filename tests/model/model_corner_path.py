"""The reference model's -k: the input's points are the corners of a pipe,
joined by straight runs, every inner corner (with -l every corner) turned by
a bend of the bend radius that touches both its runs."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from dataclasses import dataclass
from typing import Callable, NamedTuple

import numpy as np

from model_arc_fits import Arc, plane_frame_for_normal
from model_input import field_separators, read_point_line
from model_number_text import nearest_longdouble, number_text
from model_scene import write_scene_header
from model_shown_text import shown
from model_vector import (ZERO, L, Vector, add, cross, distance, dot, normalize, scale,
                          subtract)

# What is left of a run between its bends, or by how much they overlap,
# within this part of its length is rounding: the run is empty.
RUN_ROUNDING = nearest_longdouble("1e-15")
NUMBERS_TOO_LARGE_MESSAGE = "ERROR: coordinates too large to draw the path."


class PathSteps(NamedTuple):
    """What the corner path shares with every path, from the driver."""
    add_control_point: Callable  # (run, label, point)
    emit_straight_piece: Callable  # (run, start, end, cylinder_point)
    emit_fitted_piece: Callable  # (run, arc, start, end, cylinder_point)
    is_straight: Callable  # (arc, chord)
    along_one_line: Callable  # (a, b)
    stop_on_bad_input: Callable  # (run, message)
    report_bad_line: Callable  # (run, line)
    stopped: type  # the exception that ends a run, raised with its exit status
    straight_draws_nothing: Callable  # (run, start, end): a straight piece there draws nothing
    first_point_fits: Callable  # (run, point): stops where the file cannot hold it


@dataclass
class Corner:
    at: Vector
    number: int  # among the input's corners, from 1
    line: int    # the input line it stands on


@dataclass
class CornerRun:
    unit: Vector
    length: L


def run_between(start, end):
    return CornerRun(normalize(subtract(end, start)), distance(start, end))


@dataclass
class Turn:
    kind: str  # "in line", "bend" or "straight back"
    set_back: L = ZERO
    angle: L = ZERO


def turn_at_corner(steps, arriving, leaving, radius):
    """The runs parallel (to the straight-run sine) give no bend; else the bend's
    set-back R tan(phi/2) and its angle phi, from |a - b| / |a + b| of the unit runs."""
    if steps.along_one_line(arriving.unit, leaving.unit):
        return Turn("in line" if dot(arriving.unit, leaving.unit) > 0 else "straight back")
    difference = subtract(arriving.unit, leaving.unit)
    total = add(arriving.unit, leaving.unit)
    twice_sine = np.sqrt(dot(difference, difference))
    twice_cosine = np.sqrt(dot(total, total))
    return Turn("bend", radius * (twice_sine / twice_cosine),
                L(2) * np.arctan2(twice_sine, twice_cosine))


def bend_arc(start, arriving, end, leaving, radius):
    """The bend's arc, made rather than fitted: in the plane frame of its two
    tangents, its centre the radius away from the start across the arriving
    run towards the leaving one, at the start's height in that frame."""
    start_tangent = scale(arriving, L(-1))
    frame = plane_frame_for_normal(cross(start_tangent, leaving))
    inward = normalize(subtract(leaving, scale(arriving, dot(arriving, leaving))))
    q0 = frame.from_world(start)
    centre = frame.from_world(add(start, scale(inward, radius)))
    centre = Vector(centre.x, centre.y, q0.z)
    return Arc(centre, distance(q0, centre), frame, start_tangent, leaving)


class CornerWalk:
    """The pipe as far as its corners are known."""

    def __init__(self, run, steps):
        self.run = run
        self.steps = steps
        self.radius = run.options.bend_radius
        # With -l the corners are checked as they come, kept, and drawn once
        # the data ends, from the end of the first corner's bend.
        self.drawing = not run.options.close_loop
        self.kept = []
        self.distinct = 0
        self.first = self.second = self.before = self.last = None
        self.first_run = self.arriving = None
        self.second_set_back = ZERO
        self.arriving_set_back = ZERO
        self.started = False
        self.bends = 0
        self.length = ZERO

    def stop_at_line(self, message, line, what):
        name = shown(self.run.options.input_name, self.run.rules)
        self.steps.stop_on_bad_input(self.run, message, f"{name}:{line}: {what}")

    def start_tube(self, at):
        self.run.path.current_point = at
        self.run.path.loop_start = at
        self.steps.first_point_fits(self.run, at)
        write_scene_header(self.run.scene, self.run.options)
        self.started = True

    def turn_at(self, corner, arriving, leaving):
        """The turn at `corner`: in line, a bend (one the straight rule draws
        straight among them), or a stop where the path turns straight back."""
        turn = turn_at_corner(self.steps, arriving, leaving, self.radius)
        if turn.kind == "straight back":
            self.stop_at_line(f"ERROR: the path turns straight back at corner {corner.number}.",
                              corner.line, f"corner {corner.number} turns straight back")
        return turn

    def run_left(self, start, end, run, needs):
        left = run.length - needs
        rounding = RUN_ROUNDING * run.length
        if left < -rounding:
            text = f"the run from corner {start.number} to corner {end.number}"
            self.stop_at_line(f"ERROR: the bend radius is too large for {text}.", end.line,
                              f"{text} needs {number_text(needs).lstrip(' ')}, "
                              f"has {number_text(run.length).lstrip(' ')}")
        return left if left > rounding else ZERO

    def draw_run(self, left, end):
        if left == 0 or not self.drawing:
            return
        path = self.run.path
        if not self.steps.straight_draws_nothing(self.run, path.current_point, end):
            self.steps.emit_straight_piece(self.run, path.current_point, end, path.current_point)
        path.current_point = end
        self.length = self.length + left

    def draw_bend(self, turn, arriving, leaving, end):
        if turn.kind != "bend" or not self.drawing:
            return
        path = self.run.path
        path.start_tangent = scale(arriving.unit, L(-1))
        start = path.current_point
        arc = bend_arc(start, arriving.unit, end, leaving.unit, self.radius)
        self.steps.emit_fitted_piece(self.run, arc, start, end, start)
        path.current_point = end
        self.bends += 1
        self.length = self.length + self.radius * turn.angle

    def add_corner(self, corner):
        self.distinct += 1
        if self.distinct == 1:
            self.first = self.last = corner
            return
        leaving = run_between(self.last.at, corner.at)
        if not np.isfinite(leaving.length):
            # A run too long for its length to be a number has no direction either.
            self.steps.stop_on_bad_input(self.run, NUMBERS_TOO_LARGE_MESSAGE)
        if self.distinct == 2:
            self.second = corner
            self.first_run = leaving
        else:
            turn = self.turn_at(self.last, self.arriving, leaving)
            start = bend_start(self.last, self.arriving, turn)
            if self.run.options.close_loop and self.distinct == 3:
                self.second_set_back = turn.set_back
            else:
                self.draw_run(self.run_left(self.before, self.last, self.arriving,
                                            self.arriving_set_back + turn.set_back), start)
            self.draw_bend(turn, self.arriving, leaving, bend_end(self.last, leaving, turn))
            self.arriving_set_back = turn.set_back
        self.before = self.last
        self.last = corner
        self.arriving = leaving

    def finish_open(self):
        if self.distinct >= 2:
            self.draw_run(self.run_left(self.before, self.last, self.arriving,
                                        self.arriving_set_back), self.last.at)

    def keep_corner(self, corner):
        if self.run.options.close_loop:
            self.kept.append(corner)
        self.add_corner(corner)

    def close(self, closing):
        """-l: the checks of the last corner's bend and the first's, towards
        the first corner (`closing` stands for it), then the whole tube from
        the end of the first corner's bend round every corner in turn and
        round the first again."""
        if self.distinct < 2:
            return
        self.add_corner(closing)
        turn = self.turn_at(self.first, self.arriving, self.first_run)
        self.run_left(self.before, self.last, self.arriving, self.arriving_set_back + turn.set_back)
        self.run_left(self.first, self.second, self.first_run, turn.set_back + self.second_set_back)

        corners = self.kept
        n = len(corners)
        self.drawing = True
        leaving = run_between(corners[0].at, corners[1].at)
        closing_run = run_between(corners[n - 1].at, corners[0].at)
        first_turn = self.turn_at(corners[0], closing_run, leaving)
        tube_start = bend_end(corners[0], leaving, first_turn)
        self.start_tube(tube_start)
        set_back = first_turn.set_back
        for i in range(1, n + 1):
            corner = corners[i % n]
            arriving = leaving
            leaving = run_between(corner.at, corners[(i + 1) % n].at)
            turn = self.turn_at(corner, arriving, leaving) if i < n else first_turn
            self.draw_run(self.run_left(corners[i - 1], corner, arriving, set_back + turn.set_back),
                          bend_start(corner, arriving, turn))
            last = i == n or (i == n - 1 and first_turn.kind != "bend"
                              and self.run_left(corner, corners[0], closing_run,
                                                turn.set_back) == 0)
            self.draw_bend(turn, arriving, leaving,
                           tube_start if last else bend_end(corner, leaving, turn))
            set_back = turn.set_back


def bend_start(corner, arriving, turn):
    if turn.kind != "bend":
        return corner.at
    return subtract(corner.at, scale(arriving.unit, turn.set_back))


def bend_end(corner, leaving, turn):
    if turn.kind != "bend":
        return corner.at
    return add(corner.at, scale(leaving.unit, turn.set_back))


def summary_line(bends, length):
    return f"Pipe: {bends} bends, centre-line length {number_text(length).lstrip(' ')}"


def run_corner_path(run, steps):
    """Every line of the input as corners, then the summary line. A repeated
    corner draws nothing; with -l a corner that repeats the first waits, and
    stands for the first in the closing where no corner follows it. With -q
    neither the first line nor the summary is shown."""
    if not run.options.quiet:
        run.console.line("Joining points:")
    walk = CornerWalk(run, steps)
    separators = field_separators(run.rules)
    corners = 0
    held = None
    while not run.source.at_end():
        line = read_point_line(run.source)
        number = run.source.line_number(line.start)
        if line.is_point:
            steps.add_control_point(run, "Corner", line.point)
            corners += 1
            corner = Corner(line.point, corners, number)
            if corners == 2 and not run.options.close_loop:
                walk.start_tube(walk.first.at)
            if walk.distinct > 0 and line.point == (held or walk.last).at:
                continue
            if run.options.close_loop and walk.distinct >= 2 and line.point == walk.first.at:
                held = corner
                continue
            if held is not None:
                walk.keep_corner(held)
            held = None
            walk.keep_corner(corner)
        elif corners < 2:
            pass
        elif line.text and line.text[0] in "Rr":
            walk.stop_at_line("ERROR: random path directives cannot be used with -k.", number,
                              "a random path directive")
        elif line.text.lstrip(separators) != "":
            run.console.line("ERROR: unable to parse input line.")
            steps.report_bad_line(run, line)
            raise steps.stopped(1)
    if corners < 2:
        steps.stop_on_bad_input(run, "ERROR: fewer than two corners.")
    if run.options.close_loop:
        walk.close(held or walk.first)
    else:
        walk.finish_open()
    if not walk.started:
        walk.start_tube(walk.first.at)
    if not run.options.quiet:
        run.console.line(summary_line(walk.bends, walk.length))
