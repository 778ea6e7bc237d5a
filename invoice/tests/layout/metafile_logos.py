"""Writes small Windows metafiles, each a red filled rectangle, and damaged ones, into
the folder given, from the published record layouts."""
import struct
import sys
from pathlib import Path

RED = 0x000000FF  # COLORREF 0x00BBGGRR


def wmf_record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack(f"<{len(words)}h", *words)


def wmf():
    left, top, right, bottom, inch = 0, 0, 1440, 720, 1440  # one inch by half an inch
    fields = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, left, top, right, bottom, inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", fields):
        checksum ^= w
    placeable = fields + struct.pack("<H", checksum)
    brush = struct.pack("<IHHIH", 7, 0x02FC, 0, RED, 0)  # CREATEBRUSHINDIRECT: solid
    records = (
        wmf_record(0x020B, top, left)          # SETWINDOWORG y, x
        + wmf_record(0x020C, bottom, right)    # SETWINDOWEXT y, x
        + brush
        + wmf_record(0x012D, 0)                # SELECTOBJECT
        + wmf_record(0x041B, bottom, right, top, left)  # RECTANGLE
        + wmf_record(0x0000)                   # EOF
    )
    words = (18 + len(records)) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 1, 7, 0)
    return placeable + header + records


def emf(records_override=None):
    body = (
        struct.pack("<IIIIII", 39, 24, 1, 0, RED, 0)    # CREATEBRUSHINDIRECT ih 1, solid
        + struct.pack("<III", 37, 12, 1)                # SELECTOBJECT ih 1
        + struct.pack("<IIiiii", 43, 24, 0, 0, 96, 48)  # RECTANGLE in device pixels
        + struct.pack("<IIIII", 14, 20, 0, 16, 20)      # EOF
    )
    if records_override is not None:
        body = records_override
    size = 88 + len(body)
    # 96 pixels an inch on a 1024 x 768 device of 270.93 x 203.2 mm.
    header = struct.pack(
        "<IIiiiiiiiiIIIIHHIIIiiii",
        1, 88, 0, 0, 95, 47, 0, 0, 2540, 1270,
        0x464D4520, 0x10000, size, 5, 2, 0, 0, 0, 0,
        1024, 768, 271, 203,
    )
    return header + body


def main():
    out = Path(sys.argv[1])
    good_wmf = wmf()
    (out / "logo.wmf").write_bytes(good_wmf)
    (out / "logo.emf").write_bytes(emf())
    (out / "truncated.wmf").write_bytes(good_wmf[:22 + 18 + 10])
    # A record that claims to run far past the end of the file.
    (out / "damaged.emf").write_bytes(emf(struct.pack("<II", 39, 0x7FFFFFF0) + b"\0" * 16))


main()
