#!/usr/bin/env python3
"""c_tree.py DRIVE OUT: writes the state of a DOS drive folder as the demo test compares it.

OUT/listing.txt holds one line per file, sorted by DOS path: the path, its DOS attributes (from
the drive's attribute sidecar), its DOS date and time (files the run wrote carry the PC's clock,
which the test starts at a fixed time), its size and the start of its SHA-256. OUT/files/ holds a
copy of every file of at most 4 KB (system files, backups, change lists, tables, the log), so a
difference shows as a readable diff; larger files are compared by their hash.
"""
import hashlib
import os
import shutil
import sys
import time

SIDECAR = ".brim-attributes"
WHOLE_LIMIT = 4096


def attributes(drive):
    table, path = {}, os.path.join(drive, SIDECAR)
    if os.path.exists(path):
        for line in open(path, encoding="latin-1").read().splitlines():
            if len(line) > 3 and line[2] == " ":
                table[line[3:].upper()] = int(line[:2], 16)
    return table


def attribute_text(value):
    return "".join(letter if value & bit else "-" for bit, letter in
                   ((0x20, "A"), (0x10, "D"), (0x04, "S"), (0x02, "H"), (0x01, "R")))


def main():
    drive, out = sys.argv[1], sys.argv[2]
    table = attributes(drive)
    lines = []
    for root, _, files in os.walk(drive):
        for name in files:
            host = os.path.join(root, name)
            relative = os.path.relpath(host, drive)
            if relative == SIDECAR:
                continue
            dos = "\\" + relative.replace("/", "\\").upper()
            when = time.strftime("%Y-%m-%d %H:%M:%S", time.localtime(os.stat(host).st_mtime))
            data = open(host, "rb").read()
            digest = hashlib.sha256(data).hexdigest()[:16]
            lines.append("%-24s %s  %-19s %7d  %s" % (dos, attribute_text(table.get(dos[1:], 0)), when,
                                                     len(data), digest))
            if len(data) <= WHOLE_LIMIT:
                copy = os.path.join(out, "files", relative)
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                shutil.copyfile(host, copy)
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "listing.txt"), "w") as f:
        f.write("\n".join(sorted(lines)) + "\n")


main()
