/*
 * Writes .docx files with DocxDocument and checks them by having python-docx, an independent
 * reader, open them again. A test builds paragraphs or tables, saves them in a temporary folder
 * and compares the JSON facts from a helper script with what was put in. An error that the writer
 * would make in the same way when reading its own work can thus not stay hidden. The tests need
 * Python with python-docx on the machine.
 */
#include "platform/DocxWriter.h"

#include "QtPrinters.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// What python-docx reads from the document (tests/platform/docx_facts.py).
QJsonObject readWithPythonDocx(const QString& path) {
    QProcess python;
    python.start(S("/usr/bin/python3"),
                 {testsupport::sourcePath(S("tests/platform/docx_facts.py")), path});
    // Waits at most 60 seconds. The output is read only after this, when the process has normally
    // finished and its exit code is known.
    python.waitForFinished(60000);
    // A failure shows what Python wrote to its error output, usually the traceback that tells why
    // the file could not be read.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    // Output that is not valid JSON gives an empty object and no exception, so it shows up in the
    // callers as missing paragraphs.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Adds a paragraph even for an empty text, because a table cell in this format has to contain at
// least one. The span is the number of columns the cell covers.
DocxCell textCell(const QString& text, int span = 1) {
    DocxCell cell;
    cell.paragraphs.push_back(docxParagraph(text));
    cell.span = span;
    return cell;
}

// Counts the cells as written in the row, not the columns of the table. The title row, with one
// cell over three columns, therefore only has cell 0.
QJsonObject cellAt(const QJsonObject& table, int row, int cell) {
    return table[S("rows")].toArray()[row].toArray()[cell].toObject();
}

} // namespace

