/*
 * Checks what the xlsx reader makes of workbooks from openpyxl, from the platform's own writer,
 * from XML written by hand in a memory package, and from small zips that unpack big. A test opens
 * the workbook first and then reads a sheet by its index; after a refusal it looks at the reader's
 * error text. Rows, columns and sheets count from 0, and cells are compared as Dutch text, with a
 * decimal comma. The cost test reads in a helper process instead, so that time and memory can be
 * measured. Python 3 with openpyxl must be installed at the path that runPython starts.
 */
#include "ReaderCost.h"
#include "TestEnvironment.h"

#include "platform/XlsxReader.h"
#include "platform/XlsxWriter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::XlsxMemoryPackage;
using platform::XlsxReader;
using platform::XlsxSheetValues;
using platform::XlsxValue;

namespace {

// The text ends at the first NUL, as a C string does, so a test that needs a NUL inside its text
// has to build the QString with an explicit length instead.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Runs a Python script with openpyxl, the independent writer.
void runPython(const QString& script, const QStringList& args) {
    // A failed ASSERT returns from this helper only, which is why it returns void; the calling
    // test runs on and has to notice a missing file by itself.
    QProcess python;
    // Python hands what follows the script to it as sys.argv from index 1, so the first of args is
    // sys.argv[1].
    python.start(S("/usr/bin/python3"), QStringList{S("-c"), script} + args);
    // False both when the interpreter cannot be started and when it has not ended within 60
    // seconds. The exit code below has a meaning only once this holds.
    ASSERT_TRUE(python.waitForFinished(60000));
    // An uncaught Python exception, such as a failed import of openpyxl, ends with a nonzero code,
    // and its traceback on stderr becomes the failure message.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// An XML declaration may stand only at the very start of a document, so the body is appended to it
// and must not bring one of its own.
QByteArray xml(const char* body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

// A package of one sheet, written by hand: the forms other writers use.
std::unique_ptr<XlsxMemoryPackage> handMade(const char* sheet, const char* shared = nullptr) {
    // The sheet passed in is the second one, index 1, and activeTab makes it the active one too;
    // index 0 is an empty sheet. The relationship ids lead from sheet name to member. One target
    // is relative to the folder of workbook.xml and the other starts at the package root, so both
    // forms must resolve before a test can read its sheet.
    auto package = std::make_unique<XlsxMemoryPackage>();
    package->members.insert(
        S("xl/workbook.xml"),
        xml("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<bookViews><workbookView activeTab=\"1\"/></bookViews><sheets>"
            "<sheet name=\"Eerste\" sheetId=\"1\" r:id=\"rId7\"/>"
            "<sheet name=\"Prijsaanvraag\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>"));
    package->members.insert(
        S("xl/_rels/workbook.xml.rels"),
        xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
            "relationships\"><Relationship Id=\"rId7\" Target=\"worksheets/a.xml\"/>"
            "<Relationship Id=\"rId8\" Target=\"/xl/worksheets/b.xml\"/></Relationships>"));
    package->members.insert(S("xl/worksheets/a.xml"), xml("<worksheet><sheetData/></worksheet>"));
    package->members.insert(S("xl/worksheets/b.xml"), xml(sheet));
    // Without shared strings the member is left out altogether, not added empty, so opening must
    // not depend on its presence.
    if (shared)
        package->members.insert(S("xl/sharedStrings.xml"), xml(shared));
    return package;
}

// Typed values from another writer must come out as the text a Dutch user sees, while the value
// behind that text stays available.
TEST(XlsxReaderTest, ReadsWhatOpenpyxlWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("terug.xlsx"));
    // The quoted '4711' is stored as a string and the bare 17 as a number, yet both must read as
    // plain digits. openpyxl stores the text '#DIV/0!' as an error cell, and G8 as a formula
    // without a result.
    runPython(S("import sys, openpyxl\n"
                "b = openpyxl.Workbook(); s = b.active; s.title = 'Prijsaanvraag'\n"
                "s['A2'] = '@afprijsstaat'; s['A3'] = '4711'; s['D6'] = 12.5\n"
                "s['F6'] = 3; s['G6'] = '#DIV/0!'; s['H6'] = 'prijs incl. \u20ac stort'\n"
                "s['C7'] = 'TOTAAL'; s['G7'] = 1e20; s['B8'] = True; s['E9'] = -0.25\n"
                "s['A6'] = 17; s['G8'] = '=D6*F6'\n"
                "b.save(sys.argv[1])\n"),
              {path});
    XlsxReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error().toStdString();
    EXPECT_EQ(reader.sheetNames(), QStringList({S("Prijsaanvraag")}));
    const auto sheet = reader.readSheet(reader.activeSheet());
    ASSERT_TRUE(sheet);
    // The counts are one past the last index in use: E9 is the lowest cell, row index 8, and H6
    // the rightmost, column index 7, which gives 9 rows and 8 columns.
    EXPECT_EQ(sheet->rowCount(), 9);
    EXPECT_EQ(sheet->colCount(), 8);
    // The cell name is only the label of a failure; row and col do the lookup, so D6 is 5, 3. A1
    // lies inside the sheet but was never written and Z99 lies outside its 9 by 8 cells: both must
    // give an empty text, not a failure. G7 shows that 1e20 is written out without an exponent.
    struct Case {
        const char* cell;
        int row, col;
        const char* text;
    } cases[] = {
        {"A2", 1, 0, "@afprijsstaat"},
        {"A3", 2, 0, "4711"},
        {"A6", 5, 0, "17"},
        {"D6", 5, 3, "12,5"},
        {"F6", 5, 5, "3"},
        {"G6", 5, 6, "FOUT"},
        {"H6", 5, 7, "prijs incl. \u20ac stort"},
        {"G7", 6, 6, "100000000000000000000"},
        {"B8", 7, 1, "WAAR"},
        {"E9", 8, 4, "-0,25"},
        {"A1", 0, 0, ""},
        {"Z99", 98, 25, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheet->text(c.row, c.col), S(c.text)) << c.cell;
    // text() shows FOUT for an error cell, but the value keeps the original code, so a caller can
    // still tell which error it was.
    EXPECT_EQ(sheet->value(5, 6).kind, XlsxValue::Kind::Error);
    EXPECT_EQ(sheet->value(5, 6).text, S("#DIV/0!"));
    // A formula without a stored result (openpyxl computes nothing) has no value.
    EXPECT_EQ(sheet->value(7, 6).kind, XlsxValue::Kind::Empty);
}

TEST(XlsxReaderTest, ReadsBackOurOwnWorkbook) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("eigen.xlsx"));
    {
        // The writer lives in a block of its own, so that it is closed and gone before the reader
        // opens the same path.
        platform::XlsxWorkbook book(path);
        platform::XlsxSheet sheet = book.addSheet(S("Prijsaanvraag"));
        // A string that resembles a date and time must stay the string it is, leading t included.
        sheet.writeString(0, 0, S("t12-3-2026 10:15:00"));
        sheet.writeNumber(5, 3, 1234.75);
        sheet.writeFormula(5, 6, S("=D6*F6"));
        platform::XlsxFormat open;
        open.locked = false;
        sheet.writeBlank(5, 5, open);
        // Sheet protection restricts editing and does not encrypt the cells, so the reader is
        // expected to read them without being given the password.
        sheet.protect(S("wolmerpank"));
        ASSERT_TRUE(book.close()) << book.errorString().toStdString();
    }
    XlsxReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error().toStdString();
    const auto sheet = reader.readSheet(0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(0, 0), S("t12-3-2026 10:15:00"));
    EXPECT_EQ(sheet->text(5, 3), S("1234,75"));
    // libxlsxwriter stores 0 as the formula's result; the blank input cell
    // holds nothing.
    EXPECT_EQ(sheet->text(5, 6), S("0"));
    EXPECT_EQ(sheet->text(5, 5), S(""));
    // The formula in G6, at 5, 6, is the last cell in both directions, hence 6 rows and 7 columns.
    EXPECT_EQ(sheet->rowCount(), 6);
    EXPECT_EQ(sheet->colCount(), 7);
}

