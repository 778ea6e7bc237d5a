"""Writes the viewer's fixture logs byte by byte from the record layouts, independently of
the suite's encoders: python3 log_fixture.py FOLDER FIXTURE (main, big, many, damaged, uncomputable,
printed)."""

import os
import sys

sys.path.insert(0, os.path.join(os.environ["BEXA_SOURCE_DIR"], "tests"))
from invoice_records import invoice as record, item, overflow, when  # noqa: E402


def invoice(number, date, name, company, terms, title, shipping=0.0, credit=0.0,
            notations="", ship_via="UPS"):
    return record(number, date, (name, [company, "2 Oak Road", "Shelbyville"]),
                  ship_to=(name, [company, "PO Box 9"]), terms=terms, title=title,
                  shipping=shipping, credit=credit, notations=notations, ship_via=ship_via)


FULL_NOTATIONS = "Deliver to the loading dock at the back of the building; ring twice and wait. " \
    "Forklift needed for the pallets."


def main_log():
    log = [
        invoice("A-1001", when(1998, 12, 1, 10), "Ann Lee", "Acme Widget Corporation", "NET 30",
                "INVOICE", shipping=5.0, credit=10.0),
        invoice("A-1002", when(1998, 12, 1, 15), "Bob Roe", "Beta Supplies", "PAID", "INVOICE",
                notations=FULL_NOTATIONS[:80], ship_via="Overnight Freig"),
        invoice("A-1003", when(1998, 12, 5), "Ann Lee", "Acme Widget Corporation", "VOID", "INVOICE"),
        invoice("A-1004", when(1998, 12, 15), "ann lee", "ACME WIDGET CORPORATION", "DUE ON RECEIPT",
                "ESTIMATE"),
        invoice("A-1005", when(1998, 11, 20), "Cy Doe", "", "NET 60", "RECEIPT"),
        invoice("A-1006", when(1998, 12, 20), "Dee Fox", "", "AVOID LATE FEES", "STATEMENT"),
        invoice("A-1007", when(1998, 12, 20, 18), "Dee Fox", "", "NET 30", "TAX INVOICE",
                shipping=2.5, credit=-10.0),
        invoice("A-1008", when(1998, 12, 28), "Gus Hill", "Hill Farm", "NET 30", "INVOICE"),
    ]
    items = [
        item("A-1001", "W-1", "Widget", "Blue widget", 2, 12.5),
        item("a-1001", "G-1", "Gadget", "Not this invoice's", 1, 1),
        item("A-1002", "P-1", "Paint", "blue paint can", 3, 7.5),
        item("A-1001", "G-1", "Gadget", "Gadget", 1, 100, tax1=10),
        item("A-1003", "W-1", "Widget", "Blue widget", 1, 12.5),
        item("A-1004", "G-1", "Gadget", "Gadget", 2, 100),
        item("A-1005", "W-1", "widget", "Blue widget", 4, 12.5),
        item("A-1006", "P-1", "Paint", "Paint", 2, 7.5, tax2=-10),
        item("A-1007", "Z-0", "Zero", "Nothing sold", 0, 5),
        item("A-1008", "H-1", "Hammer", "Claw hammer", 1, 40),
    ]
    return log, items


def uncomputable_log():
    """The main log with four invoices no 32-bit count of cents can total, filed before its
    last one: shipping of a thousand billion, a unit cost of 1e30, a damaged (NaN) shipping
    amount and a real $30,000,000 sale."""
    log, items = main_log()
    bad = [("B-1", 1e12, 1, 10), ("B-2", 0.0, 1, 1e30), ("B-3", float("nan"), 1, 10), ("B-4", 0.0, 100, 300000)]
    log[-1:-1] = [invoice(number, when(1998, 12, 21), "Eve Ray", "Big Buyer", "NET 30", "INVOICE",
                          shipping=shipping) for number, shipping, _, _ in bad]
    items += [item(number, "X-1", "Crane", "Tower crane", quantity, cost) for number, _, quantity, cost in bad]
    return log, items


def printed_log():
    """Invoices whose lines the printed invoice rounds apart from the lines' own product: a
    discount with a tax on one line, two taxes, a credit line and a credit."""
    log = [
        invoice("P-1", when(1998, 12, 3), "Kay Orr", "Orr Tools", "NET 30", "INVOICE", shipping=14.75),
        invoice("P-2", when(1998, 12, 3, 14), "Kay Orr", "Orr Tools", "NET 30", "INVOICE", shipping=14.75),
        invoice("P-3", when(1998, 12, 4), "Lou Pratt", "", "NET 30", "INVOICE", shipping=5.0, credit=25.0),
    ]
    items = [
        item("P-1", "G-9", "Grinder", "Angle grinder", 1, 189.99, tax1=5.5, tax2=-10),
        item("P-2", "F-1", "File", "Flat file", 3, 19.99, tax1=7.25, tax2=1.5),
        item("P-2", "S-1", "Screw", "Wood screw", 7, 0.333, tax1=8.875),
        item("P-3", "G-9", "Grinder", "Angle grinder", 1, 100, tax1=5),
        item("P-3", "R-1", "Return", "Returned file", 1, -20, tax1=5),
    ]
    return log, items


def write(folder, name, records, tail=b""):
    with open(os.path.join(folder, name), "wb") as out:
        out.write(b"".join(records) + tail)


def main():
    folder, fixture = sys.argv[1], sys.argv[2]
    if fixture == "main":
        log, items = main_log()
        write(folder, "12-1998.bwl", log)
        write(folder, "12-1998.bwi", items)
        write(folder, "overflow.bwo", [overflow("A-1000", "Other", "Other"),
                                       overflow("A-1002", FULL_NOTATIONS, "Overnight Freight Carrier")])
    elif fixture == "uncomputable":
        log, items = uncomputable_log()
        write(folder, "12-1998.bwl", log)
        write(folder, "12-1998.bwi", items)
    elif fixture == "printed":
        log, items = printed_log()
        write(folder, "12-1998.bwl", log)
        write(folder, "12-1998.bwi", items)
    elif fixture == "big":
        write(folder, "big.bwl", [invoice("BIG", when(1998, 12, 2), "Eve Ray", "Big Buyer", "NET 30",
                                          "INVOICE")])
        write(folder, "big.bwi", [item("BIG", "N-%d" % i, "Nail %d" % i, "Nail", 1, 0.5)
                                  for i in range(1600)])
    elif fixture == "many":
        write(folder, "many.bwl", [invoice("M-%04d" % i, when(1998, 12, 1 + i % 28), "Eve Ray", "Big Buyer",
                                           "NET 30", "INVOICE") for i in range(1600)])
        write(folder, "many.bwi", [item("M-%04d" % i, "N-1", "Nail", "Nail", 2, 0.5) for i in range(1600)])
    elif fixture == "damaged":
        log, items = main_log()
        write(folder, "12-1998.bwl", log, tail=b"\x07" * 100)
        write(folder, "12-1998.bwi", items, tail=b"\x05" * 50)
    else:
        sys.exit("unknown fixture " + fixture)


main()
