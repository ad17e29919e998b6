/*
 * Turns paragraphs and tables into WordprocessingML text and packs it with libzip as a .docx.
 * Callers fill the plain structs themselves or get them from docxParagraphs(), and DocxDocument
 * keeps them as blocks in the order they were added. The append functions nest as the XML does,
 * table to paragraph to run, all adding to one string. save() builds the parts, whose names and
 * relationship ids have to agree with each other, writes the archive to a temporary file beside
 * the target and then renames it. The schema prescribes the order of child elements, so the order
 * of the appends matters throughout.
 */
#include "platform/DocxWriter.h"

#include "platform/Rtf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <algorithm>
#include <cmath>
#include <zip.h>

namespace platform {

DocxParagraph docxParagraph(const QString& text, bool bold, DocxAlign align) {
    DocxParagraph paragraph;
    paragraph.align = align;
    // Empty text gives a paragraph without runs, which still takes up a line in the document.
    if (!text.isEmpty()) {
        DocxRun run;
        run.text = text;
        run.bold = bold;
        paragraph.runs.push_back(run);
    }
    return paragraph;
}

// Each text block becomes one paragraph, also an empty one, so blank lines survive. An empty
// QTextDocument still has one block and so gives one empty paragraph.
std::vector<DocxParagraph> docxParagraphs(const QTextDocument& document) {
    std::vector<DocxParagraph> paragraphs;
    const QFont font = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        DocxParagraph paragraph;
        // The alignment is a set of flags that may also hold a vertical part, which the mask
        // removes. Whatever matches none of the tests below stays Left.
        const Qt::Alignment align = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
        if (align & Qt::AlignHCenter)
            paragraph.align = DocxAlign::Center;
        else if (align & Qt::AlignRight)
            paragraph.align = DocxAlign::Right;
        else if (align & Qt::AlignJustify)
            paragraph.align = DocxAlign::Justify;
        paragraph.bullet = block.textList() != nullptr;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const ResolvedCharFormat format = resolveCharFormat(fragment.charFormat(), font);
            DocxRun run;
            run.text = fragment.text();
            // Qt marks an inline object such as an image with this character. It has no text to
            // write, and a fragment holding nothing else ends up empty and is dropped below.
            run.text.remove(QChar::ObjectReplacementCharacter);
            run.bold = format.bold;
            run.italic = format.italic;
            run.underline = format.underline;
            run.family = format.family;
            run.points = format.points;
            // Without a colour of its own the run keeps an invalid QColor, for which appendRun()
            // writes no colour element.
            if (format.color)
                run.color = *format.color;
            if (!run.text.isEmpty())
                paragraph.runs.push_back(run);
        }
        paragraphs.push_back(std::move(paragraph));
    }
    return paragraphs;
}

// A block holds both a paragraph and a table; isTable tells which of the two counts, and the other
// stays empty.
void DocxDocument::addParagraph(DocxParagraph paragraph) {
    Block block;
    block.paragraph = std::move(paragraph);
    blocks_.push_back(std::move(block));
}

void DocxDocument::addTable(DocxTable table) {
    Block block;
    block.isTable = true;
    block.table = std::move(table);
    blocks_.push_back(std::move(block));
}

namespace {

// Readers compare these namespace names character by character; they are identifiers, not
// addresses to fetch. The parts that use them must all spell them the same way.
const char* const mainNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const relNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Text as XML character data: the characters XML cannot hold are left out.
void appendEscaped(QString& out, QStringView text) {
    // Goes by UTF-16 unit: both halves of a surrogate pair pass through unchanged and become one
    // character again in toUtf8(). As the input is read only once, the "&" of an inserted entity
    // is not escaped a second time.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        // Needed because the same function serves attribute values such as font names and style
        // ids, where a bare quote would end the value.
        case u'"':
            out += QLatin1String("&quot;");
            break;
        default:
            if ((c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF)
                break;
            out += ch;
        }
    }
}

QString escaped(QStringView text) {
    QString out;
    appendEscaped(out, text);
    return out;
}

