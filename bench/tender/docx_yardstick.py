"""The yardstick of the question list's Word export: the same document (four
paragraphs, a table of one heading row and 20 sheets of a title row and 200
questions) written as WordprocessingML with Python's own string joins and
zipfile. Prints the seconds it took.

    /usr/bin/python3 docx_yardstick.py out.docx
"""
import sys
import time
import zipfile
from xml.sax.saxutils import escape

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"'


def paragraph(text, bold=False):
    props = "<w:rPr><w:b/></w:rPr>" if bold else ""
    return '<w:p><w:r>%s<w:t xml:space="preserve">%s</w:t></w:r></w:p>' % (props, escape(text))


def cell(text, width, shading=None, span=1):
    props = '<w:tcW w:w="%d" w:type="dxa"/>' % width
    if span > 1:
        props += '<w:gridSpan w:val="%d"/>' % span
    if shading:
        props += '<w:shd w:val="clear" w:color="auto" w:fill="%s"/>' % shading
    return "<w:tc><w:tcPr>%s</w:tcPr>%s</w:tc>" % (props, paragraph(text))


def main(path):
    start = time.perf_counter()
    parts = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document %s><w:body>' % W]
    for text in ["", "project: Nieuwbouw", "vragenlijst van Bouw B.V.", "datum: 1-1-2026"]:
        parts.append(paragraph(text))
    parts.append('<w:tbl><w:tblPr><w:tblStyle w:val="TableGrid"/></w:tblPr><w:tblGrid>'
                 '<w:gridCol w:w="300"/><w:gridCol w:w="1400"/><w:gridCol w:w="7360"/></w:tblGrid>')
    parts.append("<w:tr>%s%s%s</w:tr>" % (cell("", 300, "C0C0C0"), cell("referentie", 1400, "C0C0C0"),
                                          cell("vragen", 7360, "C0C0C0")))
    for s in range(20):
        parts.append("<w:tr>%s</w:tr>" % cell("blad %d" % s, 9060, "00FF00", 3))
        for q in range(200):
            parts.append("<w:tr>%s%s%s</w:tr>" % (
                cell(str(q + 1), 300), cell("tekening %d" % (q // 4), 1400),
                cell("Welke dikte heeft de gevelisolatie op blad 3?", 7360)))
    parts.append("</w:tbl><w:sectPr/></w:body></w:document>")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("word/document.xml", "".join(parts))
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main(sys.argv[1])
