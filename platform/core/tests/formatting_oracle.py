"""Checks date serials and floating-point formatting against Python's datetime and decimal.

The tool answers one line per question (see formatting_table.cpp). Dates: every 37th day
over the years 1 to 9999 plus the edges, with times of day, against datetime. Numbers:
extended-precision values printed in the general, exponent, fixed, number and currency
formats, against an exact decimal model of the original's rounding: first to 18
significant digits (nearest, ties to even), then half away from zero to the digits kept.
"""
import datetime
import decimal
import os
import random
import subprocess
import sys
from decimal import Decimal, ROUND_HALF_EVEN, ROUND_HALF_UP
from fractions import Fraction

sys.path.insert(0, os.path.join(os.environ["BEXA_SOURCE_DIR"], "tests"))
from real48_reference import nearest as real48  # noqa: E402

EPOCH = datetime.date(1899, 12, 30)
FIRST = (datetime.date(1, 1, 1) - EPOCH).days
LAST = (datetime.date(9999, 12, 31) - EPOCH).days
MS_PER_DAY = 86_400_000
GENERAL, EXPONENT, FIXED, NUMBER, CURRENCY = range(5)

# Exact for every question: 2^-1100 alone has 770 significant digits.
decimal.getcontext().prec = 1200


def date_questions(rng):
    days = list(range(FIRST, LAST + 1, 37)) + [FIRST, LAST, -1, 0, 1, 2, 60, 61, -693000]
    questions = []
    for day in days:
        # A fraction of the day with a power-of-two denominator is exact in a double.
        numerator = rng.randrange(0, 1 << 20)
        questions.append((day, numerator, 1 << 20))
    return questions


