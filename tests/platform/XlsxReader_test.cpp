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

QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Runs a Python script with openpyxl, the independent writer.
void runPython(const QString& script, const QStringList& args) {
    QProcess python;
    python.start(S("/usr/bin/python3"), QStringList{S("-c"), script} + args);
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

QByteArray xml(const char* body) {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + body;
}

// A package of one sheet, written by hand: the forms other writers use.
std::unique_ptr<XlsxMemoryPackage> handMade(const char* sheet, const char* shared = nullptr) {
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
    if (shared)
        package->members.insert(S("xl/sharedStrings.xml"), xml(shared));
    return package;
}

TEST(XlsxReaderTest, ReadsWhatOpenpyxlWrote) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("terug.xlsx"));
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
    EXPECT_EQ(sheet->rowCount(), 9);
    EXPECT_EQ(sheet->colCount(), 8);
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
    EXPECT_EQ(sheet->value(5, 6).kind, XlsxValue::Kind::Error);
    EXPECT_EQ(sheet->value(5, 6).text, S("#DIV/0!"));
    // A formula without a stored result (openpyxl computes nothing) has no value.
    EXPECT_EQ(sheet->value(7, 6).kind, XlsxValue::Kind::Empty);
}

TEST(XlsxReaderTest, ReadsBackOurOwnWorkbook) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("eigen.xlsx"));
    {
        platform::XlsxWorkbook book(path);
        platform::XlsxSheet sheet = book.addSheet(S("Prijsaanvraag"));
        sheet.writeString(0, 0, S("t12-3-2026 10:15:00"));
        sheet.writeNumber(5, 3, 1234.75);
        sheet.writeFormula(5, 6, S("=D6*F6"));
        platform::XlsxFormat open;
        open.locked = false;
        sheet.writeBlank(5, 5, open);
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
    EXPECT_EQ(sheet->rowCount(), 6);
    EXPECT_EQ(sheet->colCount(), 7);
}

TEST(XlsxReaderTest, InlineAndRichStringsCellsWithoutReferencesAndTheActiveSheet) {
    XlsxReader reader;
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
    EXPECT_EQ(empty->rowCount(), 0);
    const auto sheet = reader.readSheet(1);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->text(1, 1), S("in regel"));
    EXPECT_EQ(sheet->text(1, 2), S("kara"));
    EXPECT_EQ(sheet->text(1, 3), S("")); // a string index beyond the table
    EXPECT_EQ(sheet->text(2, 0), S("berekend"));
    EXPECT_EQ(sheet->text(2, 1), S("FOUT"));
    EXPECT_EQ(sheet->text(2, 2), S("ONWAAR"));
    EXPECT_EQ(sheet->text(2, 3), S("abc"));
    EXPECT_EQ(sheet->text(2, 4), S("7"));
    EXPECT_EQ(sheet->rowCount(), 3);
    EXPECT_EQ(sheet->colCount(), 5);
}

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
        ASSERT_TRUE(reader.open(handMade(c.sheet))) << c.what;
        EXPECT_FALSE(reader.readSheet(1)) << c.what;
        EXPECT_EQ(reader.error(), S(c.error)) << c.what;
    }
    EXPECT_FALSE(reader.readSheet(2));
    auto noWorkbook = std::make_unique<XlsxMemoryPackage>();
    EXPECT_FALSE(reader.open(std::move(noWorkbook)));
}

} // namespace
