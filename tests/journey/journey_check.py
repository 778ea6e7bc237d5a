"""Reads what the journey's programs left in the program folder with Python's own readers,
against the business the journey enters (business.json). Each command exits non-zero with
the differences on stderr; "log" and "mail" print what they read as JSON for the test to
compare with the printed pages and the viewer.

    journey_check.py installed FOLDER DATA_HOME   the programs, settings and menu entries
    journey_check.py setup FOLDER                 the first-time setup's settings
    journey_check.py data FOLDER                  customer and product files and their CSV exports
    journey_check.py log FOLDER LOG               {number: {customer, total, due, paid, items}}
    journey_check.py mail INBOX                   [{to, subject, due}] in the order received
"""
import configparser
import csv
import email
import email.policy
import glob
import json
import os
import re
import shlex
import struct
import sys
from decimal import Decimal, ROUND_HALF_EVEN

source = os.environ["BEXA_SOURCE_DIR"]
for folder in ("tests", "dataeditor/tests", "mailer/tests"):
    sys.path.insert(0, os.path.join(source, folder))
from real48_reference import decode as real48  # noqa: E402
from data_fixture import decode_customer, decode_product  # noqa: E402
from record_decoder import text  # noqa: E402

with open(os.path.join(source, "tests", "journey", "business.json"), encoding="utf-8") as f:
    BUSINESS = json.load(f)
PROGRAMS = ["bexawiz", "bexaview", "bexamail", "bexadata", "bwiztbar"]
LOG_RECORD, ITEM_RECORD = 1132, 196
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def cents(value):
    return Decimal(value).quantize(Decimal("0.01"), rounding=ROUND_HALF_EVEN)