// References are optional in the file format: a cell without one follows the cell before it, and a
// row without a number follows the row before it.
TEST(XlsxReaderTest, InlineAndRichStringsCellsWithoutReferencesAndTheActiveSheet) {
    XlsxReader reader;
    // The first row is numbered 2, index 1, and starts at B2, so its two unnumbered cells land in
    // C2 and D2. The next row becomes index 2 and starts again at column A. Shared string 1
    // consists of the runs "ka" and "ra"; the phonetic text in rPh is a reading aid and must not
    // be added to it.
    ASSERT_TRUE(reader.open(handMade(
        "<worksheet><sheetData>"
        "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>in</t><r><t xml:space=\"preserve\"> "
        "regel</t></r></is></c><c t=\"s\"><v>1</v></c><c t=\"s\"><v>99</v></c></row>"
        "<row><c t=\"str\"><f>A1</f><v>berekend</v></c><c t=\"e\"><v>#N/A</v></c>"
        "<c t=\"b\"><v>0</v></c><c><v>abc</v></c><c t=\"n\"><v> 7 </v></c></row>"
        "</sheetData></worksheet>",
        "<sst><si><t>eerste</t></si><si><r><t>ka</t></r><r><t>ra</t></r>"
        "<rPh><t>KANA</t></rPh></si></sst>")))
        << reader.error().toStdString();
    EXPECT_EQ(reader.activeSheet(), 1);
    EXPECT_EQ(reader.sheetNames(), QStringList({S("Eerste"), S("Prijsaanvraag")}));
    const auto empty = reader.readSheet(0);
    ASSERT_TRUE(empty);
    // A sheet without cells is read as an empty sheet, which differs from a failed read: the
    // result exists and has no rows.
    EXPECT_EQ(empty->rowCount(), 0);
    const auto sheet = reader.readSheet(1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(1, 1), S("in regel"));
    EXPECT_EQ(sheet->text(1, 2), S("kara"));
    EXPECT_EQ(sheet->text(1, 3), S("")); // a string index beyond the table
    EXPECT_EQ(sheet->text(2, 0), S("berekend"));
    EXPECT_EQ(sheet->text(2, 1), S("FOUT"));
    EXPECT_EQ(sheet->text(2, 2), S("ONWAAR"));
    // The cell has no type and so counts as numeric, but "abc" is no number; its text is kept
    // instead of being dropped or read as 0. In the cell after it the blanks around 7 do
    // disappear.
    EXPECT_EQ(sheet->text(2, 3), S("abc"));
    EXPECT_EQ(sheet->text(2, 4), S("7"));
    EXPECT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->colCount(), 5);
}

