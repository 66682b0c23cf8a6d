"""How the reference model reads the input: the number syntax, the input's
lines and fields, and point lines."""
# The order of operations and the sign of zero matter here: see model_vector.py.
from dataclasses import dataclass

import numpy as np

from model_rules import ALL_RULES, BYTE_ORDER_MARK, CUT_NUMBER, TABS_SEPARATE
from model_vector import ZERO, L, Vector

DECIMAL_DIGITS = "0123456789"
HEX_DIGITS = "0123456789ABCDEFabcdef"
# 10^(8 * 2^j) for j = 0 .. 9, each the nearest longdouble.
BIG_POWERS_OF_TEN = [L("1e%d" % (8 * 2 ** j)) for j in range(10)]
TEN_TO_4096 = L("1e4096")
EXPONENT_LIMIT = 4998


def parse_integer(text):
    """A signed 32-bit whole number ("-12", "$FF", "$FFFFFFFF" = -1), or None."""
    if not text:
        return None
    i = 0
    negative = False
    if text[0] in "+-":
        negative = text[0] == "-"
        i = 1
    if i >= len(text):
        return None
    value = 0
    if text[i] == "$":
        i += 1
        first_digit = i
        while i < len(text) and text[i] in HEX_DIGITS:
            value = value * 16 + int(text[i], 16)
            if value >= 2 ** 32:
                return None
            i += 1
    else:
        first_digit = i
        while i < len(text) and text[i] in DECIMAL_DIGITS:
            value = value * 10 + int(text[i])
            if value > 2147483647:
                return None
            i += 1
    if i == first_digit or i != len(text):
        return None
    if negative:
        value = (-value) % 2 ** 32
    if value >= 2 ** 31:  # two's complement
        value -= 2 ** 32
    return value


def integer_prefix_end(text, i):
    """Where the longest run in the integer syntax starting at i ends."""
    if i < len(text) and text[i] in "+-":
        i += 1
    if i < len(text) and text[i] == "$":
        i += 1
        while i < len(text) and text[i] in HEX_DIGITS:
            i += 1
    else:
        while i < len(text) and text[i] in DECIMAL_DIGITS:
            i += 1
    return i


def power_of_ten(e):
    """10^e for 0 <= e <= 4096: an exact small power times the big ones, lowest bit first."""
    power = L(10 ** (e % 8))
    bits = e // 8
    j = 0
    while bits:
        if bits & 1:
            power = power * BIG_POWERS_OF_TEN[j]
        bits >>= 1
        j += 1
    return power


def parse_real(text):
    """A real ("1.5", "-.5e3", "1e$A"), or None. The digits are gathered into
    one value first and scaled by a power of ten at the end."""
    i = 0
    while i < len(text) and text[i] == " ":
        i += 1
    if i >= len(text):
        return None
    negative = False
    if text[i] in "+-":
        negative = text[i] == "-"
        i += 1
    value = ZERO
    taken = 0  # characters of the mantissa, the point included
    fraction_digits = 0
    while i < len(text) and text[i] in DECIMAL_DIGITS:
        value = value * L(10) + L(int(text[i]))
        i += 1
        taken += 1
    if i < len(text) and text[i] == ".":
        i += 1
        taken += 1
        while i < len(text) and text[i] in DECIMAL_DIGITS:
            value = value * L(10) + L(int(text[i]))
            i += 1
            fraction_digits += 1
    if taken == 0:
        return None
    exponent = 0
    if i < len(text) and text[i] in "Ee":
        i += 1
        end = integer_prefix_end(text, i)
        written = parse_integer(text[i:end])
        if written is None or not -EXPONENT_LIMIT <= written <= EXPONENT_LIMIT:
            return None
        exponent = written
        i = end
    if i != len(text):
        return None
    e = exponent - fraction_digits
    if e > 4096:
        value = value * TEN_TO_4096
        e -= 4096
    if e < -4096:
        value = value / TEN_TO_4096
        e += 4096
    power = power_of_ten(abs(e))
    value = value * power if e >= 0 else value / power
    if negative:
        value = -value  # a zero becomes -0
    if not np.isfinite(value):
        return None
    return value


CR, LF, CTRL_Z = 13, 10, 26
BYTE_ORDER_MARK_BYTES = b"\xef\xbb\xbf"
LINE_BUFFER = 255