def ini(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    with open(path, encoding="cp1252") as f:
        parser.read_file(f)
    return parser


def records(path, size):
    with open(path, "rb") as f:
        data = f.read()
    check(len(data) % size == 0, f"{path}: {len(data)} bytes is no whole number of records")
    return [data[at:at + size] for at in range(0, len(data) - size + 1, size)]


def installed(folder, data_home):
    for program in PROGRAMS:
        path = os.path.join(folder, program)
        check(os.access(path, os.X_OK), f"{program} not installed as a program")
    settings = ini(os.path.join(folder, "bexawiz.ini"))
    check(settings.get("Company", "Modified", fallback="0") != "1", "a fresh installation is set up already")
    entries = glob.glob(os.path.join(data_home, "applications", "*.desktop"))
    check(len(entries) >= len(PROGRAMS), f"menu entries: {entries}")
    for entry in entries:
        desktop = ini(entry)["Desktop Entry"]
        check(desktop["Type"] == "Application", f"{entry} is no application entry")
        # A program entry runs the program; a document entry opens its file with xdg-open.
        command = shlex.split(desktop["Exec"])
        program = command[1] if command[0] == "xdg-open" else command[0]
        check(program.startswith(folder + "/") and os.path.exists(program), f"{entry} opens {program}")


def setup(folder):
    settings = ini(os.path.join(folder, "bexawiz.ini"))
    company = BUSINESS["company"]
    check(settings["Company"]["Value"] == company[0], f"company {settings['Company']['Value']!r}")
    check(settings["Company"]["Modified"] == "1", "the setup is not marked done")
    for n, line in enumerate(company[1:], 1):
        stored = settings.get(f"Address{n}", "Value", fallback="")
        check(stored == line, f"Address{n} {stored!r}, typed {line!r}")
    check(settings["Taxes"]["Tax1Name"] == BUSINESS["tax1Name"], f"Tax1Name {settings['Taxes']['Tax1Name']!r}")
    check(settings["Taxes"]["Tax2Name"] == BUSINESS["tax2Name"], f"Tax2Name {settings['Taxes']['Tax2Name']!r}")
    check(not settings.get("Password", "Verifier", fallback=""), "a start-up password was stored")


def data(folder):
    customers = [decode_customer(r) for r in records(os.path.join(folder, "customers.bwc"), 277)]
    wanted = [c + [""] * (7 - len(c)) for c in BUSINESS["customers"]]
    check(customers == wanted, f"customers.bwc holds {customers}")
    products = [decode_product(r) for r in records(os.path.join(folder, "products.bwp"), 144)]
    check([p[:3] for p in products] == [p[:3] for p in BUSINESS["products"]], f"products.bwp holds {products}")
    for stored, typed in zip(products, BUSINESS["products"]):
        amounts = [Decimal(repr(stored[3])), Decimal(repr(stored[4])), Decimal(repr(stored[5]))]
        check(amounts == [Decimal(v) for v in typed[3:]], f"{typed[0]}: cost and taxes {amounts}")
    with open(os.path.join(folder, "customers.csv"), newline="", encoding="cp1252") as f:
        header, *rows = list(csv.reader(f))
    check(header[0] == "Contact Name", f"customers.csv header {header}")
    check([r[:5] for r in rows] == BUSINESS["customers"], f"customers.csv rows {rows}")
    with open(os.path.join(folder, "products.csv"), newline="", encoding="cp1252") as f:
        header, *rows = list(csv.reader(f))
    # The tax columns are headed by the taxes' names.
    check(header[3:] == [BUSINESS["tax1Name"], BUSINESS["tax2Name"], "Unit Price"], f"products.csv header {header}")
    check([r[:3] for r in rows] == [p[:3] for p in BUSINESS["products"]], f"products.csv rows {rows}")
    for row, typed in zip(rows, BUSINESS["products"]):
        check([Decimal(v) for v in (row[5], row[3], row[4])] == [Decimal(v) for v in typed[3:]], f"products.csv {row}")


def invoice_amounts(items, shipping, credit):
    """The invoice's total and the total less its credit, a credit below zero being a percent."""
    total = Decimal(0)
    for quantity, tax1, tax2, cost in items:
        if quantity <= 0:
            continue
        q, t1, t2, c = (Decimal(repr(v)) for v in (quantity, tax1, tax2, cost))
        taxed = q * t1 * c / 100 if t2 >= 0 else q * t1 * c * (1 + t2 / 100) / 100
        total += cents(q * c) + cents(taxed) + cents(q * t2 * c / 100)
    total += cents(Decimal(repr(shipping)))
    taken = cents(Decimal(repr(credit))) if credit >= 0 else cents(total * Decimal(repr(-credit)) / 100)
    return total, total - taken


def log(folder, name):
    stem = os.path.join(folder, os.path.splitext(name)[0])
    items = {}
    for record in records(stem + ".bwi", ITEM_RECORD):
        amounts = [real48(record[at:at + 6]) for at in (172, 178, 184, 190)]
        items.setdefault(text(record, 0, 27), []).append((text(record, 28, 15), amounts))
    found = {}
    for record in records(stem + ".bwl", LOG_RECORD):
        number = text(record, 0, 25)
        shipping, credit = struct.unpack_from("<dd", record, 860)
        lines = items.get(number, [])
        total, due = invoice_amounts([amounts for _, amounts in lines], shipping, credit)
        found[number] = {"customer": text(record, 303, 30), "total": f"{total:,}", "due": f"{due:,}",
                         "status": text(record, 959, 20), "items": [product for product, _ in lines]}
    json.dump(found, sys.stdout)


def mail(inbox):
    received = []
    for n in range(1, len(glob.glob(os.path.join(inbox, "*.eml"))) + 1):
        with open(os.path.join(inbox, f"{n}.eml"), "rb") as f:
            message = email.message_from_bytes(f.read(), policy=email.policy.default)
        part = message.get_body(("plain",)) if message.is_multipart() else message
        dues = [line for line in part.get_content().splitlines() if line.startswith("Total Due:")]
        check(len(dues) == 1, f"{n}.eml: total lines {dues}")
        due = re.sub(r"^Total Due:\s*\$", "", dues[0]) if dues else ""
        received.append({"to": str(message["To"]), "subject": str(message["Subject"]), "due": due})
    json.dump(received, sys.stdout)


def main():
    command, arguments = sys.argv[1], sys.argv[2:]
    {"installed": installed, "setup": setup, "data": data, "log": log, "mail": mail}[command](*arguments)
    for failure in failures:
        print(failure, file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
