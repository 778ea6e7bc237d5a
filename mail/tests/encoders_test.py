"""Checks the mail encoders against Python's base64, binascii and quopri.

Usage: encoders_test.py ENCODE_TOOL
"""
import base64
import binascii
import os
import quopri
import random
import subprocess
import sys
import tempfile

rng = random.Random(98)


def binary_cases():
    for size in (0, 1, 2, 3, 44, 45, 46, 56, 57, 58, 90, 113, 114, 115, 1000):
        yield f"bytes{size}", bytes(rng.randrange(256) for _ in range(size))


def text_cases():
    letters = "abcdefghijklmnopqrstuvwxyz"
    cases = {}
    for width in (64, 65, 66, 130, 131):
        cases[f"line{width}"] = (letters * 6)[:width]
        cases[f"words{width}"] = " ".join(["word"] * 40)[:width]
        cases[f"blankat{width}"] = "x" * (width - 1) + " " + "y" * 10
    cases["tabs"] = "a\tb\t\tc\r\n\tindented\r\n"
    cases["high"] = "Caf\xe9 na\xefve \xff\x80 end\r\n".encode("latin-1").decode("latin-1")
    cases["escapes"] = "=" * 70 + "\r\n" + "x=" * 40
    cases["lf_blank_lines"] = "one\n\ntwo\n\n\nthree"
    cases["mixed_ends"] = "cr\rlf\ncrlf\r\nlfcr\n\rend"
    cases["trailing_blanks"] = "blank \r\ntwo  \r\nlast "
    cases["final_lf"] = "ends with a line feed\n"
    cases["final_crlf"] = "ends with crlf\r\n"
    for name, text in cases.items():
        yield name, text.encode("latin-1")


def long_text_cases():
    """Text longer than one read of the encoders, with line ends of every kind, and with a
    line end just before, on and just after the 64 KiB mark, where a read may end."""
    ends = [b"\r\n", b"\n", b"\r", b"\n\r", b"\r\r"]
    words = b" ".join(bytes(rng.choice(b"abcdefghij=\t\xe9") for _ in range(rng.randrange(1, 9)))
                      for _ in range(60000))
    mixed, pos = bytearray(), 0
    while pos < len(words):
        size = rng.choice([0, 1, 40, 64, 65, 66, 200, 3000, 24575])
        mixed += words[pos:pos + size] + rng.choice(ends)
        pos += size
    yield "long_mixed", bytes(mixed) + b"end"
    mark = 64 * 1024
    for name, end in (("crlf", b"\r\n"), ("lf", b"\n"), ("cr", b"\r"), ("lfcr", b"\n\r")):
        for shift in (-2, -1, 0):
            start = mark + shift
            filler = (b"word " * 13 + b"\r\n") * (start // 67)
            head = filler + b"x" * (start - len(filler))
            yield f"mark_{name}{shift}", head + end + b"after" * 2000
            yield f"mark_{name}{shift}_last", head + end


def paragraphs(data):
    """The source split into paragraphs as the encoder reads it: CR LF is one line end,
    a lone CR or LF one each, and a line end at the very end closes the last paragraph."""
    result, pos = [], 0
    while pos < len(data):
        end = pos
        while end < len(data) and data[end] not in b"\r\n":
            end += 1
        result.append(data[pos:end])
        pos = end + (2 if data[end:end + 2] == b"\r\n" else 1)
    return result


def read_lines(path):
    with open(path, "rb") as f:
        return f.read().split(b"\n")[:-1]


def check_base64(name, data, lines, failures):
    expected = [base64.b64encode(data[i:i + 57]) for i in range(0, len(data), 57)]
    if len(data) % 57 == 0:
        expected.append(b"")
    if lines != expected:
        failures.append(f"base64 {name}: {lines[:3]} != {expected[:3]}")
    if base64.b64decode(b"".join(lines)) != data:
        failures.append(f"base64 {name}: does not decode")


def check_uu(name, data, lines, failures):
    chunks = [data[i:i + 45] for i in range(0, len(data), 45)]
    if len(data) % 45 == 0:
        chunks.append(b"")
    if len(lines) != len(chunks):
        failures.append(f"uu {name}: {len(lines)} lines for {len(chunks)} blocks")
        return
    for line, chunk in zip(lines, chunks):
        if binascii.a2b_uu(line) != chunk:
            failures.append(f"uu {name}: {line!r} does not decode to {chunk!r}")
        if len(chunk) == 45 and len(line) != 61:
            failures.append(f"uu {name}: full line of {len(line)} characters")


def check_qp(name, data, lines, failures):
    expected = b"\n".join(paragraphs(data))
    decoded = quopri.decodestring(b"\n".join(lines))
    if decoded != expected:
        failures.append(f"qp {name}: {decoded!r} != {expected!r}")
    for line in lines:
        if line.rstrip(b"=").endswith((b" ", b"\t")) and not line.endswith(b"="):
            failures.append(f"qp {name}: trailing blank in {line!r}")
        if any(c >= 128 or c == 9 for c in line):
            failures.append(f"qp {name}: unescaped byte in {line!r}")


def main():
    tool = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        cases = dict(binary_cases())
        cases.update(text_cases())
        cases.update(long_text_cases())
        for name, data in cases.items():
            with open(os.path.join(folder, name + ".bin"), "wb") as f:
                f.write(data)
        subprocess.run([tool, folder], check=True)
        for name, data in cases.items():
            stem = os.path.join(folder, name)
            check_base64(name, data, read_lines(stem + ".b64"), failures)
            check_uu(name, data, read_lines(stem + ".uu"), failures)
            check_qp(name, data, read_lines(stem + ".qp"), failures)
    for failure in failures:
        print(failure)
    print(f"{len(cases)} sources checked, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