// Gives six hexadecimal digits without "#": red 255, green 128, blue 5 becomes "FF8005". The
// padding to two digits keeps the 5 from shortening the result. Transparency is not written.
QString colourHex(const QColor& colour) {
    return QStringLiteral("%1%2%3")
        .arg(colour.red(), 2, 16, QLatin1Char('0'))
        .arg(colour.green(), 2, 16, QLatin1Char('0'))
        .arg(colour.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Includes the Unicode separators, because Qt stores a line break within a text block as
// LineSeparator.
bool isBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The properties are gathered first, since w:rPr has to be the first child of the run and is left
// out when empty. Their order is that of the schema: font, bold, italic, colour, size, underline.
// forceBold can add bold to a run but not take it away.
void appendRun(QString& out, const DocxRun& run, bool forceBold) {
    QString properties;
    if (!run.family.isEmpty()) {
        const QString family = escaped(run.family);
        properties +=
            QStringLiteral("<w:rFonts w:ascii=\"%1\" w:hAnsi=\"%1\" w:cs=\"%1\"/>").arg(family);
    }
    if (run.bold || forceBold)
        properties += QLatin1String("<w:b/>");
    if (run.italic)
        properties += QLatin1String("<w:i/>");
    if (run.color.isValid())
        properties += QStringLiteral("<w:color w:val=\"%1\"/>").arg(colourHex(run.color));
    if (run.points > 0) {
        // Word counts font sizes in half points: 10.5 points gives 21. Finer sizes are rounded, so
        // 11.25 points, or 22.5 halves, gives 23.
        const long halfPoints = std::lround(run.points * 2);
        properties += QStringLiteral("<w:sz w:val=\"%1\"/><w:szCs w:val=\"%1\"/>").arg(halfPoints);
    }
    if (run.underline)
        properties += QLatin1String("<w:u w:val=\"single\"/>");
    out += QLatin1String("<w:r>");
    if (!properties.isEmpty())
        out += QLatin1String("<w:rPr>") + properties + QLatin1String("</w:rPr>");
    // Tabs and line breaks inside a run are elements of their own; a CR LF
    // pair is one break.
    const QString& text = run.text;
    // Index of the first character not yet written. For "a\tb\r\nc" the loop writes "a" and a tab
    // at 1, then "b" and a break at 3, skips the "\n" at 4 and sets start to 5; the last flush
    // writes "c".
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        // Nothing is written for an empty piece, as between two tabs in a row.
        if (end > start) {
            // Without xml:space a reader may drop spaces at either end of the piece, and words in
            // neighbouring runs would stick together.
            out += QLatin1String("<w:t xml:space=\"preserve\">");
            appendEscaped(out, QStringView(text).mid(start, end - start));
            out += QLatin1String("</w:t>");
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t' || isBreak(c)) {
            flush(i);
            if (c == u'\t') {
                out += QLatin1String("<w:tab/>");
            } else {
                out += QLatin1String("<w:br/>");
                if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            }
            start = i + 1;
        }
    }
    flush(text.size());
    out += QLatin1String("</w:r>");
}

void appendParagraph(QString& out, const DocxParagraph& paragraph, bool forceBold) {
    out += QLatin1String("<w:p>");
    QString properties;
    // The left indent moves the whole paragraph in by 360 twips, a quarter inch, and the hanging
    // part moves its first line back. The bullet then stands at the margin, and the tab after it
    // brings the text level with the lines below.
    if (paragraph.bullet)
        properties += QLatin1String("<w:ind w:left=\"360\" w:hanging=\"360\"/>");
    switch (paragraph.align) {
    case DocxAlign::Left:
        break;
    case DocxAlign::Center:
        properties += QLatin1String("<w:jc w:val=\"center\"/>");
        break;
    case DocxAlign::Right:
        properties += QLatin1String("<w:jc w:val=\"right\"/>");
        break;
    case DocxAlign::Justify:
        // "both" is the format's word for justified, as the text is aligned to both margins.
        properties += QLatin1String("<w:jc w:val=\"both\"/>");
        break;
    }
    if (!properties.isEmpty())
        out += QLatin1String("<w:pPr>") + properties + QLatin1String("</w:pPr>");
    // The bullet is ordinary text, so the package needs no numbering part. It takes the font and
    // size of the first run to match it in height, but not its bold or colour, nor the bold of a
    // table row.
    if (paragraph.bullet) {
        DocxRun bullet;
        bullet.text = QStringLiteral("\u2022\t");
        if (!paragraph.runs.empty()) {
            bullet.family = paragraph.runs.front().family;
            bullet.points = paragraph.runs.front().points;
        }
        appendRun(out, bullet, false);
    }
    for (const DocxRun& run : paragraph.runs)
        appendRun(out, run, forceBold);
    out += QLatin1String("</w:p>");
}

void appendTable(QString& out, const DocxTable& table) {
    out += QLatin1String("<w:tbl><w:tblPr>");
    out += QStringLiteral("<w:tblStyle w:val=\"%1\"/>").arg(escaped(table.style.id));
    // The fixed layout makes Word keep to the widths given in the grid and the cells instead of
    // fitting the columns to their content.
    out += QLatin1String("<w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
                         "<w:tblLook w:val=\"04A0\"/></w:tblPr><w:tblGrid>");
    for (const int width : table.widthsTwips)
        out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(width);
    out += QLatin1String("</w:tblGrid>");
    for (const DocxTableRow& row : table.rows) {
        out += QLatin1String("<w:tr>");
        if (row.heading)
            out += QLatin1String("<w:trPr><w:tblHeader/></w:trPr>");
        // The grid column where the next cell starts. With widths 1000, 2000 and 4000, a cell of
        // span 2 gets 3000 and moves this to 2, so the next cell gets 4000.
        size_t col = 0;
        for (const DocxCell& cell : row.cells) {
            // A span of zero or less counts as one column. Columns past the end of widthsTwips add
            // nothing to the width, so a table without widths gets cells of width 0.
            const int span = std::max(1, cell.span);
            int width = 0;
            for (int i = 0; i < span && col + static_cast<size_t>(i) < table.widthsTwips.size();
                 ++i)
                width += table.widthsTwips[col + static_cast<size_t>(i)];
            col += static_cast<size_t>(span);
            out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(width);
            if (span > 1)
                out += QStringLiteral("<w:gridSpan w:val=\"%1\"/>").arg(span);
            // Only the first cell of a merge says "restart"; the element without a value means
            // that the cell continues the one above. Continuing cells must still be present in
            // their rows, or the later cells would shift to the left.
            if (cell.vmerge == DocxCell::VMerge::Start)
                out += QLatin1String("<w:vMerge w:val=\"restart\"/>");
            else if (cell.vmerge == DocxCell::VMerge::Continue)
                out += QLatin1String("<w:vMerge/>");
            // The format has no shading for a row as such, so the row's colour is repeated in each
            // of its cells.
            if (row.shading.isValid())
                out += QStringLiteral("<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=\"%1\"/>")
                           .arg(colourHex(row.shading));
            out += QLatin1String("</w:tcPr>");
            // A cell holds at least one paragraph; a continued merge shows none of its own.
            if (cell.paragraphs.empty() || cell.vmerge == DocxCell::VMerge::Continue)
                out += QLatin1String("<w:p/>");
            else
                for (const DocxParagraph& paragraph : cell.paragraphs)
                    appendParagraph(out, paragraph, row.bold);
            out += QLatin1String("</w:tc>");
        }
        out += QLatin1String("</w:tr>");
    }
    out += QLatin1String("</w:tbl>");
}

// Declares the type of each part by its name in the archive. A part added in save() whose type
// differs from the defaults for "rels" and "xml" needs an Override here, or Word may refuse the
// file.
const char contentTypes[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/header1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml\"/>"
    "</Types>";

// The starting point for a reader: it leads from the package to the main document part.
const char packageRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Targets are relative to the word folder. rId2 is the id that documentXml() uses to refer to the
// header, so the two must change together.
const char documentRels[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
    "Target=\"header1.xml\"/></Relationships>";

// The defaults, Arial and 20 half points or 10 points, apply to runs that leave family and points
// unset. TableNormal has to be defined because each table style below is based on it; it also sets
// the space between a cell's border and its text.
QByteArray stylesXml(const std::vector<DocxTableStyle>& tableStyles) {
    QString out =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<w:styles xmlns:w=\"%1\">"
            "<w:docDefaults><w:rPrDefault><w:rPr>"
            "<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\" w:eastAsia=\"Arial\"/>"
            "<w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/><w:lang w:val=\"nl-NL\"/>"
            "</w:rPr></w:rPrDefault><w:pPrDefault/></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
            "<w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
            "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\">"
            "<w:name w:val=\"Normal Table\"/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/>"
            "<w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/><w:left w:w=\"108\" w:type=\"dxa\"/>"
            "<w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
            "</w:tblCellMar></w:tblPr></w:style>")
            .arg(QLatin1String(mainNamespace));
    for (const DocxTableStyle& style : tableStyles) {
        out += QStringLiteral("<w:style w:type=\"table\" w:styleId=\"%1\"><w:name w:val=\"%2\"/>"
                              "<w:basedOn w:val=\"TableNormal\"/><w:tblPr><w:tblBorders>")
                   .arg(escaped(style.id), escaped(style.name));
        // insideH and insideV are the lines between the cells, the others the outer edges. Border
        // sizes count in eighths of a point, so 4 is half a point.
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"})
            out += QStringLiteral("<w:%1 w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
                                  "w:color=\"auto\"/>")
                       .arg(QLatin1String(side));
        out += QLatin1String("</w:tblBorders></w:tblPr></w:style>");
    }
    out += QLatin1String("</w:styles>");
    return out.toUtf8();
}

// A right-aligned paragraph with the text, if there is one, and the page number. Without a prefix
// only the number remains.
QByteArray headerXml(const QString& prefix) {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<w:hdr xmlns:w=\"%1\" xmlns:r=\"%2\"><w:p><w:pPr>"
                                 "<w:jc w:val=\"right\"/></w:pPr>")
                      .arg(QLatin1String(mainNamespace), QLatin1String(relNamespace));
    if (!prefix.isEmpty()) {
        DocxRun run;
        run.text = prefix + u' ';
        run.bold = true;
        appendRun(out, run, false);
    }
    // Word works out the PAGE field for each page; the "1" is just the stored result that shows
    // until then. The field has a run of its own, so bold is repeated there.
    out += QLatin1String("<w:fldSimple w:instr=\" PAGE \"><w:r><w:rPr><w:b/></w:rPr>"
                         "<w:t>1</w:t></w:r></w:fldSimple></w:p></w:hdr>");
    return out.toUtf8();
}

} // namespace

