#!/usr/bin/python3
"""Makes dBase tables with python3-dbf and ZIP archives with zipfile, as an
independent writer for the tests of our own readers.

Reads one JSON object from stdin:
  {"dir": folder,
   "tables": [{"name": "stu", "type": "vfp", "codepage": "cp1252",
               "spec": "TPE C(3); ID C(10); HVH N(12,2)",
               "rows": [["KTP", "1", 2.5], ...], "deleted": [0, ...]}],
   "zip": {"path": file, "members": ["stu.dbf", ...],
           "extra": {"../x": "text", ...},
           "zeros": {"big.dbf": 157286400, ...}}}
"zeros" members hold that many zero bytes, written in pieces, so that an
archive of a few hundred kilobytes can unpack to hundreds of megabytes.
Text values of date fields are "yyyy-mm-dd"; null leaves a field empty.
"""
import datetime
import json
import os
import sys
import zipfile

import dbf


def convert(table, row):
    values = []
    for name, value in zip(table.field_names, row):
        kind = table.field_info(name)[0]
        if value is not None and kind == ord('D'):
            value = datetime.date.fromisoformat(value)
        values.append(value)
    return tuple(values)


def main():
    job = json.load(sys.stdin)
    folder = job["dir"]
    for t in job.get("tables", []):
        path = os.path.join(folder, t["name"])
        table = dbf.Table(path, t["spec"], dbf_type=t.get("type", "vfp"),
                          codepage=t.get("codepage", "cp1252"))
        table.open(dbf.READ_WRITE)
        for row in t["rows"]:
            # A text taken for a row would fill the fields with its letters.
            if not isinstance(row, list):
                sys.exit(f"{t['name']}: a row is a list of values, not {row!r}")
            table.append(convert(table, row))
        for index in t.get("deleted", []):
            dbf.delete(table[index])
        table.close()
    z = job.get("zip")
    if z:
        with zipfile.ZipFile(z["path"], "w", zipfile.ZIP_DEFLATED) as archive:
            for member in z.get("members", []):
                source = os.path.join(folder, member)
                if os.path.exists(source):
                    archive.write(source, member)
            for name, text in z.get("extra", {}).items():
                archive.writestr(name, text)
            piece = bytes(1 << 20)
            for name, size in z.get("zeros", {}).items():
                with archive.open(name, "w", force_zip64=size >= 1 << 31) as member:
                    for _ in range(size // len(piece)):
                        member.write(piece)
                    member.write(piece[:size % len(piece)])


main()
