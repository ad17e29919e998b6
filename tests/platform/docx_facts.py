"""Reads a Word document with python-docx and prints what a test checks, as
JSON: the paragraphs before the first table, every table (its style, column
widths, and per row the cells with their text, runs, shading and span) and
the page header with its fields.

Used by the C++ tests as an independent reader of the documents we write.

    /usr/bin/python3 docx_facts.py document.docx
"""
import json
import sys

import docx
from docx.oxml.ns import qn


def run_facts(run):
    return {
        "text": run.text,
        "bold": bool(run.bold),
        "italic": bool(run.italic),
        "underline": bool(run.underline),
        "points": run.font.size.pt if run.font.size is not None else 0,
        "font": run.font.name or "",
        "color": str(run.font.color.rgb) if run.font.color and run.font.color.type else "",
    }


def paragraph_facts(paragraph):
    return {
        "text": paragraph.text,
        "align": str(paragraph.alignment) if paragraph.alignment is not None else "",
        "runs": [run_facts(r) for r in paragraph.runs],
    }


def cell_facts(tc):
    props = tc.tcPr
    shading = ""
    span = 1
    vmerge = ""
    if props is not None:
        shd = props.find(qn("w:shd"))
        if shd is not None:
            shading = shd.get(qn("w:fill")) or ""
        grid_span = props.find(qn("w:gridSpan"))
        if grid_span is not None:
            span = int(grid_span.get(qn("w:val")))
        merge = props.find(qn("w:vMerge"))
        if merge is not None:
            vmerge = merge.get(qn("w:val")) or "continue"
    paragraphs = [docx.text.paragraph.Paragraph(p, None) for p in tc.findall(qn("w:p"))]
    return {
        "text": "\n".join(p.text for p in paragraphs),
        "shading": shading,
        "span": span,
        "vmerge": vmerge,
        "paragraphs": [paragraph_facts(p) for p in paragraphs],
    }


def table_facts(table):
    widths = [int(col.get(qn("w:w"))) for col in table._tbl.tblGrid.findall(qn("w:gridCol"))]
    rows = []
    for row in table.rows:
        rows.append([cell_facts(tc) for tc in row._tr.findall(qn("w:tc"))])
    # Cells as Word lays them out: a merged cell is the same cell in every
    # place it covers.
    grid = [[c.text for c in row.cells] for row in table.rows]
    return {"style": table.style.name if table.style is not None else "",
            "widths": widths, "rows": rows, "grid": grid}


def main(path):
    document = docx.Document(path)
    body = document.element.body
    before = []
    for child in body.iterchildren():
        if child.tag == qn("w:tbl"):
            break
        if child.tag == qn("w:p"):
            before.append(paragraph_facts(docx.text.paragraph.Paragraph(child, None)))
    section = document.sections[0]
    header = section.header
    fields = [f.get(qn("w:instr")) for f in header._element.iter(qn("w:fldSimple"))]
    facts = {
        "paragraphs": before,
        "tables": [table_facts(t) for t in document.tables],
        "header": {
            "linked": header.is_linked_to_previous,
            "paragraphs": [paragraph_facts(p) for p in header.paragraphs],
            "fields": fields,
        },
        "page": {
            "width": section.page_width.pt,
            "left": section.left_margin.pt,
            "right": section.right_margin.pt,
        },
    }
    json.dump(facts, sys.stdout)


if __name__ == "__main__":
    main(sys.argv[1])
