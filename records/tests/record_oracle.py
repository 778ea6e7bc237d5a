"""Independent check of the record files: layouts written here from the format tables
with struct, read and written by the suite's routines through record_tool."""

import os
import random
import struct
import subprocess
import sys
import tempfile
from fractions import Fraction

sys.path.insert(0, os.path.join(os.environ["BEXA_SOURCE_DIR"], "tests"))
from real48_reference import decode as real48_decode, encode as real48_encode  # noqa: E402

TOOL = sys.argv[1]

# (kind, offset, capacity) per field in the order record_tool prints them; "s" short
# string of capacity n, "d" Double, "r" 6-byte real. Reserved ranges are zero on write.
def block(at):
    return [("s", at, 30)] + [("s", at + 31 + 41 * i, 40) for i in range(6)]

LAYOUTS = {
    "customer": (277, block(0)),
    "product": (144, [("s", 0, 15), ("s", 16, 50), ("s", 67, 50),
                      ("d", 120, 0), ("d", 128, 0), ("d", 136, 0)]),
    "keyword": (155, [("s", 0, 15), ("s", 47, 25)]),
    "memo": (257, [("s", 0, 15), ("s", 16, 240)]),
    "invoice": (1132, [("s", 0, 25)] + block(26) + block(303) + block(580)
                + [("d", 860, 0), ("d", 868, 0), ("d", 876, 0), ("d", 884, 0),
                   ("s", 892, 15), ("s", 908, 50), ("s", 959, 20), ("s", 980, 80),
                   ("s", 1061, 70)]),
    "item": (196, [("s", 0, 27), ("s", 28, 15), ("s", 44, 50), ("s", 95, 75),
                   ("r", 172, 0), ("r", 178, 0), ("r", 184, 0), ("r", 190, 0)]),
    "overflow": (590, [("s", 0, 25), ("s", 26, 255), ("s", 557, 32)]),
}

rng = random.Random(1998)
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def hexfloat(x):
    return x.hex().replace("0x", "")


def tool(*args, stdin=""):
    done = subprocess.run([TOOL, *args], input=stdin.encode(), capture_output=True, check=True)
    return done.stdout.decode().splitlines()