def field_separators(rules):
    """What separates the tokens of a point line, and what a blank line may hold
    besides blanks: commas always, tabs too once they separate fields."""
    return " ,\t" if TABS_SEPARATE in rules else " ,"


def skip_byte_order_mark(data, rules):
    """A UTF-8 byte-order mark at the very start is passed over, once that rule holds."""
    if BYTE_ORDER_MARK in rules and data.startswith(BYTE_ORDER_MARK_BYTES):
        return data[len(BYTE_ORDER_MARK_BYTES):]
    return data


class InputText:
    """The input's bytes up to the first Ctrl-Z, read front to back. A line
    ends at CR, LF or CR LF."""

    def __init__(self, data, rules=ALL_RULES):
        data = skip_byte_order_mark(data, rules)
        end = data.find(bytes([CTRL_Z]))
        self.data = data if end < 0 else data[:end]
        self.pos = 0
        self.rules = rules

    def at_end(self):
        return self.pos >= len(self.data)

    def peek(self):
        return self.data[self.pos] if self.pos < len(self.data) else -1

    def skip_line(self):
        """Past the next line end (CR, LF, or CR LF), or to the end of the data."""
        while self.pos < len(self.data):
            byte = self.data[self.pos]
            self.pos += 1
            if byte == LF:
                return
            if byte == CR:
                if self.pos < len(self.data) and self.data[self.pos] == LF:
                    self.pos += 1
                return

    def read_line(self):
        """The next line without its end, whole; callers keep the line buffer's share."""
        start = self.pos
        while self.pos < len(self.data) and self.data[self.pos] not in (CR, LF):
            self.pos += 1
        text = self.data[start:self.pos]
        self.skip_line()
        return text

    def read_field(self):
        """The next run of bytes above 32, whole, skipping any bytes of 32 or
        less (line ends included) before it; None when the data ends first."""
        while not self.at_end() and self.peek() <= 32:
            self.pos += 1
        if self.at_end():
            return None
        start = self.pos
        while not self.at_end() and self.peek() > 32:
            self.pos += 1
        return self.data[start:self.pos].decode("latin-1")

    def line_number(self, pos):
        """The number, from 1, of the line that starts at byte `pos`."""
        before = self.data[:pos]
        return 1 + before.count(b"\r") + before.count(b"\n") - before.count(b"\r\n")


def tokens_of(text, separators):
    """Every token of a line, in order."""
    tokens = []
    i = 0
    while True:
        while i < len(text) and text[i] in separators:
            i += 1
        if i >= len(text):
            return tokens
        end = i
        while end < len(text) and text[end] not in separators:
            end += 1
        tokens.append(text[i:end])
        i = end


def first_three_tokens(text, separators):
    """The first three tokens of a line; missing ones are ""."""
    return (tokens_of(text, separators) + ["", "", ""])[:3]


def number_cut_at_line_limit(whole, separators, rules):
    """True when the line buffer's end cuts one of the first three tokens,
    which then stands for a different number; only once that rule holds."""
    if CUT_NUMBER not in rules or len(whole) <= LINE_BUFFER:
        return False
    last_kept, first_dropped = whole[LINE_BUFFER - 1], whole[LINE_BUFFER]
    if last_kept in separators or first_dropped in separators:
        return False
    return len(tokens_of(whole[:LINE_BUFFER], separators)) <= 3


@dataclass
class LineRead:
    is_point: bool  # the first three tokens are all numbers
    point: Vector   # 0 for every coordinate that is not a number
    text: str       # the line as read, cut to the line buffer
    start: int = 0  # where the line starts in the data
    longer: bool = False  # the line went on past the line buffer


def read_point_line(source):
    if source.at_end():
        return LineRead(False, Vector(ZERO, ZERO, ZERO), "", source.pos)
    start = source.pos
    whole = source.read_line().decode("latin-1")
    text = whole[:LINE_BUFFER]
    separators = field_separators(source.rules)
    is_point = True
    coordinates = []
    for token in first_three_tokens(text, separators):
        value = parse_real(token) if token else None
        if value is None:
            is_point = False
            value = ZERO
        coordinates.append(value)
    if number_cut_at_line_limit(whole, separators, source.rules):
        is_point = False
    return LineRead(is_point, Vector(*coordinates), text, start, len(whole) > LINE_BUFFER)