// A refusal can come at two moments: open() fails for a package that is no workbook, readSheet()
// for a sheet that is damaged or too large.
TEST(XlsxReaderTest, RefusesWhatIsNoWorkbookOrTooLarge) {
    QTemporaryDir dir;
    const QString text = dir.filePath(S("geen.xlsx"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("dit is geen zip");
    file.close();
    XlsxReader reader;
    EXPECT_FALSE(reader.open(text));
    EXPECT_TRUE(reader.error().contains(S("is geen excel werkmap")));
    EXPECT_FALSE(reader.open(dir.filePath(S("weg.xlsx"))));

    // The last column of a sheet is XFD and the last row 1048576, so XFE1 and row 1048577 are each
    // exactly one too far. A reference with the digit before the letter gives no valid position
    // and is expected to get the same message. In the last case the row closes while its cell is
    // still open.
    struct Case {
        const char* what;
        const char* sheet;
        const char* error;
    } cases[] = {
        {"beyond the last column",
         "<worksheet><sheetData><row><c r=\"XFE1\"><v>1</v></c></row>"
         "</sheetData></worksheet>",
         "het werkblad Prijsaanvraag is te groot"},
        {"beyond the last row",
         "<worksheet><sheetData><row r=\"1048577\"><c><v>1</v></c>"
         "</row></sheetData></worksheet>",
         "het werkblad Prijsaanvraag is te groot"},
        {"a broken reference",
         "<worksheet><sheetData><row><c r=\"1A\"><v>1</v></c></row>"
         "</sheetData></worksheet>",
         "het werkblad Prijsaanvraag is te groot"},
        {"broken XML", "<worksheet><sheetData><row><c><v>1</v></row>",
         "het werkblad Prijsaanvraag is beschadigd"},
    };
    for (const Case& c : cases) {
        // Opening succeeds even for the broken sheets, because their contents are judged only when
        // read. One reader serves the whole table, so each open has to replace what the previous
        // workbook and its error left behind.
        ASSERT_TRUE(reader.open(handMade(c.sheet))) << c.what;
        EXPECT_FALSE(reader.readSheet(1)) << c.what;
        EXPECT_EQ(reader.error(), S(c.error)) << c.what;
    }
    // The workbook opened last has sheets 0 and 1, so index 2 is just past the end and must give
    // no sheet.
    EXPECT_FALSE(reader.readSheet(2));
    // A package without members has no xl/workbook.xml to start from. The reader takes over
    // ownership of the package, hence the move.
    auto noWorkbook = std::make_unique<XlsxMemoryPackage>();
    EXPECT_FALSE(reader.open(std::move(noWorkbook)));
}

// Strings may carry characters XML cannot hold as "_xHHHH_"; a literal
// "_x" of that form is written "_x005F_x". Both in shared and in inline
// strings, as the file format describes them.
TEST(XlsxReaderTest, DecodesEscapedCharactersInStrings) {
    XlsxReader reader;
    ASSERT_TRUE(
        reader.open(handMade("<worksheet><sheetData><row r=\"1\">"
                             "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>2</v></c>"
                             "<c r=\"D1\" t=\"inlineStr\"><is><t>x_x000D__x000a_y</t></is></c>"
                             "<c r=\"E1\" t=\"inlineStr\"><is><t>_x00zz_ _x41_ _X0041_</t></is></c>"
                             "</row></sheetData></worksheet>",
                             "<sst><si><t>a_x0013_b</t></si><si><t>_x005F_x0041_</t></si>"
                             "<si><r><t>_x00</t></r><r><t>41_</t></r></si></sst>")));
    const auto sheet = reader.readSheet(1);
    ASSERT_TRUE(sheet) << reader.error().toStdString();
    // The literal is split because a hexadecimal escape takes as many digits as follow: "\x13b" in
    // one piece would be a single escape, not the character 0x13 and a b.
    EXPECT_EQ(sheet->text(0, 0), S("a\x13"
                                   "b"));
    // Decoding goes over the text once. "_x005F_" becomes an underscore, which together with
    // "x0041_" spells an escape again, and that result must not be decoded to "A".
    EXPECT_EQ(sheet->text(0, 1), S("_x0041_"));
    EXPECT_EQ(sheet->text(0, 2), S("A")); // one string over two runs
    EXPECT_EQ(sheet->text(0, 3), S("x\r\ny"));
    // An escape needs a lower-case x and exactly four hexadecimal digits between underscores: "zz"
    // are no such digits, "41" is too short and "X" is the wrong case. The digits themselves may
    // be in either case, as "_x000a_" in D1 shows.
    EXPECT_EQ(sheet->text(0, 4), S("_x00zz_ _x41_ _X0041_")); // no escapes
}

// Elements nested inside a value or a string: read in a loop, not by
// recursion that would exhaust the stack, as deep as any workbook nests.
// Nested a million deep the sheet is damaged: refused at once, without the
// gigabytes the XML reader would keep for the open elements.
TEST(XlsxReaderTest, DeeplyNestedTextDoesNotExhaustTheStack) {
    for (const int depth : {500, 1000000}) {
        // The nested elements stand in the middle of the text, with characters outside and at the
        // deepest level. At depth 500 both parts must be joined, "1" and "2" into "12", so
        // skipping the nested content would fail as well.
        const QByteArray open = QByteArray("<b>").repeated(depth);
        const QByteArray close = QByteArray("</b>").repeated(depth);
        const QByteArray sheet = "<worksheet><sheetData><row><c><v>1" + open + "2" + close +
                                 "</v></c><c t=\"inlineStr\"><is><t>a" + open + "b" + close +
                                 "</t></is></c></row></sheetData></worksheet>";
        XlsxReader reader;
        ASSERT_TRUE(reader.open(handMade(sheet.constData())));
        const auto values = reader.readSheet(1);
        // The bound only separates the two depths of this loop. The deep package still opens; it
        // is reading the sheet that must fail.
        if (depth > 512) {
            EXPECT_FALSE(values);
            EXPECT_TRUE(reader.error().endsWith(S("is beschadigd")))
                << reader.error().toStdString();
            continue;
        }
        ASSERT_TRUE(values) << reader.error().toStdString();
        EXPECT_EQ(values->text(0, 0), S("12"));
        EXPECT_EQ(values->text(0, 1), S("ab"));
    }
}

// Whatever text is written into a workbook comes back as it was: control
// characters, a NUL inside the text, lone surrogates, characters XML
// excludes, and literal texts that look like escapes.
TEST(XlsxReaderTest, WrittenTextsReadBackAsTheyWere) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("teksten.xlsx"));
    // The fourth text needs its first underscore escaped. U+0010 is written as "_x0010_", so
    // unescaped the file would hold "_x0000_x0010_00", and a reader would take "_x0000_" for a NUL
    // and leave "x0010_00". The second text is built with a length of 3 because its middle
    // character is a NUL.
    const QString texts[] = {
        S("regel\x13"
          "een"),
        QString::fromUtf16(u"a\0b", 3),
        S("_x0041_ en _x005F_"),
        S("_x0000\x10"
          "00"), // the next escape must not close the literal
        S("tab\tnieuwe\nregel\r\nterug"),
        QString(QChar(0xD800)) + S("los"),
        QString(QChar(0xFFFE)) + QChar(0xFFFF),
        S("\u20ac 12,50 \U0001F600"),
    };
    {
        platform::XlsxWorkbook book(path);
        platform::XlsxSheet sheet = book.addSheet(S("Prijsaanvraag"));
        for (int i = 0; i < int(std::size(texts)); ++i) {
            sheet.writeString(i, 0, texts[i]);
            // The same text goes in by a second way, as a merged range over columns 1 and 2. Such
            // a range keeps its text in its first cell, so it is read back from column 1.
            sheet.mergeRange(i, 1, i, 2, texts[i]);
        }
        ASSERT_TRUE(book.close()) << book.errorString().toStdString();
    }
    XlsxReader reader;
    ASSERT_TRUE(reader.open(path)) << reader.error().toStdString();
    const auto sheet = reader.readSheet(0);
    ASSERT_TRUE(sheet) << reader.error().toStdString();
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(sheet->text(i, 0), texts[i]) << i;
        EXPECT_EQ(sheet->text(i, 1), texts[i]) << i;
    }
}

