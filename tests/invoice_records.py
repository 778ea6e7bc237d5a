"""Invoice log, item and overflow records written byte by byte from the record layouts,
independently of the suite's encoders, for the Python checks and fixtures."""

import datetime
import struct

from real48_reference import encode as real48

EPOCH = datetime.datetime(1899, 12, 30)
SELLER = ("Bexa Shop", ["Bexa Shop Ltd", "1 Main Street", "Springfield"])


def when(year, month, day, hour=12, minute=0):
    """A date and time as the records hold it: days since 30 December 1899."""
    delta = datetime.datetime(year, month, day, hour, minute) - EPOCH
    return delta.days + delta.seconds / 86400


def text(record, at, capacity, value):
    data = value.encode("cp1252")[:capacity]
    record[at] = len(data)
    record[at + 1:at + 1 + len(data)] = data


def block(record, at, party):
    """A party: the contact name and up to six lines, the first the company."""
    name, lines = party
    text(record, at, 30, name)
    for i, line in enumerate((lines + [""] * 6)[:6]):
        text(record, at + 31 + 41 * i, 40, line)


def invoice(number, date, sold_to, ship_to=None, seller=SELLER, terms="NET 30", title="INVOICE",
            shipping=0.0, credit=0.0, notations="", ship_via="UPS", message="Thank you"):
    record = bytearray(1132)
    text(record, 0, 25, number)
    block(record, 26, seller)
    block(record, 303, sold_to)
    block(record, 580, ship_to or sold_to)
    struct.pack_into("<dddd", record, 860, shipping, credit, date, date)
    text(record, 892, 15, ship_via)
    text(record, 908, 50, title)
    text(record, 959, 20, terms)
    text(record, 980, 80, notations)
    text(record, 1061, 70, message)
    return bytes(record)


def item(number, product_id, name, description, quantity, cost, tax1=0.0, tax2=0.0):
    record = bytearray(196)
    text(record, 0, 27, number)
    text(record, 28, 15, product_id)
    text(record, 44, 50, name)
    text(record, 95, 75, description)
    for at, value in ((172, quantity), (178, tax1), (184, tax2), (190, cost)):
        record[at:at + 6] = real48(value)
    return bytes(record)


def overflow(number, notations, ship_via):
    record = bytearray(590)
    text(record, 0, 25, number)
    text(record, 26, 255, notations)
    text(record, 557, 32, ship_via)
    return bytes(record)
