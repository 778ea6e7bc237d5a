#!/usr/bin/python3
"""Fails when a source file includes a header from a layer above its own.

Layers, lowest first: platform/core, platform/gui, records, report, widgets, invoice, logs,
the programs. mail/ rests on platform/core only, widgets/ on platform/gui and mail/ (the mail
login and server settings that the mailer and the first-time setup share), options/ on
records/ and platform/gui. No program folder includes another: what two programs share
lives in a library folder below them.
Usage: check_layers.py [SOURCE_ROOT]
"""

import pathlib
import re
import sys

CORE = {"platform/core"}
GUI = CORE | {"platform/gui"}
RECORDS = GUI | {"records"}
REPORT = RECORDS | {"report"}
MAIL = CORE | {"mail"}
WIDGETS = GUI | MAIL | {"widgets"}
INVOICE = REPORT | WIDGETS | {"invoice"}
LOGS = INVOICE | {"logs"}
OPTIONS = RECORDS | {"options"}
PROGRAMS = ("wizard", "viewer", "dataeditor", "mailer", "toolbar", "setup")

ALLOWED = {
    "platform/core": CORE,
    "platform/gui": GUI,
    "records": RECORDS,
    "report": REPORT,
    "widgets": WIDGETS,
    "invoice": INVOICE,
    "mail": MAIL,
    "logs": LOGS,
    "options": OPTIONS,
    **{p: LOGS | MAIL | OPTIONS | {p} for p in PROGRAMS},
}
LAYERS = sorted(ALLOWED, key=len, reverse=True)
EVERYTHING = set(ALLOWED) | {"tests"}
# Benchmarks, fuzz targets, the journey through every program and the tests of two programs
# at once stand above every layer; shared test helpers above the Qt-free core only.
OUTSIDE = {"bench": EVERYTHING | {"bench"}, "fuzz": EVERYTHING, "tests/journey": EVERYTHING | {"bench"},
           "tests/twoprograms": EVERYTHING, "tests": {"tests", "platform/core"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def layer_of(relative):
    """The layer a path inside the source tree belongs to, or None."""
    for layer in LAYERS + list(OUTSIDE):
        if relative == layer or relative.startswith(layer + "/"):
            return layer
    return None


def allowed_for(relative):
    layer = layer_of(relative)
    if layer in OUTSIDE:
        return OUTSIDE[layer]
    if layer is None:
        return EVERYTHING
    allowed = set(ALLOWED[layer])
    if relative.startswith(layer + "/tests/"):
        allowed.add("tests")
    return allowed


def violations(root):
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        if relative.startswith("build"):
            continue
        allowed = allowed_for(relative)
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            included = match.group(1)
            target = layer_of(included)
            if target is not None and target not in allowed:
                line = text.count("\n", 0, match.start()) + 1
                yield f"{relative}:{line}: includes {included} from {target}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    found = list(violations(root.resolve()))
    for violation in found:
        print(violation)
    if found:
        print(f"{len(found)} include(s) against the layer order")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
