"""Python's csv module as the spreadsheet on the other side of the data editor's CSV files.

    csv_oracle.py read FILE          the rows of FILE (Windows-1252) as JSON on stdout
    csv_oracle.py write FILE JSON    writes the rows with csv.writer, Windows-1252, CR LF
    csv_oracle.py trimmed FILE       the rows read, fields stripped of blanks, blank lines left out
"""
import csv
import json
import sys

command, path = sys.argv[1], sys.argv[2]
if command == "trimmed":
    with open(path, newline="", encoding="cp1252") as source:
        rows = [[field.strip(" ") for field in row] for row in csv.reader(source)]
        json.dump([row for row in rows if row not in ([], [""])], sys.stdout, ensure_ascii=False)
elif command == "read":
    with open(path, newline="", encoding="cp1252") as source:
        json.dump(list(csv.reader(source)), sys.stdout, ensure_ascii=False)
else:
    with open(path, "w", newline="", encoding="cp1252") as target:
        csv.writer(target).writerows(json.loads(sys.argv[3]))
