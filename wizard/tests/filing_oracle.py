"""Independent check of filing: the log, item and overflow records are built here from
the record tables with struct and compared byte for byte with what the wizard's filer
wrote (through filing_tool)."""

import configparser
import datetime
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.environ["BEXA_SOURCE_DIR"], "tests"))
from real48_reference import encode as real48  # noqa: E402

TOOL = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def short_string(text, capacity):
    raw = text.encode("cp1252")[:capacity]
    return bytes([len(raw)]) + raw + bytes(capacity - len(raw))


def day_number(year, month, day, hour=0, minute=0):
    moment = datetime.datetime(year, month, day, hour, minute)
    delta = moment - datetime.datetime(1899, 12, 30)
    return delta.days + delta.seconds / 86400


def address_block(lines):
    lines = (list(lines) + [""] * 7)[:7]
    raw = short_string(lines[0], 30)
    for line in lines[1:]:
        raw += short_string(line, 40)
    assert len(raw) == 277
    return raw


def invoice_record(f):
    raw = bytearray(1132)
    raw[0:26] = short_string(f["number"], 25)
    raw[26:303] = address_block(f["seller"])
    raw[303:580] = address_block(f["sold_to"])
    raw[580:857] = address_block(f["bill_to"])
    raw[860:892] = struct.pack("<dddd", f["shipping"], f["credit"], f["credit_date"], f["invoice_date"])
    raw[892:908] = short_string(f["ship_via"], 15)
    raw[908:959] = short_string(f["type"], 50)
    raw[959:980] = short_string(f["terms"], 20)
    raw[980:1061] = short_string(f["notations"], 80)
    raw[1061:1132] = short_string(f["statement"], 70)
    return bytes(raw)


def item_record(number, item):
    pid, name, desc, qty, cost, tax1, tax2 = item[:7]
    raw = bytearray(196)
    raw[0:28] = short_string(number, 27)
    raw[28:44] = short_string(pid, 15)
    raw[44:95] = short_string(name, 50)
    raw[95:171] = short_string(desc, 75)
    for offset, value in ((172, qty), (178, tax1), (184, tax2), (190, cost)):
        raw[offset:offset + 6] = real48(value)
    return bytes(raw)


def overflow_record(number, notations, ship_via):
    return short_string(number, 25) + short_string(notations, 255) + bytes(275) + short_string(ship_via, 32)