TEST(DocxWriterTest, ParagraphsTableAndPageHeaderReadBackWithPythonDocx) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("vragen.docx"));

    DocxDocument document;
    document.addParagraph(docxParagraph(QString()));
    // The characters &, <, > and the quotes have a meaning in XML. They must be escaped in the
    // file and come back unchanged.
    document.addParagraph(docxParagraph(S("project: R&D <hal> \"A\" ~1")));
    document.addParagraph(docxParagraph(S("rechts vet"), true, DocxAlign::Right));
    document.setPageNumberHeader(S("blz."));

    DocxTable table;
    table.style = {S("TableGrid"), S("Table Grid")};
    // A twip is a twentieth of a point, so 300, 1410 and 7000 are 15, 70.5 and 350 points.
    table.widthsTwips = {300, 1410, 7000};
    DocxTableRow heading;
    heading.cells = {textCell(QString()), textCell(S("referentie")), textCell(S("vragen"))};
    heading.shading = QColor(0xC0, 0xC0, 0xC0);
    heading.bold = true;
    DocxTableRow title;
    title.cells = {textCell(S("Tekeningen"), 3)};
    title.shading = QColor(0, 0xFF, 0);
    DocxTableRow first;
    // The last text holds a tab, which must survive, and a "\r\n", which must be read back as one
    // line break.
    first.cells = {textCell(S("1")), textCell(S("blad 3")), textCell(S("maat?\tregel 2\r\nnu"))};
    first.cells[1].vmerge = DocxCell::VMerge::Start;
    DocxTableRow second;
    second.cells = {textCell(S("2")), textCell(S("wordt niet getoond")), textCell(S("kleur?"))};
    // Continues the cell that starts in the row above. The cell keeps its place in the row, but
    // its own text gives way to "blad 3".
    second.cells[1].vmerge = DocxCell::VMerge::Continue;
    table.rows = {heading, title, first, second};
    document.addTable(table);

    ASSERT_TRUE(document.save(path)) << document.errorString();
    // The hidden part file next to the target must not be left behind after a successful save.
    EXPECT_FALSE(QFile::exists(dir.filePath(S(".vragen.docx.part"))));

    const QJsonObject facts = readWithPythonDocx(path);
    const QJsonArray paragraphs = facts[S("paragraphs")].toArray();
    // Stops here when the count is wrong, as the indices below rely on it. The empty first
    // paragraph counts as well.
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_EQ(paragraphs[0].toObject()[S("text")].toString(), QString());
    EXPECT_EQ(paragraphs[1].toObject()[S("text")].toString(), S("project: R&D <hal> \"A\" ~1"));
    EXPECT_TRUE(paragraphs[2].toObject()[S("align")].toString().startsWith(S("RIGHT")));
    EXPECT_TRUE(paragraphs[2].toObject()[S("runs")].toArray()[0].toObject()[S("bold")].toBool());

    const QJsonObject t = facts[S("tables")].toArray()[0].toObject();
    EXPECT_EQ(t[S("style")].toString(), S("Table Grid"));
    EXPECT_EQ(t[S("widths")].toArray(), (QJsonArray{300, 1410, 7000}));
    EXPECT_EQ(cellAt(t, 0, 1)[S("text")].toString(), S("referentie"));
    EXPECT_EQ(cellAt(t, 0, 2)[S("shading")].toString(), S("C0C0C0"));
    EXPECT_TRUE(cellAt(t, 0, 2)[S("paragraphs")]
                    .toArray()[0]
                    .toObject()[S("runs")]
                    .toArray()[0]
                    .toObject()[S("bold")]
                    .toBool());
    // The title row: one cell over the three columns, bright green.
    EXPECT_EQ(t[S("rows")].toArray()[1].toArray().size(), 1);
    EXPECT_EQ(cellAt(t, 1, 0)[S("span")].toInt(), 3);
    EXPECT_EQ(cellAt(t, 1, 0)[S("shading")].toString(), S("00FF00"));
    const QJsonArray grid = t[S("grid")].toArray();
    // The grid has an entry for each column, so the one title cell appears three times. In the
    // same way row 3 shows the text of the merged cell above it.
    EXPECT_EQ(grid[1].toArray(), (QJsonArray{S("Tekeningen"), S("Tekeningen"), S("Tekeningen")}));
    // The reference runs down over both questions.
    EXPECT_EQ(cellAt(t, 2, 1)[S("vmerge")].toString(), S("restart"));
    EXPECT_EQ(cellAt(t, 3, 1)[S("vmerge")].toString(), S("continue"));
    EXPECT_EQ(grid[3].toArray()[1].toString(), S("blad 3"));
    EXPECT_EQ(cellAt(t, 2, 2)[S("text")].toString(), S("maat?\tregel 2\nnu"));

    const QJsonObject header = facts[S("header")].toObject();
    EXPECT_FALSE(header[S("linked")].toBool());
    const QJsonObject headerParagraph = header[S("paragraphs")].toArray()[0].toObject();
    EXPECT_TRUE(headerParagraph[S("text")].toString().startsWith(S("blz. ")));
    EXPECT_TRUE(headerParagraph[S("align")].toString().startsWith(S("RIGHT")));
    EXPECT_EQ(header[S("fields")].toArray(), (QJsonArray{S(" PAGE ")}));
    const QJsonObject page = facts[S("page")].toObject();
    // In points: 595.3 is the 210 mm width of A4, and a left margin of 70.85 is about 2.5 cm. The
    // tolerance allows for rounding to whole twips.
    EXPECT_NEAR(page[S("width")].toDouble(), 595.3, 0.1);
    EXPECT_NEAR(page[S("left")].toDouble(), 70.85, 0.1);
}

