"""Writes customer (.bwc) and product (.bwp) record files from JSON, encoded by hand from
the record tables, and dumps such files back as JSON.

    data_fixture.py write FILE JSON   customers: [[name, line1..line6], ...]
                                      products: [[id, name, description, unit cost, tax1, tax2], ...]
    data_fixture.py dump FILE         the records of FILE as JSON on stdout
"""
import json
import struct
import sys


def short_string(text, capacity):
    data = text.encode("cp1252")[:capacity]
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def read_short_string(record, offset, capacity):
    length = min(record[offset], capacity)
    return record[offset + 1:offset + 1 + length].decode("cp1252")


def encode_customer(fields):
    fields = list(fields) + [""] * (7 - len(fields))
    record = short_string(fields[0], 30) + b"".join(short_string(f, 40) for f in fields[1:7])
    assert len(record) == 277
    return record


def encode_product(fields):
    record = (short_string(fields[0], 15) + short_string(fields[1], 50) + short_string(fields[2], 50)
              + bytes(2) + struct.pack("<ddd", fields[4], fields[5], fields[3]))
    assert len(record) == 144
    return record


def decode_customer(record):
    return [read_short_string(record, 0, 30)] + [read_short_string(record, 31 + 41 * i, 40) for i in range(6)]


def decode_product(record):
    tax1, tax2, cost = struct.unpack_from("<ddd", record, 120)
    return [read_short_string(record, 0, 15), read_short_string(record, 16, 50),
            read_short_string(record, 67, 50), cost, tax1, tax2]


def kind(path):
    return "customer" if path.lower().endswith(".bwc") else "product"


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "write":
        encode = encode_customer if kind(path) == "customer" else encode_product
        with open(path, "wb") as out:
            for fields in json.loads(sys.argv[3]):
                out.write(encode(fields))
    else:
        size, decode = (277, decode_customer) if kind(path) == "customer" else (144, decode_product)
        with open(path, "rb") as data:
            content = data.read()
        records = [decode(content[i:i + size]) for i in range(0, len(content) - size + 1, size)]
        json.dump(records, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