QByteArray DocxDocument::documentXml() const {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<w:document xmlns:w=\"%1\" xmlns:r=\"%2\"><w:body>")
                      .arg(QLatin1String(mainNamespace), QLatin1String(relNamespace));
    for (const Block& block : blocks_) {
        if (block.isTable) {
            appendTable(out, block.table);
            // Two tables in a row would run together; a paragraph keeps them apart.
            out += QLatin1String("<w:p/>");
        } else {
            appendParagraph(out, block.paragraph, false);
        }
    }
    // The section properties have to come last in the body, and within them the header reference
    // before the page size. Without the reference the header part is still in the package but no
    // page shows it.
    out += QLatin1String("<w:sectPr>");
    if (header_)
        out += QLatin1String("<w:headerReference w:type=\"default\" r:id=\"rId2\"/>");
    // The lowest-numbered place is filled first, so the margin, given once, lands in all four
    // sides. The text area is 11906 - 2 * 1417 = 9072 twips wide, which is the total for the
    // columns of a table over the full width.
    out += QStringLiteral("<w:pgSz w:w=\"%1\" w:h=\"%2\"/>"
                          "<w:pgMar w:top=\"%3\" w:right=\"%3\" w:bottom=\"%3\" w:left=\"%3\" "
                          "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>")
               .arg(pageWidthTwips)
               .arg(pageHeightTwips)
               .arg(marginTwips);
    out += QLatin1String("</w:sectPr></w:body></w:document>");
    return out.toUtf8();
}

