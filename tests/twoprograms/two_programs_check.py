"""Checks a program folder after two programs worked in it at once, decoding the record
files independently of the suite (folder_records.py).

  two_programs_check.py merge-filing BEFORE AFTER FILED LINES MERGED LISTED...
      a viewer merged LISTED into MERGED in 12-1998.bwl while a wizard filed FILED with
      LINES lines into the same month.
  two_programs_check.py filing-transfer AFTER FILED|- LINES TRANSFERRED_LINES
      a wizard filed FILED (or was refused: -) with LINES lines into 12-1998.bwl while a
      mailer transferred 1001 of monthly.bwl with TRANSFERRED_LINES lines into it.
  two_programs_check.py customer-pack AFTER
      a wizard changed customer "Old Person" of people.bwc from "Old Co" to "Changed Co"
      while a data editor packed away the deleted customer before it.
  two_programs_check.py payment-merge BEFORE AFTER merged|- paid|-
      a viewer merged A-1001 and A-1007 into M-1 (or was refused: -) while another
      recorded a payment of 25.00 on A-1001 (or was refused: -); a copy of the month in
      1998.bwl, when there is one, takes the payment and is never merged.
Prints what is wrong; exit status 1 when anything is."""

import collections
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from folder_records import LAYOUTS, decode  # noqa: E402

TERMS = 28
CREDIT = 23
problems = []


def check(condition, text):
    if not condition:
        problems.append(text)


def records(folder, name):
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return []
    size = LAYOUTS[os.path.splitext(name)[1].lower()][0]
    check(os.path.getsize(path) % size == 0, name + ": a partial record at the end")
    return decode(path)


def numbers(log):
    return [record[0] for record in log]


def merge_filing(before, after, filed, lines, merged, listed):
    log_before, log = records(before, "12-1998.bwl"), records(after, "12-1998.bwl")
    items_before, items = records(before, "12-1998.bwi"), records(after, "12-1998.bwi")
    counts = collections.Counter(numbers(log))
    check(counts[filed] == 1, "filed invoice %s %d times in the log" % (filed, counts[filed]))
    check(counts[merged] == 1, "merged invoice %s %d times in the log" % (merged, counts[merged]))
    check(len(log) == len(log_before) + 2, "log of %d records, not %d" % (len(log), len(log_before) + 2))
    upper = {number.upper() for number in listed}
    for index, old in enumerate(log_before):
        now = log[index] if index < len(log) else None
        if old[0].upper() in upper:
            check(now is not None and now[TERMS] == "VOID", "listed %s not voided" % old[0])
        else:
            check(now == old, "record %d (%s) changed" % (index, old[0]))
    # Lines are the invoice's when their number is its number exactly, as its total counts them.
    moved = sum(1 for item in items_before if item[0] in listed)
    item_counts = collections.Counter(item[0] for item in items)
    check(item_counts[filed] == int(lines), "filed invoice has %d lines" % item_counts[filed])
    check(item_counts[merged] == moved, "merged invoice has %d lines, not %d" % (item_counts[merged], moved))
    check(not any(item[0] in listed for item in items), "lines left on a merged-away invoice")
    check(len(items) == len(items_before) + int(lines), "item file of %d lines" % len(items))
    annual = collections.Counter(numbers(records(after, "1998.bwl")))
    check(annual[filed] == 1, "filed invoice %d times in the annual log" % annual[filed])


def filing_transfer(after, filed, lines, transferred_lines):
    log = records(after, "12-1998.bwl")
    items = records(after, "12-1998.bwi")
    counts = collections.Counter(numbers(log))
    check(all(count == 1 for count in counts.values()), "a number on two invoices: %s" % dict(counts))
    check(len(log) == (1 if filed == "-" else 2), "log of %d invoices" % len(log))
    if filed != "-":
        check(counts[filed] == 1, "filed invoice %s missing" % filed)
    with open(os.path.join(after, "m-12-1998.log"), "rb") as f:
        recorded = [line for line in f.read().decode("cp1252").split("\r\n") if line]
    check(len([line for line in recorded if line.split("\t")[0] == "1001"]) == 1,
          "transfer record: %s" % recorded)
    for number in counts:
        ids = {item[1][:2] for item in items if item[0] == number}
        count = sum(1 for item in items if item[0] == number)
        if number == filed:
            check(ids == {"W-"} and count == int(lines), "wizard's invoice %s lines: %s x%d" % (number, ids, count))
        else:
            check(ids == {"S-"} and count == int(transferred_lines),
                  "transferred invoice %s lines: %s x%d" % (number, ids, count))
    check(all(item[0] in counts for item in items), "lines of no invoice")


def payment_merge(before, after, merged, paid):
    old = {record[0]: record for record in records(before, "12-1998.bwl")}
    log = records(after, "12-1998.bwl")
    now = {record[0]: record for record in log}
    credit = CREDIT
    a1001 = now["A-1001"]
    paid_credit = old["A-1001"][credit] + 25
    check(("M-1" in now) == (merged == "merged"), "merged invoice there: %s" % ("M-1" in now))
    check((a1001[TERMS] == "VOID") == (merged == "merged"), "A-1001 status %s" % a1001[TERMS])
    expected = paid_credit if paid == "paid" else old["A-1001"][credit]
    check(abs(a1001[credit] - expected) < 0.005, "A-1001 credit %s, not %s" % (a1001[credit], expected))
    if merged == "merged" and paid == "paid":
        check(now["M-1"][credit] >= paid_credit - 0.005, "merged credit %s misses the payment" % now["M-1"][credit])
    for number, record in old.items():
        if number not in ("A-1001", "A-1007"):
            check(now.get(number) == record, "%s changed" % number)
    # The year's copy, when there is one, takes the payment with the month's and is never merged.
    year_old = {record[0]: record for record in records(before, "1998.bwl")}
    year = {record[0]: record for record in records(after, "1998.bwl")}
    for number, record in year_old.items():
        if number != "A-1001":
            check(year.get(number) == record, "1998.bwl: %s changed" % number)
            continue
        copy = year[number]
        check(copy[TERMS] == ("NET 30" if paid == "paid" else record[TERMS]), "1998.bwl: A-1001 status %s" % copy[TERMS])
        check(abs(copy[credit] - expected) < 0.005, "1998.bwl: A-1001 credit %s, not %s" % (copy[credit], expected))


def customer_pack(after):
    people = [(record[0], record[1]) for record in records(after, "people.bwc")]
    check(people == [("Old Person", "Changed Co"), ("Other Person", "Other Co")], "customers: %s" % people)


def main():
    if sys.argv[1] == "customer-pack":
        customer_pack(sys.argv[2])
    elif sys.argv[1] == "payment-merge":
        payment_merge(*sys.argv[2:6])
    elif sys.argv[1] == "merge-filing":
        merge_filing(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6], sys.argv[7:])
    else:
        filing_transfer(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5])
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