def read(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as handle:
        return handle.read()


COMPANY = ["Bexa Tools", "12 Elm Street", "Suite 3", "Dayton, OH", "45402", "USA"]
CUSTOMER = ["Ann Smith", "Smith & Sons", "1 Oak Road", "Akron, OH 44301"]
BILL_TO = ["Bob Jones", "Jones Ltd", "9 Pine Way"]
ITEMS = [
    ["P-100", "Widget", "A small widget", "2", "12.50", "7", "0", "gadget"],
    ["S-7", "Service hour", "On site", "1.5", "80", "0", "-10", ""],
]


def run(folder, fields, settings=""):
    if settings:
        with open(os.path.join(folder, "bexawiz.ini"), "w", newline="\r\n") as ini:
            ini.write(settings)
    lines = [f"{key}={value}" for key, value in fields.items() if key != "items"]
    lines += ["item=" + "|".join(item) for item in fields["items"]]
    return subprocess.run([TOOL, folder], input="\n".join(lines).encode("cp1252"), capture_output=True)


def base_fields(**changes):
    fields = {
        "now": "2026|3|15|10|20", "invoice_date": "2026|3|15|10|30", "type": "0",
        "customer": "|".join(CUSTOMER), "billto": "|".join(BILL_TO), "initials": "SS",
        "company": "|".join(COMPANY), "items": ITEMS, "shipvia": "UPS GROUND", "shipping": "4.75",
        "deposit_kind": "AMOUNT", "deposit": "50", "number": "A-1001",
        "notations": "Order No.=99&Ship Date=03/15/2026", "statement": "Thank you!",
        "annual": "1", "recurring": "quarterly.bwl",
    }
    fields.update(changes)
    return fields


def expected_header(fields, number, credit, terms="DUE ON RECEIPT", type_="INVOICE"):
    y, m, d, hh, mm = (int(x) for x in fields["invoice_date"].split("|"))
    ny, nm, nd, _, _ = (int(x) for x in fields["now"].split("|"))
    return invoice_record({
        "number": number, "seller": COMPANY, "sold_to": CUSTOMER, "bill_to": BILL_TO,
        "shipping": 4.75, "credit": credit, "credit_date": day_number(ny, nm, nd),
        "invoice_date": day_number(y, m, d, hh, mm), "ship_via": fields["shipvia"],
        "type": type_, "terms": terms, "notations": fields["notations"],
        "statement": fields["statement"],
    })


def items_bytes(number):
    out = b""
    for item in ITEMS:
        pid, name, desc, qty, cost, tax1, tax2 = item[:7]
        out += item_record(number, [pid, name, desc, float(qty), float(cost), float(tax1), float(tax2)])
    return out


def full_filing():
    notes = "N" * 70 + "&X=123"  # 76 characters: needs the overflow record
    with tempfile.TemporaryDirectory() as folder:
        fields = base_fields(notations=notes)
        done = run(folder, fields)
        check(done.returncode == 0, f"full filing failed: {done.stderr!r}")
        check(done.stdout.decode().strip() == os.path.join(folder, "03-2026.bwl"),
              f"monthly log path {done.stdout!r}")
        header = expected_header(fields, "A-1001", 50.0)
        for log in ("03-2026", "2026", "quarterly"):
            check(read(os.path.join(folder, log + ".bwl")) == header, f"{log}.bwl differs")
            check(read(os.path.join(folder, log + ".bwi")) == items_bytes("A-1001"), f"{log}.bwi differs")
        check(read(os.path.join(folder, "overflow.bwo")) == overflow_record("A-1001", notes, "UPS GROUND"),
              "overflow record differs")
        check(read(os.path.join(folder, "monthly.bwl")) is None, "an unchosen recurring log was created")
        # The same number again is refused and nothing changes.
        before = {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}
        again = run(folder, fields)
        check(again.returncode == 1 and b"already" in again.stderr, "a duplicate number was filed")
        after = {name: read(os.path.join(folder, name)) for name in os.listdir(folder)}
        check(before == after, "a refused filing changed files")


def percentage_and_serial():
    notes = "M" * 75  # 75 characters: fits the log record
    with tempfile.TemporaryDirectory() as folder:
        fields = base_fields(notations=notes, deposit_kind="PERCENTAGE", deposit="10", number="",
                             annual="0", recurring="")
        done = run(folder, fields, "[Formats]\nSerialInvoices=1\n")
        check(done.returncode == 0, f"serial filing failed: {done.stderr!r}")
        check(read(os.path.join(folder, "03-2026.bwl")) == expected_header(fields, "102", -10.0),
              "serial header differs")
        check(read(os.path.join(folder, "03-2026.bwi")) == items_bytes("102"), "serial items differ")
        for absent in ("overflow.bwo", "2026.bwl", "2026.bwi", "quarterly.bwl"):
            check(read(os.path.join(folder, absent)) is None, f"{absent} was written")
        ini = configparser.ConfigParser()
        ini.read(os.path.join(folder, "bexawiz.ini"))
        check(ini.get("Formats", "LastInvoice", fallback=None) == "102", "LastInvoice is not 102")
        # A typed number below the serial never moves LastInvoice back.
        done = run(folder, base_fields(number="5", annual="0", recurring=""))
        check(done.returncode == 0, "typed number failed")
        ini.read(os.path.join(folder, "bexawiz.ini"))
        check(ini.get("Formats", "LastInvoice") == "102", "a typed 5 changed LastInvoice")


def zero_percent_and_invoice_date():
    with tempfile.TemporaryDirectory() as folder:
        # Printed on March 31 and filed on April 1: the log of the invoice's date.
        fields = base_fields(now="2026|4|1|9|0", invoice_date="2026|3|31|9|0", deposit_kind="PERCENTAGE",
                             deposit="0", annual="0", recurring="")
        done = run(folder, fields)
        check(done.returncode == 0, f"zero deposit failed: {done.stderr!r}")
        data = read(os.path.join(folder, "03-2026.bwl"))
        check(data is not None and read(os.path.join(folder, "04-2026.bwl")) is None,
              "filed into the log of the filing day")
        if data is not None:
            check(data[868:876] == bytes(8), "a 0 % deposit is not stored as +0")
        # A receipt is PAID with the whole total received.
        receipt = base_fields(number="R-1", type="2", annual="0", recurring="")
        done = run(folder, receipt)
        check(done.returncode == 0, f"receipt failed: {done.stderr!r}")
        logged = read(os.path.join(folder, "03-2026.bwl")) or b""
        check(logged[1132:] == expected_header(receipt, "R-1", -100.0, terms="PAID", type_="RECEIPT"),
              "receipt header differs")


full_filing()
percentage_and_serial()
zero_percent_and_invoice_date()
for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
