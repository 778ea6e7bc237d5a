"""The 6-byte real from its definition, exactly: an 8-bit exponent biased by 129 (0 means
zero) in the first byte, a 39-bit fraction and the sign in the top bit; rounding half to
even. Shared by the Python oracles."""
from fractions import Fraction


def encode(value):
    """The six bytes of the nearest 6-byte real; None when it is too large to hold."""
    v = Fraction(value)
    if v == 0:
        return bytes(6)
    sign = 1 if v < 0 else 0
    a, e = abs(v), 0
    while a >= 2:
        a /= 2
        e += 1
    while a < 1:
        a *= 2
        e -= 1
    fraction = round((a - 1) * 2 ** 39)
    if fraction == 2 ** 39:
        fraction, e = 0, e + 1
    biased = e + 129
    if biased > 255:
        return None
    if biased < 1:
        return bytes(6)
    return bytes([biased]) + (fraction | sign << 39).to_bytes(5, "little")


def exact(raw):
    """The exact value of six bytes."""
    if raw[0] == 0:
        return Fraction(0)
    bits = int.from_bytes(raw[1:], "little")
    value = (1 + Fraction(bits & (2 ** 39 - 1), 2 ** 39)) * Fraction(2) ** (raw[0] - 129)
    return -value if bits >> 39 else value


def decode(raw):
    return float(exact(raw))


def nearest(value):
    """The exact value of the 6-byte real nearest to value."""
    return exact(encode(value))
