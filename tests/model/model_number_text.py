"""The reference model's number format: fixed point from 18 correctly rounded
significant digits, rounded half-up on that digit string; and the value a
decimal text stands for."""
import functools
from fractions import Fraction

import numpy as np

from model_vector import L


def significant_digits(x):
    """(18 digits, E) with |x| = d0.d1...d17 * 10^E, correctly rounded (ties
    to even) from the exact binary value; x is finite and not zero."""
    magnitude = abs(Fraction(*x.as_integer_ratio()))
    # A first guess from the bit lengths (not from decimal text, which Python
    # refuses for integers of the 4900 digits the smallest values have); the
    # two loops then make it exact.
    exponent = int((magnitude.numerator.bit_length() - magnitude.denominator.bit_length())
                   * 0.30103)
    while Fraction(10) ** exponent > magnitude:
        exponent -= 1
    while Fraction(10) ** (exponent + 1) <= magnitude:
        exponent += 1
    scaled = magnitude / Fraction(10) ** (exponent - 17)
    digits, remainder = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * remainder
    if twice > scaled.denominator or (twice == scaled.denominator and digits % 2 == 1):
        digits += 1
    if digits == 10 ** 18:  # rounded up to the next power of ten
        digits //= 10
        exponent += 1
    return str(digits), exponent


def round_half_up(digits, keep):
    """The first `keep` digits, rounded half-up on the next one; and whether
    the carry ran out past the first digit (the result is then "1")."""
    if int(digits[keep]) < 5:
        return digits[:keep], False
    kept = [int(d) for d in digits[:keep]]
    i = keep - 1
    while i >= 0 and kept[i] == 9:
        kept[i] = 0
        i -= 1
    if i < 0:
        return "1", True
    kept[i] += 1
    return "".join(map(str, kept)), False


def write_number(x, width, decimals):
    """x in fixed-point form with `decimals` places, padded on the left to
    `width` (never cut); from 10^36 on in exponent form."""
    if np.isinf(x):
        return ("-INF" if x < 0 else "INF").rjust(width)
    if np.isnan(x):
        return "NAN".rjust(width)
    negative = np.signbit(x)  # a negative zero keeps its "-"
    digits, exponent = ("", 0) if x == 0 else significant_digits(x)
    if exponent >= 36:
        text = ("-" if negative else " ") + digits[0] + "." + digits[1:] + "E" \
            + ("+" if exponent >= 0 else "-") + "%04d" % abs(exponent)
        return text.rjust(width)
    # The 18-digit string is rounded at the last printed place; beyond its
    # 18th digit every printed digit is "0".
    keep = decimals + exponent + 1
    if keep < 0:
        digits = ""
    elif keep <= 17 and digits:
        digits, carried_out = round_half_up(digits, keep)
        if carried_out:
            exponent += 1
    stream = iter(digits)

    def next_digit():
        return next(stream, "0")

    text = "-" if negative else ""
    if exponent < 0:
        text += "0"
    else:
        text += "".join(next_digit() for _ in range(exponent + 1))
    if decimals > 0:
        fraction = ""
        if exponent <= -2:
            fraction += "0" * min(-exponent - 1, decimals)
        while len(fraction) < decimals:
            fraction += next_digit()
        text += "." + fraction
    return text.rjust(width)


def number_text(x):
    """Every coordinate, radius and angle: 12 wide, 6 decimals."""
    return write_number(x, 12, 6)


def box_term_text(x):
    """The bounding box's terms: 6 wide, 3 decimals."""
    return write_number(x, 6, 3)


def vector_text(v, separator=","):
    return number_text(v.x) + separator + number_text(v.y) + separator + number_text(v.z)


@functools.lru_cache(maxsize=4096)
def nearest_longdouble(text):
    """The longdouble nearest to a decimal text (ties to even), from its exact
    value: blanks around it, a sign, a point and an exponent may be there;
    INF and NAN as the number format writes them; too large a value is infinite."""
    text = text.strip().lower()
    negative = text.startswith("-")
    text = text.lstrip("+-")
    if text in ("inf", "nan"):
        value = L("inf") if text == "inf" else L("nan")
        return -value if negative else value
    mantissa, _, exponent = text.partition("e")
    whole, _, fraction = mantissa.partition(".")
    exact = Fraction(int(whole + fraction or "0"), 10 ** len(fraction))
    exact *= Fraction(10) ** int(exponent or "0")
    if exact == 0:
        return -L(0) if negative else L(0)
    e = exact.numerator.bit_length() - exact.denominator.bit_length() - 64
    while exact / Fraction(2) ** e >= 2 ** 64:
        e += 1
    while exact / Fraction(2) ** e < 2 ** 63:
        e -= 1
    scaled = exact / Fraction(2) ** e
    m, remainder = divmod(scaled.numerator, scaled.denominator)
    if 2 * remainder > scaled.denominator or (2 * remainder == scaled.denominator and m % 2):
        m += 1  # may reach 2^64, which is still exact
    high, low = divmod(m, 2 ** 32)
    value = np.ldexp(L(high) * L(2 ** 32) + L(low), e)  # infinite beyond the largest
    return -value if negative else value
