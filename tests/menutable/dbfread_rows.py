# Prints the named fields of every record of a dBase table as an independent reader decodes them:
# one line per record, "L" (live) or "*" (deleted), then the values joined by "|".
# Usage: python3 dbfread_rows.py TABLE FIELD...
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], char_decode_errors="strict", raw=False)
names = sys.argv[2:]
for mark, records in (("L", table.records), ("*", table.deleted)):
    for record in records:
        print(mark, "|".join("" if record[n] is None else str(record[n]) for n in names))