// A number shows as its format shows it: dates (built-in and own formats)
// in the shown date pattern, times as times, everything else as a number.
TEST(XlsxReaderTest, DatesShowInTheShownDatePattern) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("datums.xlsx"));
    const QString path1904 = dir.filePath(S("datums1904.xlsx"));
    // Both files get the same dates, but one counts its days from 1900 and the other from 1904. 1
    // March 2025 is stored as 45717 in the first and as 44255 in the second, so the reader must
    // heed the workbook's epoch to show the same text for both.
    runPython(S("import sys, datetime, openpyxl\n"
                "for path, epoch in ((sys.argv[1], False), (sys.argv[2], True)):\n"
                "    b = openpyxl.Workbook(); s = b.active\n"
                "    if epoch: b.epoch = openpyxl.utils.datetime.CALENDAR_MAC_1904\n"
                "    def put(cell, value, fmt):\n"
                "        s[cell] = value; s[cell].number_format = fmt\n"
                "    put('A1', datetime.date(2025, 3, 1), 'mm-dd-yy')\n"
                "    put('A2', datetime.date(2025, 12, 24), 'dd/mm/yyyy')\n"
                "    put('A3', datetime.date(2025, 3, 1), '[$-413]d\\\\ mmmm\\\\ yyyy;@')\n"
                "    put('A4', datetime.datetime(2025, 3, 1, 14, 30), 'd-m-yyyy h:mm')\n"
                "    put('A5', datetime.time(9, 5, 7), 'h:mm:ss')\n"
                "    put('A6', 1.5, '[h]:mm')\n"
                "    put('A7', 45717, '0 \"dagen\"')\n"
                "    put('A8', 0.25, '0%')\n"
                "    put('A9', 12.5, '#,##0.00 [$\\u20ac-413]')\n"
                "    put('A10', 45717, 'General')\n"
                "    put('A11', -5, 'dd-mm-yyyy')\n"
                "    b.save(path)\n"),
              {path, path1904});
    for (const QString& file : {path, path1904}) {
        XlsxReader reader;
        ASSERT_TRUE(reader.open(file)) << reader.error().toStdString();
        const auto sheet = reader.readSheet(0);
        ASSERT_TRUE(sheet) << reader.error().toStdString();
        // An entry stands for the row of the same index, and nullptr skips the comparison of
        // texts. Only dates and clock times follow their format: the duration 1.5 in [h]:mm stays
        // "1,5" instead of 36:00, 0.25 in 0% stays "0,25", and the euro format adds no sign to
        // "12,5".
        const char* expected[] = {"1-3-2025", "24-12-2025", "1-3-2025", "1-3-2025 14:30",
                                  "9:05:07",  "1,5",        nullptr,    "0,25",
                                  "12,5",     nullptr,      nullptr};
        for (int row = 0; row < int(std::size(expected)); ++row)
            if (expected[row]) {
                EXPECT_EQ(sheet->text(row, 0), S(expected[row])) << row << file.toStdString();
            }
        // The format of A7 has a quoted word that starts with a d. Quoted text is no date code, so
        // 45717 must remain a number and not turn into 1 March 2025.
        EXPECT_EQ(sheet->value(6, 0).kind, XlsxValue::Kind::Number);
        // A negative number is no date: it shows as the number it is.
        EXPECT_EQ(sheet->text(10, 0).left(1), S("-"));
    }
    // The variable sets the pattern in which dates are shown. Cell A1, stored with a different
    // format of its own, must now follow it with two-digit day and month and slashes.
    qputenv("VORPLANDO_SHORT_DATE", "dd/MM/yyyy");
    XlsxReader reader;
    ASSERT_TRUE(reader.open(path));
    EXPECT_EQ(reader.readSheet(0)->text(0, 0), S("01/03/2025"));
    // The environment belongs to the whole process, so the variable is removed again to keep it
    // from changing the dates in tests that run later.
    qunsetenv("VORPLANDO_SHORT_DATE");
}

