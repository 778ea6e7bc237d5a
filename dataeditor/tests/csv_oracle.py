"""Python's csv module as the spreadsheet on the other side of the data editor's CSV files.

    csv_oracle.py read FILE          the rows of FILE (Windows-1252) as JSON on stdout
    csv_oracle.py write FILE JSON    writes the rows with csv.writer, Windows-1252, CR LF
"""
import csv
import json
import sys

command, path = sys.argv[1], sys.argv[2]
if command == "read":
    with open(path, newline="", encoding="cp1252") as source:
        json.dump(list(csv.reader(source)), sys.stdout, ensure_ascii=False)
else:
    with open(path, "w", newline="", encoding="cp1252") as target:
        csv.writer(target).writerows(json.loads(sys.argv[3]))
