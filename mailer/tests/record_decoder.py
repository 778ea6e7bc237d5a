"""Prints the records of an invoice log or item file, decoded here from the record layouts
independently of the suite's decoders, one record a line, fields separated by "|":
  log:   number|invoice date|terms|shipping|credit|credit date|bill-to name
  items: number|product ID|product name|description|quantity|tax 1|tax 2|unit cost
Dates and amounts print with repr of the float (6-byte reals exactly as stored).

Usage: record_decoder.py FILE log|items
"""
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.environ["BEXA_SOURCE_DIR"], "tests"))
from real48_reference import decode as real48  # noqa: E402


def text(record, at, capacity):
    length = min(record[at], capacity)
    return record[at + 1:at + 1 + length].decode("cp1252")


def log_line(record):
    shipping, credit, credit_date, invoice_date = struct.unpack_from("<dddd", record, 860)
    return "|".join([text(record, 0, 25), repr(invoice_date), text(record, 959, 20), repr(shipping),
                     repr(credit), repr(credit_date), text(record, 580, 30)])


def item_line(record):
    amounts = [repr(real48(record[at:at + 6])) for at in (172, 178, 184, 190)]
    return "|".join([text(record, 0, 27), text(record, 28, 15), text(record, 44, 50), text(record, 95, 75)]
                    + amounts)


def main():
    path, kind = sys.argv[1], sys.argv[2]
    size, line = (1132, log_line) if kind == "log" else (196, item_line)
    with open(path, "rb") as f:
        data = f.read()
    for at in range(0, len(data) - size + 1, size):
        print(line(data[at:at + size]))


if __name__ == "__main__":
    main()
