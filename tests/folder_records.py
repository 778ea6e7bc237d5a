"""Decodes the record and text files of program folders, written from the record layouts
independently of the suite, and checks that each folder left by a crash holds what the
folder before the operation or the one after it holds.

Usage: folder_records.py BEFORE AFTER CRASHED...   (prints the folders that hold neither)
A file that is missing or empty holds no records; a partial record at the end of a
record file is no record, as the programs read them; hidden files are the programs' own."""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real48_reference import decode as real48  # noqa: E402


def block(at):
    return [("s", at, 30)] + [("s", at + 31 + 41 * i, 40) for i in range(6)]


LAYOUTS = {
    ".bwc": (277, block(0)),
    ".bwp": (144, [("s", 0, 15), ("s", 16, 50), ("s", 67, 50), ("d", 120, 0), ("d", 128, 0), ("d", 136, 0)]),
    ".bwv": (155, [("s", 0, 15), ("s", 47, 25)]),
    ".bwl": (1132, [("s", 0, 25)] + block(26) + block(303) + block(580)
             + [("d", 860, 0), ("d", 868, 0), ("d", 876, 0), ("d", 884, 0),
                ("s", 892, 15), ("s", 908, 50), ("s", 959, 20), ("s", 980, 80), ("s", 1061, 70)]),
    ".bwi": (196, [("s", 0, 27), ("s", 28, 15), ("s", 44, 50), ("s", 95, 75),
                   ("r", 172, 0), ("r", 178, 0), ("r", 184, 0), ("r", 190, 0)]),
    ".bwo": (590, [("s", 0, 25), ("s", 26, 255), ("s", 557, 32)]),
}
TEXTS = {".ini", ".log", ".txt", ".lst"}


def field(record, kind, at, capacity):
    if kind == "s":
        length = min(record[at], capacity)
        return record[at + 1:at + 1 + length].decode("cp1252", "replace")
    if kind == "d":
        return struct.unpack_from("<d", record, at)[0]
    return real48(record[at:at + 6])


def decode(path):
    extension = os.path.splitext(path)[1].lower()
    with open(path, "rb") as f:
        data = f.read()
    if extension in TEXTS:
        return data.decode("cp1252", "replace")
    size, layout = LAYOUTS[extension]
    return [tuple(field(data[i:i + size], *spec) for spec in layout)
            for i in range(0, len(data) - size + 1, size)]


def state(folder):
    files = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        extension = os.path.splitext(name)[1].lower()
        if name.startswith(".") or not os.path.isfile(path):
            continue
        if extension not in LAYOUTS and extension not in TEXTS:
            continue
        content = decode(path)
        if content:
            files[name.lower()] = content
    return files


def main():
    before, after = state(sys.argv[1]), state(sys.argv[2])
    if before == after:
        print("the operation changed nothing")
        return 1
    torn = [folder for folder in sys.argv[3:] if state(folder) not in (before, after)]
    for folder in torn:
        print("neither before nor after:", folder)
    return 1 if torn else 0


if __name__ == "__main__":
    sys.exit(main())
