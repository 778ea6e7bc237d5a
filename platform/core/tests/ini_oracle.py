"""Cross-checks IniFile against Python's configparser.

Files the C++ code writes must parse in configparser to the values written, and files
configparser writes must read back in C++ to the same values. Bytes travel as Latin-1 so
every Windows-1252 byte arrives unchanged.
"""
import configparser
import os
import random
import subprocess
import sys
import tempfile

TOOL = sys.argv[1]
BLANKS = b" \t"
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message)


def tool(*args):
    subprocess.run([TOOL, *args], check=True)


def dump(path):
    """{section: {key: value}} as IniFile reads them, in file order."""
    out = subprocess.run([TOOL, "dump", path], check=True, capture_output=True).stdout
    sections = {}
    current = None
    for line in out.decode("ascii").splitlines():
        kind, *fields = line.split(" ")
        if kind == "S":
            current = sections.setdefault(bytes.fromhex(fields[0]), {})
        else:
            current[bytes.fromhex(fields[0])] = bytes.fromhex(fields[1])
    return sections


def new_parser():
    parser = configparser.ConfigParser(
        interpolation=None, strict=False, delimiters=("=",), comment_prefixes=(";",),
        empty_lines_in_values=False, default_section="\0")
    parser.optionxform = str  # keep the spelling; the files hold no names differing in case
    return parser


def parse(path):
    parser = new_parser()
    with open(path, encoding="latin-1", newline="") as f:
        parser.read_file(f)
    return {s.encode("latin-1"): {k.encode("latin-1"): v.encode("latin-1")
                                  for k, v in parser[s].items()}
            for s in parser.sections()}


def fold(name):
    return name.strip(BLANKS).lower()


class Model:
    """What the file must hold after IniFile's writes: names keep their first spelling."""

    def __init__(self):
        self.sections = {}

    def write(self, section, key, value):
        entry = self.sections.setdefault(fold(section), (section.strip(BLANKS), {}))
        keys = entry[1]
        spelling = keys.get(fold(key), (key.strip(BLANKS), None))[0]
        keys[fold(key)] = (spelling, value.strip(BLANKS))

    def delete(self, section, key):
        self.sections.get(fold(section), (None, {}))[1].pop(fold(key), None)

    def erase(self, section):
        self.sections.pop(fold(section), None)

    def expected(self):
        return {name: dict(keys.values()) for name, keys in self.sections.values()}


def random_text(rng, alphabet, low, high):
    while True:
        text = bytes(rng.choice(alphabet) for _ in range(rng.randint(low, high)))
        text = text.strip(BLANKS)
        # Enclosing quotes are removed on read by design; configparser keeps them.
        if not (len(text) >= 2 and text[0] == text[-1] and text[0] in b"\"'"):
            return text


# Printable bytes; 0x85 and 0xA0 are blanks to Python's strip but not to Windows.
VALUE_BYTES = bytes(b for b in range(0x20, 0x100) if b not in (0x7F, 0x85, 0xA0))
NAME_BYTES = bytes(b for b in VALUE_BYTES if b not in b"=[;")


def cpp_writes_python_reads(folder):
    path = os.path.join(folder, "written.ini")
    model = Model()
    fixed = [
        (b"Company", b"Value", b"Acme, Inc."),
        (b"Address1", b"Value", b"1234 West Main Street"),
        (b"Firma", b"Stra\xdfe", b"Gr\xf6\xdfe \x80 100"),
        (b"Report", b"Notation", b"Visit http://example.com/?a=1;b=2 #top"),
        (b"Report", b"Format", b"6"),
        (b"REPORT", b"format", b"7"),
        (b"Shipping", b"Key With Spaces", b"  padded value  "),
        (b"Odd", b"colon:key", b"a:b"),
        (b"Odd", b"percent", b"100% %(x)s"),
        (b"Odd", b"empty", b""),
        (b"Odd", b"brackets]", b"[x] = y"),
        (b"Section With Spaces", b"k", b"v"),
        (b"Gone", b"k", b"v"),
    ]
    rng = random.Random(1)
    generated = [(b"Random%d" % rng.randint(0, 5), random_text(rng, NAME_BYTES, 1, 12),
                  random_text(rng, VALUE_BYTES, 0, 40)) for _ in range(60)]
    for section, key, value in fixed + generated:
        model.write(section, key, value)
    args = [field for entry in fixed + generated for field in entry]
    tool("write", path, *args)
    tool("delete", path, b"company", b"VALUE")
    model.delete(b"company", b"VALUE")
    tool("erase", path, b"gone")
    model.erase(b"gone")

    expected = model.expected()
    check(parse(path) == expected, "configparser reads what IniFile wrote")
    check(dump(path) == expected, "IniFile reads back what it wrote")
    with open(path, "rb") as f:
        content = f.read()
    check(content.count(b"\n") == content.count(b"\r\n"), "every line ends in CR LF")


def python_writes_cpp_reads(folder, spaced):
    path = os.path.join(folder, "python-%s.ini" % spaced)
    rng = random.Random(2)
    parser = new_parser()
    names = set()
    for s in range(8):
        section = random_text(rng, NAME_BYTES, 1, 15) + b"%d" % s
        parser.add_section(section.decode("latin-1"))
        for k in range(rng.randint(0, 12)):
            key = random_text(rng, NAME_BYTES, 1, 15) + b"%d" % k
            if fold(key) in names:
                continue
            names.add(fold(key))
            length = 1500 if rng.random() < 0.1 else 40
            value = random_text(rng, VALUE_BYTES, 0, length)
            parser[section.decode("latin-1")][key.decode("latin-1")] = value.decode("latin-1")
    with open(path, "w", encoding="latin-1", newline="") as f:
        parser.write(f, space_around_delimiters=spaced)

    written = parse(path)
    capped = {s: {k: v[:1023] for k, v in keys.items()} for s, keys in written.items()}
    check(dump(path) == capped, "IniFile reads what configparser wrote (spaced=%s)" % spaced)
    check(any(len(v) > 1023 for keys in written.values() for v in keys.values()),
          "some values are longer than the cut")
    return path


def cpp_changes_python_file(folder):
    path = python_writes_cpp_reads(folder, True)
    with open(path, "rb") as f:
        before = f.read().split(b"\n")
    expected = parse(path)
    section, keys = next((s, k) for s, k in expected.items() if len(k) >= 2)
    changed_key = next(iter(keys))
    tool("write", path, section, changed_key, b"changed",
         section, b"added", b"new key",
         b"New Section", b"k", b"v")
    expected[section][changed_key] = b"changed"
    expected[section][b"added"] = b"new key"
    expected[b"New Section"] = {b"k": b"v"}
    check(parse(path) == expected, "configparser reads the changes IniFile made")

    with open(path, "rb") as f:
        after = f.read().split(b"\n")
    changed_line = next(i for i, line in enumerate(before)
                        if line.startswith(changed_key + b" = "))
    kept = [line for line in after if line not in
            (changed_key + b"=changed\r", b"added=new key\r", b"[New Section]\r", b"k=v\r")]
    check(kept == before[:changed_line] + before[changed_line + 1:],
          "lines IniFile did not change are kept byte for byte")


with tempfile.TemporaryDirectory() as folder:
    cpp_writes_python_reads(folder)
    python_writes_cpp_reads(folder, False)
    cpp_changes_python_file(folder)

sys.exit(1 if failures else 0)
