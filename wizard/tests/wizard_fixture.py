"""Writes a customer file and a product file for the wizard's window tests, from the record
tables (struct), into the folder given: shop.bwc with three customers (two share a contact
name) and shop.bwp with two products."""

import os
import struct
import sys


def short_string(text, capacity):
    raw = text.encode("cp1252")[:capacity]
    return bytes([len(raw)]) + raw + bytes(capacity - len(raw))


def customer(name, *lines):
    lines = (list(lines) + [""] * 6)[:6]
    return short_string(name, 30) + b"".join(short_string(line, 40) for line in lines)


def product(pid, name, description, tax1, tax2, cost):
    raw = short_string(pid, 15) + short_string(name, 50) + short_string(description, 50) + bytes(2)
    return raw + struct.pack("<ddd", tax1, tax2, cost)


folder = sys.argv[1]
with open(os.path.join(folder, "shop.bwc"), "wb") as out:
    out.write(customer("Ann Smith", "Smith & Sons", "1 Oak Road", "Akron, OH 44301"))
    out.write(customer("Bob Jones", "Jones Ltd", "9 Pine Way"))
    out.write(customer("Annie Hall", "Hall Inc", "5 Elm Court"))
with open(os.path.join(folder, "shop.bwp"), "wb") as out:
    out.write(product("P-100", "Widget", "A small widget", 7.0, 0.0, 12.5))
    out.write(product("S-7", "Service hour", "On site", 0.0, 0.0, 80.0))