bool DocxDocument::save(const QString& path) {
    error_.clear();
    // Each style id may be defined only once, however many tables use it. When two tables share an
    // id but differ in name, the name of the first one is used.
    std::vector<DocxTableStyle> styles;
    for (const Block& block : blocks_)
        if (block.isTable &&
            std::none_of(styles.begin(), styles.end(),
                         [&](const DocxTableStyle& s) { return s.id == block.table.style.id; }))
            styles.push_back(block.table.style);

    // Holds the bytes of all parts for the rest of the function. libzip is given pointers into
    // these arrays, so the list must not be changed or go out of scope before the archive is
    // closed. The header part is written even without a header, because the fixed relationship and
    // type lists name it.
    const std::vector<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml", QByteArray(contentTypes)},
        {"_rels/.rels", QByteArray(packageRels)},
        {"word/_rels/document.xml.rels", QByteArray(documentRels)},
        {"word/document.xml", documentXml()},
        {"word/styles.xml", stylesXml(styles)},
        {"word/header1.xml", headerXml(header_ ? headerPrefix_ : QString())},
    };

    const QFileInfo info(path);
    // In the same folder as the target, so that the rename stays within one file system:
    // "out/a.docx" is first written as "out/.a.docx.part".
    const QString partPath = info.dir().filePath(QStringLiteral(".%1.part").arg(info.fileName()));
    const QString failure = QStringLiteral("het bestand %1 kan niet geschreven worden").arg(path);
    int zipError = 0;
    // ZIP_TRUNCATE discards the contents of a part file left by an interrupted run; otherwise its
    // entries would still be in the archive.
    zip_t* archive =
        zip_open(QFile::encodeName(partPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &zipError);
    if (!archive) {
        error_ = failure;
        return false;
    }
    for (const auto& [name, data] : parts) {
        // The final 0 tells libzip not to free the data, which belongs to the QByteArray.
        zip_source_t* source =
            zip_source_buffer(archive, data.constData(), static_cast<zip_uint64_t>(data.size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) < 0) {
            // Once added, a source belongs to the archive; after a failed add it is still ours to
            // free. zip_discard() then drops the archive without writing it.
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            QFile::remove(partPath);
            error_ = failure;
            return false;
        }
    }
    // The buffers above live until the archive is closed, which writes them.
    if (zip_close(archive) != 0) {
        // A failed zip_close() leaves the archive open, so it has to be released separately.
        zip_discard(archive);
        QFile::remove(partPath);
        error_ = failure;
        return false;
    }
    QFile::remove(path);
    if (!QFile::rename(partPath, path)) {
        QFile::remove(partPath);
        error_ = failure;
        return false;
    }
    return true;
}

} // namespace platform
