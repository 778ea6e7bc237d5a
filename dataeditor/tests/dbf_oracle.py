"""Reads a dBase table with dbfread and prints its fields and records as JSON.

    dbf_oracle.py FILE
"""
import json
import sys

import dbfread

# No encoding given: dbfread picks the code page from the table's language-driver byte.
table = dbfread.DBF(sys.argv[1], char_decode_errors="strict")
fields = [[f.name, f.type, f.length, f.decimal_count] for f in table.fields]
records = [list(record.values()) for record in table]
json.dump({"fields": fields, "records": records}, sys.stdout, ensure_ascii=False)
