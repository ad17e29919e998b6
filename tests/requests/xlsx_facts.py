"""Reads a workbook with openpyxl and prints what a test checks, as JSON.

Used by the C++ tests as an independent reader of the workbooks we write:
the first worksheet's title, every cell that has a value or a format of
note, the columns, the window and the protection.

    /usr/bin/python3 xlsx_facts.py book.xlsx
"""
import json
import sys

import openpyxl
from openpyxl.utils.protection import hash_password


def colour(fill):
    if fill is None or fill.fill_type is None:
        return ""
    return fill.fgColor.rgb if isinstance(fill.fgColor.rgb, str) else ""


def main(path):
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    cells = {}
    for row in sheet.iter_rows():
        for cell in row:
            cells[cell.coordinate] = {
                "value": cell.value,
                "type": cell.data_type,
                "format": cell.number_format,
                "bold": bool(cell.font.b),
                "fill": colour(cell.fill),
                "locked": bool(cell.protection.locked),
                "align": cell.alignment.horizontal or "",
                "valign": cell.alignment.vertical or "",
                "wrap": bool(cell.alignment.wrap_text),
                "top": cell.border.top.style or "",
                "bottom": cell.border.bottom.style or "",
            }
    columns = {}
    for letter, dim in sheet.column_dimensions.items():
        # Widths in pixels as the spreadsheet shows them (7 pixels a digit).
        columns[letter] = {"pixels": round((dim.width or 0) * 7), "hidden": bool(dim.hidden)}
    protection = sheet.protection
    facts = {
        "sheets": [s.title for s in book.worksheets],
        "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
        "cells": cells,
        "columns": columns,
        "showZeros": sheet.sheet_view.showZeros is not False,
        "selection": sheet.sheet_view.selection[0].activeCell,
        "protected": bool(protection.sheet),
        "passwordMatches": protection.password == hash_password("wolmerpank"),
        "objectsProtected": bool(protection.objects),
        "scenariosProtected": bool(protection.scenarios),
    }
    json.dump(facts, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