def expected_date(day, numerator, denominator):
    date = EPOCH + datetime.timedelta(days=day)
    value = float(day) + (numerator / denominator if day >= 0 else -numerator / denominator)
    fraction = abs(value - int(value))
    ms = min(round(fraction * MS_PER_DAY), MS_PER_DAY - 1)
    sunday_first = date.isoweekday() % 7 + 1
    return [date.year, date.month, date.day, sunday_first,
            ms // 3_600_000, ms // 60_000 % 60, ms // 1000 % 60, ms % 1000, day]


def rounded(value, precision, decimals):
    """The value as the original keeps it: (negative, digits without trailing zeros, exponent)
    with value = 0.digits x 10^exponent."""
    if value == 0:
        return False, "", 0
    negative = value < 0
    a = abs(value)
    first = a.adjusted()
    a = a.quantize(Decimal(1).scaleb(first - 17), rounding=ROUND_HALF_EVEN)
    exponent = a.adjusted() + 1
    kept = min(precision, exponent + decimals)
    a = a.quantize(Decimal(1).scaleb(exponent - kept), rounding=ROUND_HALF_UP)
    if a == 0:
        return False, "", 0
    digits = str(a.scaleb(-a.adjusted()).normalize()).replace(".", "").rstrip("0")
    return negative, digits, a.adjusted() + 1


def general_text(negative, digits, exponent, precision, exponent_digits=0):
    if not digits:
        return "0"
    sign = "-" if negative else ""
    if exponent > precision or exponent < -3:
        mantissa = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        e = exponent - 1
        return f"{sign}{mantissa}E{'-' if e < 0 else ''}{abs(e):0{exponent_digits}d}"
    value = Decimal(int(digits)).scaleb(exponent - len(digits))
    return sign + format(value, "f")


def expected_float(value, fmt, precision, digits):
    precision = max(1, min(precision, 18))
    decimals = 9999 if fmt in (GENERAL, EXPONENT) else max(0, min(digits, 18))
    negative, kept, exponent = rounded(value, precision, decimals)
    if fmt == GENERAL:
        return general_text(negative, kept, exponent, precision, digits)
    if fmt == EXPONENT:
        padded = (kept or "0").ljust(precision, "0")
        e = exponent - 1 if kept else 0
        mantissa = padded[0] + ("." + padded[1:] if precision > 1 else "")
        return f"{'-' if negative else ''}{mantissa}E{'-' if e < 0 else '+'}{abs(e):0{digits}d}"
    if exponent > precision:
        return general_text(negative, kept, exponent, precision)
    amount = Decimal(int(kept or "0")).scaleb(exponent - len(kept or "0"))
    text = format(amount, f"{',' if fmt != FIXED else ''}.{decimals}f")
    if fmt == CURRENCY:
        return f"(${text})" if negative else f"${text}"
    return ("-" if negative else "") + text


def float_questions(rng):
    questions = []
    for _ in range(3000):
        bits = rng.choice([10, 24, 40, 53, 63])
        mantissa = rng.randrange(1 << (bits - 1), 1 << bits) * rng.choice([1, -1])
        exponent = rng.randrange(-70, 40) - bits
        fmt = rng.randrange(5)
        precision = rng.choice([1, 2, 4, 5, 8, 9, 15, 18])
        digits = rng.randrange(0, 5) if fmt in (GENERAL, EXPONENT) else rng.randrange(0, 8)
        questions.append((mantissa, exponent, fmt, precision, digits))
    # Decimal halves and near-halves of cents, as amounts meet them.
    for cents in range(0, 200000, 7):
        value = (cents + 0.5) / 1000
        mantissa, exponent = value.as_integer_ratio()
        shift = exponent.bit_length() - 1
        questions.append((mantissa, -shift, rng.choice([FIXED, CURRENCY, NUMBER]), 15, 2))
    return questions + general_questions(rng)


def as_question(value):
    """A non-zero Fraction with a power-of-two denominator as (odd mantissa, exponent)."""
    mantissa, exponent = value.numerator, 1 - value.denominator.bit_length()
    while mantissa % 2 == 0:
        mantissa //= 2
        exponent += 1
    assert abs(mantissa) < 1 << 63
    return mantissa, exponent


def general_questions(rng):
    """The general format with 15 digits, as searches print amounts: 6-byte reals, whole
    numbers, tiny and huge values inside and beyond the range of a double, and values on
    and beside the two rounding steps' ties."""
    values = []
    for _ in range(3000):
        cents = rng.randrange(1, 10**9) * rng.choice([1, -1])
        values.append(real48(Fraction(cents, rng.choice([1, 10, 100, 1000]))))
    for _ in range(500):
        bits = rng.randrange(1, 64)
        values.append(Fraction(rng.randrange(1, 1 << bits) * rng.choice([1, -1])))
    values += [Fraction(10) ** k for k in range(0, 23)]
    for _ in range(1500):
        mantissa = rng.randrange(1, 1 << rng.choice([20, 40, 53, 63]))
        exponent = rng.choice([rng.randrange(-1140, -1000), rng.randrange(-1074, 971),
                               rng.randrange(960, 1100)])
        values.append(Fraction(mantissa) * Fraction(2) ** exponent * rng.choice([1, -1]))
    # q / 2^j is exact in binary and ends in a decimal 5: at digit 19 a tie of the first
    # rounding, at digit 16 one of the second.
    for j in range(1, 64):
        for significant in (16, 19):
            low = -(-10 ** (significant - 1) // 5 ** j)
            high = 10 ** significant // 5 ** j
            if low > high:
                continue
            for q in {low | 1, (high - 1) | 1, rng.randrange(low, high + 1) | 1}:
                if 10 ** (significant - 1) <= q * 5 ** j < 10 ** significant and q < 1 << 63:
                    values.append(Fraction(q, 1 << j))
                    # The nearest neighbours with 53 and 63 significant bits.
                    for bits in (53, 63):
                        k = max(0, bits - q.bit_length())
                        values += [Fraction((q << k) + d, 1 << (j + k)) for d in (1, -1)]
    return [(*as_question(v), GENERAL, 15, 0) for v in values if v != 0]


def main():
    rng = random.Random(19981205)
    dates = date_questions(rng)
    floats = float_questions(rng)
    lines = [f"date {d} {n} {q}" for d, n, q in dates]
    lines += [f"float {m} {e} {f} {p} {d}" for m, e, f, p, d in floats]
    answer = subprocess.run([sys.argv[1]], input="\n".join(lines) + "\n", check=True,
                            capture_output=True, text=True, encoding="latin-1").stdout.split("\n")
    failures = []
    for question, got in zip(dates, answer):
        expected = expected_date(*question)
        if [int(x) for x in got.split()] != expected:
            failures.append(f"date {question}: got {got}, expected {expected}")
    for question, got in zip(floats, answer[len(dates):]):
        mantissa, exponent, fmt, precision, digits = question
        value = Decimal(mantissa) * Decimal(2) ** exponent
        expected = expected_float(value, fmt, precision, digits)
        if got != expected:
            failures.append(f"float {question} = {value:.25g}: got {got!r}, expected {expected!r}")
    for failure in failures[:40]:
        print(failure)
    print(f"{len(dates)} dates and {len(floats)} numbers checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
