"""The baseline of the data editor's CSV benchmark: Python's csv module reading a CSV file
and writing its rows to another, Windows-1252 and CR LF.

    dataeditor_python_csv.py SOURCE TARGET
"""
import csv
import sys

with open(sys.argv[1], newline="", encoding="cp1252") as source:
    rows = list(csv.reader(source))
with open(sys.argv[2], "w", newline="", encoding="cp1252") as target:
    csv.writer(target).writerows(rows)