// Writes an xlsx package with Python's zipfile (deflated), members given as
// Python expressions, so that a test can make a small file that unpacks big.
void zipPackage(const QString& path, const QString& members) {
    // The members are pasted in as Python statements, so they must start at the left margin and
    // write to z. The package has no relationships, and its sheet goes under the usual name
    // xl/worksheets/sheet1.xml. Closing z writes the zip's directory, without which the file
    // cannot be opened.
    runPython(S("import sys, zipfile\n"
                "z = zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED)\n"
                "wb = ('<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                "main\"><sheets><sheet name=\"Prijsaanvraag\" sheetId=\"1\"/></sheets>"
                "</workbook>')\n"
                "z.writestr('xl/workbook.xml', wb)\n") +
                  members + S("\nz.close()\n"),
              {path});
}

// Small files that declare millions of cells or unpack to more than a
// workbook may: refused, or read, at a cost bounded by what the caller reads,
// not by what the file declares. The bytes are counted as they unpack, all
// members together.
TEST(XlsxReaderTest, SmallFilesThatDeclareMillionsOfCellsStayCheap) {
    QTemporaryDir dir;
    // The first case makes 256 rows of 16384 cells, 4,194,304 in all. The two members of 40 MiB
    // hide their bulk in XML comments, so only counting unpacked bytes reveals it. In the sheet
    // with notes column J is filled too, yet "5000 x 1" is expected: cells right of the columns
    // read must not widen the result.
    struct Case {
        const char* what;
        const char* members;
        const char* error; // nullptr: read; else the message or its start
        int rows = 0;      // of a sheet that is read
    } cases[] = {
        {"4 million cells far right of the columns read",
         "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + "
         "'<row>' + '<c><v>0</v></c>' * 16384 + '</row>' * 1 + "
         "('<row>' + '<c><v>0</v></c>' * 16384 + '</row>') * 255 + "
         "'</sheetData></worksheet>')",
         "het werkblad Prijsaanvraag is te groot"},
        {"4 million rows of one cell",
         "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + "
         "'<row><c><v>1</v></c></row>' * 2400000 + '</sheetData></worksheet>')",
         "het werkblad Prijsaanvraag is te groot"},
        {"a cell far below",
         "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + "
         "'<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"200000\"><c r=\"A200000\">"
         "<v>1</v></c></row>' + '<row><c><v>0</v></c></row>' * 2000000 + "
         "'</sheetData></worksheet>')",
         "het werkblad Prijsaanvraag is te groot"},
        {"two members that together unpack beyond the workbook's cap",
         "z.writestr('xl/sharedStrings.xml', '<sst><!--' + 'a' * (40 << 20) + "
         "'--><si><t>a</t></si></sst>')\n"
         "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row><c t=\"s\">"
         "<v>0</v></c></row></sheetData><!--' + 'b' * (40 << 20) + '--></worksheet>')",
         // A file of some 100 KB may unpack to a hundred times itself.
         "de werkmap is te groot: uitgepakt meer dan "},
        {"a sheet with a few notes right of the lines",
         "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData>' + "
         "''.join('<row r=\"%d\"><c r=\"A%d\"><v>%d</v></c><c r=\"J%d\"><v>1</v></c></row>'"
         " % (r, r, r, r) for r in range(1, 5001)) + '</sheetData></worksheet>')",
         nullptr, 5000},
        {"millions of shared strings of which the sheet uses one",
         "z.writestr('xl/sharedStrings.xml', '<sst>' + '<si><t>a</t></si>' * 3900000 + "
         "'</sst>')\n"
         "z.writestr('xl/worksheets/sheet1.xml', '<worksheet><sheetData><row><c t=\"s\">"
         "<v>5</v></c></row></sheetData></worksheet>')",
         nullptr, 1},
    };
    for (const Case& c : cases) {
        // The cases share one path; Python opens it in mode 'w', which replaces the file of the
        // case before.
        const QString path = dir.filePath(S("groot.xlsx"));
        zipPackage(path, S(c.members));
        // Guards the premise of the test: the file on disk stays under 200 KiB, so a high cost can
        // come only from what it unpacks to or declares.
        EXPECT_LT(QFile(path).size(), 200 * 1024) << c.what;
        // Read as the pricing sheet is read, in a process of its own.
        const testsupport::ReaderCost cost = testsupport::readerCost(S("werkmap-a-h"), path);
        ASSERT_TRUE(cost.finished) << c.what << cost.outcome.toStdString();
        // Only the start is compared, since the message about the unpacked size goes on with an
        // amount after "meer dan ".
        if (c.error)
            EXPECT_TRUE(cost.outcome.startsWith(S(c.error)))
                << c.what << cost.outcome.toStdString();
        else
            EXPECT_EQ(cost.outcome, S("gelezen %1 x 1").arg(c.rows)) << c.what;
        // Before, the first of these took 6.5 s and 481 MB.
        EXPECT_LT(cost.cpuSeconds, testsupport::kMostCpuSeconds) << c.what;
        // The helper's own memory is subtracted, so the limit applies to what reading this
        // workbook adds and not to the size of the process and its libraries.
        EXPECT_LT(cost.peakMb - testsupport::helperBaselineMb(), testsupport::kMostGrowthMb)
            << c.what;
    }
}

} // namespace