def random_text(capacity):
    length = rng.choice([0, 1, capacity // 2, capacity, capacity + 5])
    return bytes(rng.randrange(1, 256) for _ in range(length))


def random_value(kind):
    if kind == "s":
        return None
    if kind == "d":
        return rng.choice([0.0, -1.5, 12.5, 19.99, rng.uniform(-1e6, 1e6), 36000.75])
    return real48_decode(real48_encode(rng.choice([0.0, 1.0, -10.0, 19.99, rng.uniform(-1e5, 1e5)])))


def pack(kind_type, values, slack):
    size, layout = LAYOUTS[kind_type]
    record = bytearray(rng.randrange(256) for _ in range(size)) if slack else bytearray(size)
    for (kind, at, capacity), value in zip(layout, values):
        if kind == "s":
            text = value[:capacity]
            length = len(text)
            if slack and length == capacity and rng.random() < 0.5:
                length = rng.randrange(capacity + 1, 256) if capacity < 255 else capacity
            record[at] = length
            record[at + 1:at + 1 + len(text)] = text
            if not slack:
                record[at + 1 + len(text):at + 1 + capacity] = bytes(capacity - len(text))
        elif kind == "d":
            struct.pack_into("<d", record, at, value)
        else:
            record[at:at + 6] = real48_encode(value)
    return bytes(record)


def random_record(kind_type):
    return [random_text(capacity) if kind == "s" else random_value(kind)
            for kind, _, capacity in LAYOUTS[kind_type][1]]


def as_columns(kind_type, values):
    return "\t".join(value.hex() if kind == "s" else hexfloat(value)
                     for (kind, _, _), value in zip(LAYOUTS[kind_type][1], values))


def expected_fields(kind_type, values):
    return [value[:capacity] if kind == "s" else value
            for (kind, _, capacity), value in zip(LAYOUTS[kind_type][1], values)]


def parse_columns(kind_type, line):
    return [bytes.fromhex(column) if kind == "s" else float.fromhex(column)
            for (kind, _, _), column in zip(LAYOUTS[kind_type][1], line.split("\t"))]


def check_real48():
    values = [1.0, -1.0, 0.5, 10.0, 12.5, 0.1, 19.99, 1e-39, 1.7e38, 2.0 ** -128]
    values += [rng.uniform(-1e9, 1e9) for _ in range(300)]
    values += [struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0] for _ in range(300)]
    # Values halfway between two 6-byte reals go to the even one.
    values += [float(1 + Fraction(2 * rng.getrandbits(38) + 1, 2 ** 40)) for _ in range(50)]
    values = [v for v in values if v == v and abs(v) != float("inf")]
    got = tool("encode-real48", stdin="".join(hexfloat(v) + "\n" for v in values))
    for value, line in zip(values, got):
        want = real48_encode(value)
        check(line == ("ERR" if want is None else want.hex()), f"encode {value!r}: {line}")
    got = tool("encode-real48", stdin="".join(hexfloat(v) + "\n" for v in [float("nan"), float("inf"), 1e39]))
    check(got == ["ERR"] * 3, f"out of range: {got}")

    raws = [bytes(rng.randrange(256) for _ in range(6)) for _ in range(300)]
    raws += [bytes([0]) + bytes(rng.randrange(256) for _ in range(5)) for _ in range(20)]
    raws += [bytes([edge]) + bytes(rng.randrange(256) for _ in range(5)) for edge in (1, 2, 254, 255)]
    got = tool("decode-real48", stdin="".join(raw.hex() + "\n" for raw in raws))
    for raw, line in zip(raws, got):
        check(float.fromhex(line) == real48_decode(raw), f"decode {raw.hex()}: {line}")


def check_records(folder):
    for kind_type, (size, _) in LAYOUTS.items():
        records = [random_record(kind_type) for _ in range(40)]
        # Files of another program: slack and reserved bytes hold anything, a length byte
        # may exceed its field, and a partial record trails.
        fixture = os.path.join(folder, kind_type + ".in")
        with open(fixture, "wb") as out:
            for values in records:
                out.write(pack(kind_type, values, slack=True))
            out.write(bytes(size - 1))
        got = tool("read", kind_type, fixture)
        check(len(got) == len(records), f"{kind_type}: {len(got)} records read")
        for i, (values, line) in enumerate(zip(records, got)):
            want = expected_fields(kind_type, values)
            got_fields = parse_columns(kind_type, line)
            check(got_fields == want, f"{kind_type} record {i} read as {got_fields} not {want}")

        written = os.path.join(folder, kind_type + ".out")
        tool("write", kind_type, written, stdin="".join(as_columns(kind_type, v) + "\n" for v in records))
        with open(written, "rb") as data:
            content = data.read()
        want = b"".join(pack(kind_type, values, slack=False) for values in records)
        check(len(content) == len(want), f"{kind_type}: wrote {len(content)} bytes")
        for i in range(min(len(content), len(want)) // size):
            got_record = content[i * size:(i + 1) * size]
            want_record = want[i * size:(i + 1) * size]
            check(got_record == want_record,
                  f"{kind_type} record {i} written as {got_record.hex()} not {want_record.hex()}")


def check_concurrent_appends(folder):
    log = os.path.join(folder, "shared.bwl")
    count = 1500
    writers = [subprocess.Popen([TOOL, "append-many", log, tag, str(count)]) for tag in ("alpha", "beta")]
    check(all(writer.wait() == 0 for writer in writers), "an appender failed")
    with open(log, "rb") as data:
        content = data.read()
    check(len(content) == 2 * count * 1132, f"shared log holds {len(content)} bytes")
    seen = {"alpha": [], "beta": []}
    for i in range(len(content) // 1132):
        record = content[i * 1132:(i + 1) * 1132]
        number = record[1:1 + record[0]].decode()
        tag, index = number.split("-")
        seller = record[27:27 + record[26]].decode()
        message = record[1062:1062 + record[1061]].decode()
        shipping = struct.unpack_from("<d", record, 860)[0]
        check(seller == tag and message == tag and shipping == int(index), f"record {i} split: {number}")
        seen[tag].append(int(index))
    for tag, indexes in seen.items():
        check(indexes == list(range(count)), f"{tag}: records lost or out of order")


with tempfile.TemporaryDirectory() as scratch:
    check_real48()
    check_records(scratch)
    check_concurrent_appends(scratch)

for failure in failures[:20]:
    print(failure)
print(f"{len(failures)} failures")
sys.exit(1 if failures else 0)