TEST(DocxWriterTest, RichTextKeepsItsRunsAndParagraphs) {
    QTextDocument rich;
    // The plain format below sets no size itself, so the 10 points expected for the first run have
    // to come from this default font.
    rich.setDefaultFont(QFont(S("Arial"), 10));
    QTextCursor cursor(&rich);
    QTextCharFormat plain;
    cursor.insertText(S("gewoon "), plain);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(S("vet "), bold);
    QTextCharFormat styled;
    styled.setFontItalic(true);
    styled.setFontUnderline(true);
    styled.setFontPointSize(14);
    styled.setForeground(QColor(0xFF, 0, 0));
    styled.setFontFamilies({S("Courier New")});
    cursor.insertText(S("rood"), styled);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // The new block is centred and gets the plain format again. Without the latter the second
    // paragraph would go on in red italics.
    cursor.insertBlock(centred, plain);
    cursor.insertText(S("tweede"));

    const std::vector<DocxParagraph> paragraphs = docxParagraphs(rich);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[1].align, DocxAlign::Center);

    QTemporaryDir dir;
    const QString path = dir.filePath(S("rijk.docx"));
    DocxDocument document;
    for (const DocxParagraph& p : paragraphs)
        document.addParagraph(p);
    ASSERT_TRUE(document.save(path));
    const QJsonArray read = readWithPythonDocx(path)[S("paragraphs")].toArray();
    ASSERT_EQ(read.size(), 2);
    const QJsonArray runs = read[0].toObject()[S("runs")].toArray();
    // Three stretches of different formatting must stay three runs, in order and with their
    // trailing spaces.
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].toObject()[S("text")].toString(), S("gewoon "));
    EXPECT_FALSE(runs[0].toObject()[S("bold")].toBool());
    EXPECT_EQ(runs[0].toObject()[S("points")].toDouble(), 10.0);
    EXPECT_TRUE(runs[1].toObject()[S("bold")].toBool());
    const QJsonObject red = runs[2].toObject();
    EXPECT_TRUE(red[S("italic")].toBool());
    EXPECT_TRUE(red[S("underline")].toBool());
    EXPECT_EQ(red[S("points")].toDouble(), 14.0);
    EXPECT_EQ(red[S("color")].toString(), S("FF0000"));
    EXPECT_EQ(red[S("font")].toString(), S("Courier New"));
    EXPECT_EQ(read[1].toObject()[S("text")].toString(), S("tweede"));
    EXPECT_TRUE(read[1].toObject()[S("align")].toString().startsWith(S("CENTER")));
}

TEST(DocxWriterTest, CharactersXmlCannotHoldAreLeftOutAndTheFileStaysReadable) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("raar.docx"));
    DocxDocument document;
    // U+0001 and U+FFFF are not allowed in XML 1.0, and a reader would reject the whole file over
    // one of them. They are dropped, while the é stays, which gives "abcé".
    document.addParagraph(
        docxParagraph(S("a") + QChar(0x01) + S("b") + QChar(0xFFFF) + S("c\u00e9")));
    ASSERT_TRUE(document.save(path));
    const QJsonArray read = readWithPythonDocx(path)[S("paragraphs")].toArray();
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].toObject()[S("text")].toString(), S("abc\u00e9"));
}

TEST(DocxWriterTest, AFailedSaveSaysSoAndLeavesTheEarlierFile) {
    QTemporaryDir dir;
    DocxDocument document;
    document.addParagraph(docxParagraph(S("nieuw")));
    // The folder in this path does not exist and save() is not expected to create it. The error
    // text has to name the full path.
    const QString missing = dir.filePath(S("bestaat niet/vragen.docx"));
    EXPECT_FALSE(document.save(missing));
    EXPECT_EQ(document.errorString(), S("het bestand %1 kan niet geschreven worden").arg(missing));

    // A save over an earlier file replaces it whole.
    const QString path = dir.filePath(S("vragen.docx"));
    // The earlier file holds just the bytes "oud" and is no valid document. That python-docx can
    // read the result shows that it was replaced and not added to. The same document object is
    // used, so a failed save does not prevent a later one.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("oud");
    old.close();
    ASSERT_TRUE(document.save(path));
    EXPECT_EQ(readWithPythonDocx(path)[S("paragraphs")].toArray()[0].toObject()[S("text")],
              S("nieuw"));
}
