#include "TestEnvironment.h"

#include "comparison/pricing/PricingReadBack.h"
#include "comparison/pricing/PricingSheet.h"
#include "comparison/sheet/ComparisonSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Failures name the texts.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace comparison;
using platform::StringGrid;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

QJsonObject readWithOpenpyxl(const QString& path) {
    QProcess python;
    python.start(S("/usr/bin/python3"),
                 {testsupport::sourcePath(S("tests/requests/xlsx_facts.py")), path});
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

// Fills cells of a workbook with openpyxl, as a subcontractor would, and
// saves it under another name (the protection stays).
void fillIn(const QString& from, const QString& to, const QJsonObject& values) {
    QProcess python;
    python.start(S("/usr/bin/python3"),
                 {S("-c"),
                  S("import sys, json, openpyxl\n"
                    "b = openpyxl.load_workbook(sys.argv[1]); s = b.worksheets[0]\n"
                    "for k, v in json.loads(sys.argv[3]).items(): s[k] = v\n"
                    "b.save(sys.argv[2])\n"),
                  from, to, QString::fromUtf8(QJsonDocument(values).toJson())});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

// Runs a script with openpyxl over a workbook: argv[1] in, argv[2] out.
void python(const QString& script, const QStringList& args) {
    QProcess p;
    p.start(S("/usr/bin/python3"), QStringList{S("-c"), script} + args);
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

class PricingSheetTest : public testing::Test {
protected:
    void SetUp() override {
        s.werkgrid_opbouwen(30);
        const char* headings[] = {"kode", "omschrijving", "hoeveelheid", "ehd"};
        for (int i = 0; i < 4; ++i)
            s.werkgrid.setCell(sheet::ColCode + i, sheet::RowHeader, S(headings[i]));
        // Row 11 stays empty; then two lines, a subtotal and a third line.
        line(12, "21.1", "metselwerk", "12,5", "m2");
        line(13, "21.2", "voegwerk", "1.000", "m2");
        s.werkgrid.setCell(sheet::ColLabels, 14, sheet::Subtotal);
        s.werkgrid.setCell(sheet::ColDescription, 14, S("subtotaal"));
        line(15, "21.3", "lateien", "ca. 4", "st");
        s.repairLineIds();
    }
    void line(int row, const char* code, const char* description, const char* quantity,
              const char* unit) {
        s.werkgrid.setCell(sheet::ColCode, row, S(code));
        s.werkgrid.setCell(sheet::ColDescription, row, S(description));
        s.werkgrid.setCell(sheet::ColQuantity, row, S(quantity));
        s.werkgrid.setCell(sheet::ColUnit, row, S(unit));
    }
    QString id(int row) const { return s.werkgrid.cell(sheet::ColLineId, row); }

    QString writeBase() {
        const QString path = dir.filePath(PricingSheet::baseFileName(S("Metsel/werk #2")));
        PricingHeader header{S("12-3-2026 10:15:00"), S("7"),
                             S("21.00.00"),           S("School"),
                             S("Metsel/werk #2"),     PricingSheet::headings(s)};
        QString error;
        EXPECT_TRUE(PricingSheet::write(path, header, PricingSheet::lines(s), &error))
            << error.toStdString();
        return path;
    }

    // The review of a returned workbook as the read-back window shows it.
    StringGrid review(const QString& path) {
        StringGrid g;
        EXPECT_EQ(PricingReadBack::read(path, g), QString());
        EXPECT_EQ(PricingReadBack::identityRefusal(g, S("7"), S("21.00.00")), QString());
        PricingReadBack::normalise(g);
        PricingReadBack::compare(g, s);
        return g;
    }
    // The review row of the sheet's line at `row`; -1 when none.
    static int reviewRow(const StringGrid& g, const QString& id) {
        for (int r = review::FirstLine; r < g.rowCount(); ++r)
            if (g.cell(review::Id, r) == id)
                return r;
        return -1;
    }

    ComparisonSheet s;
    QTemporaryDir dir;
};

TEST_F(PricingSheetTest, NamesAreCleanedAndTheKeyComesFromTheFileNameOnly) {
    EXPECT_EQ(PricingSheet::baseFileName(S("Metsel/werk #2")),
              S("afprijsstaat voor Metselwerk 2.xlsx"));
    EXPECT_EQ(PricingSheet::copyFileName(S("Bouw \"De Vries\" <B.V.>? "), S("44")),
              S("afprijsstaat voor Bouw De Vries B.V.(#44#).xlsx"));
    EXPECT_EQ(PricingSheet::keyOfFile(S("/home/(#9#)/afprijsstaat voor Bouw(#44#).xlsx")), S("44"));
    EXPECT_EQ(PricingSheet::keyOfFile(S("/home/(#9#)/afprijsstaat.xlsx")), S(""));
    EXPECT_EQ(PricingSheet::keyOfFile(S("a(#12.xlsx")), S(""));
}

TEST_F(PricingSheetTest, TheWorkbookAsOpenpyxlReadsIt) {
    ASSERT_TRUE(PricingSheet::hasLines(s));
    const auto lines = PricingSheet::lines(s);
    ASSERT_EQ(lines.size(), 4u); // the empty row 11 and three lines, no subtotal
    EXPECT_EQ(lines[0].description, S(""));
    const QJsonObject facts = readWithOpenpyxl(writeBase());
    EXPECT_EQ(facts[S("sheets")].toArray(), QJsonArray({S("Prijsaanvraag")}));
    const QJsonObject cells = facts[S("cells")].toObject();
    const auto value = [&](const char* cell) {
        return cells[S(cell)].toObject()[S("value")];
    };
    struct Case {
        const char* cell;
        QJsonValue expected;
    } cases[] = {
        {"A1", S("t12-3-2026 10:15:00")},
        {"A2", S("@afprijsstaat")},
        {"A3", S("7")},
        {"A4", S("21.00.00")},
        {"B1", S("project: School")},
        {"B2", S("onderdeel: Metsel/werk #2")},
        {"B3", S("onderwerp: prijsaanvraag")},
        {"B5", S("kode")},
        {"E5", S("ehd")},
        {"F5", S("ehp")},
        {"G5", S("totaal")},
        {"H5", S("opmerkingen")},
        {"A7", id(12)},
        {"C7", S("metselwerk")},
        {"D7", 12.5},
        {"D8", 1000},
        {"D9", S("ca. 4")},
        {"G6", S("=IF(AND(ISNUMBER(D6),ISNUMBER(F6)),D6*F6,\"\")")},
        {"G9", S("=IF(AND(ISNUMBER(D9),ISNUMBER(F9)),D9*F9,\"\")")},
        {"C10", S("TOTAAL")},
        {"G10", S("=SUM(G6:G9)")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.cell), c.expected) << c.cell;
    EXPECT_TRUE(facts[S("protected")].toBool());
    EXPECT_TRUE(facts[S("passwordMatches")].toBool());
    EXPECT_FALSE(facts[S("showZeros")].toBool());
    // Only F to H of the lines take input.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QString cell = it.key();
        const int row = cell.mid(1).toInt();
        const bool input = QStringLiteral("FGH").contains(cell[0]) && row >= 6 && row <= 9;
        EXPECT_EQ(it.value().toObject()[S("locked")].toBool(), !input) << cell.toStdString();
    }
    EXPECT_TRUE(cells[S("B5")].toObject()[S("bold")].toBool());
    EXPECT_EQ(cells[S("G10")].toObject()[S("bottom")].toString(), S("double"));
    EXPECT_EQ(cells[S("G7")].toObject()[S("format")].toString(), S("#,##0"));
    const QJsonObject columns = facts[S("columns")].toObject();
    EXPECT_TRUE(columns[S("A")].toObject()[S("hidden")].toBool());
    EXPECT_EQ(columns[S("C")].toObject()[S("pixels")].toInt(), 460);
}

TEST_F(PricingSheetTest, AFilledInCopyReadsBackWithItsCheckCodes) {
    const QString base = writeBase();
    const QString back = dir.filePath(PricingSheet::copyFileName(S("Bouw"), S("44")));
    // Line 1 (empty row 11): a price without quantity; line 2 right, with a
    // total off by less than a half; line 3 right; line 4 a price that is
    // no number; a quantity changed by hand on line 3.
    fillIn(base, back,
           QJsonObject{{S("F6"), 5},
                       {S("F7"), 10},
                       {S("G7"), 125.4},
                       {S("H7"), S("incl. steigers")},
                       {S("F8"), 2.5},
                       {S("G8"), 2500},
                       {S("B8"), S("21.2a")},
                       {S("F9"), S("op aanvraag")},
                       {S("G9"), S("#VALUE!")}});
    StringGrid g;
    ASSERT_EQ(PricingReadBack::read(back, g), QString());
    EXPECT_EQ(PricingReadBack::identityRefusal(g, S("7"), S("21.00.00")), QString());
    EXPECT_EQ(PricingReadBack::identityRefusal(g, S("8"), S("21.00.00")),
              S("deze afprijslijst behoort niet tot dit project"));
    EXPECT_EQ(PricingReadBack::identityRefusal(g, S("7"), S("22.00.00")),
              S("deze afprijslijst behoort niet tot deze activiteit"));
    PricingReadBack::normalise(g);
    PricingReadBack::compare(g, s);
    ASSERT_EQ(g.rowCount(), 10);
    EXPECT_EQ(g.cell(review::Description, 9), S("TOTAAL"));
    struct Expect {
        int row;
        const char* total;
        const char* code;
    } expected[] = {{5, "", "3"}, {6, "125", ""}, {7, "2500", ""}, {8, "FOUT", "5"}};
    for (const Expect& e : expected) {
        EXPECT_EQ(g.cell(review::Total, e.row), S(e.total)) << e.row;
        EXPECT_EQ(g.cell(review::CheckCode, e.row), S(e.code)) << e.row;
    }
    EXPECT_EQ(g.cell(review::SheetCode, 7), S("21.2"));
    EXPECT_TRUE(PricingReadBack::hasCheckCodes(g));
    EXPECT_TRUE(PricingReadBack::canTake(g, 6));
    EXPECT_FALSE(PricingReadBack::canTake(g, 7)); // kode differs
    EXPECT_FALSE(PricingReadBack::canTake(g, 8));
    EXPECT_FALSE(PricingReadBack::canTake(g, 9)); // the total row

    // Taken into a new group for the subcontractor: prices land on their
    // own lines only.
    ASSERT_EQ(PricingReadBack::findGroup(s, S("e12")), -1);
    const int k = PricingReadBack::createGroup(s, S("e12"), S("Bouw"));
    EXPECT_EQ(PricingReadBack::findGroup(s, S("E12")), k);
    EXPECT_FALSE(PricingReadBack::hasInput(s, k, g, 6));
    ASSERT_TRUE(PricingReadBack::writeLine(s, k, g, 6));
    EXPECT_TRUE(PricingReadBack::hasInput(s, k, g, 6));
    EXPECT_EQ(s.werkgrid.cell(k + sheet::UnitPrice, 12), S("10"));
    EXPECT_EQ(s.werkgrid.cell(k + sheet::LineTotal, 12), S("125"));
    EXPECT_EQ(s.werkgrid.cell(k + sheet::Remarks, 12), S("incl. steigers"));
    for (int row = sheet::FirstLineRow; row < s.werkgrid.rowCount(); ++row)
        if (row != 12) {
            EXPECT_EQ(s.werkgrid.cell(k + sheet::LineTotal, row), S("")) << row;
        }
}

TEST_F(PricingSheetTest, AnIdOfAHeaderRowNeverLandsThere) {
    StringGrid g;
    g.setColCount(review::Columns);
    g.setRowCount(6);
    for (const char* id : {"1", "2", "6", "10", "", "999"}) {
        g.setCell(review::Id, 5, S(id));
        g.setCell(review::UnitPrice, 5, S("7"));
        EXPECT_FALSE(PricingReadBack::writeLine(s, sheet::FirstQuoteCol, g, 5)) << id;
    }
    for (int row = 0; row < sheet::FirstLineRow; ++row)
        EXPECT_NE(s.werkgrid.cell(sheet::FirstQuoteCol, row), S("7")) << row;
}

TEST_F(PricingSheetTest, AFileThatIsNoPricingSheet) {
    StringGrid g;
    EXPECT_FALSE(PricingReadBack::read(dir.filePath(S("weg.xlsx")), g).isEmpty());
    const QString other = dir.filePath(S("ander.xlsx"));
    QProcess python;
    python.start(S("/usr/bin/python3"),
                 {S("-c"),
                  S("import sys, openpyxl\nb = openpyxl.Workbook(); b.active['A2'] = "
                    "'iets'\nb.save(sys.argv[1])\n"),
                  other});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(PricingReadBack::read(other, g), QString());
    EXPECT_EQ(PricingReadBack::identityRefusal(g, S("7"), S("21.00.00")),
              S("dit is geen afprijslijst"));
}

// On paper landscape A4, one page across with the heading rows on every
// page; on screen the heading rows stay while the lines scroll.
TEST_F(PricingSheetTest, PrintAndScreenKeepTheHeadings) {
    QProcess p;
    p.start(S("/usr/bin/python3"),
            {S("-c"),
             S("import sys, openpyxl\n"
               "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]; u = s.page_setup\n"
               "wide = 1 if u.fitToWidth is None else u.fitToWidth  # the format's default\n"
               "print(s.freeze_panes, s.print_title_rows, u.orientation, u.paperSize,\n"
               "      s.sheet_properties.pageSetUpPr.fitToPage, wide, u.fitToHeight)\n"),
             writeBase()});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              S("A6 $1:$5 landscape 9 True 1 0"))
        << p.readAllStandardError().toStdString();
}

// A subcontractor who adds a sheet of notes and saves the workbook there, or
// puts it in front: the pricing sheet is still found and read.
TEST_F(PricingSheetTest, ThePricingSheetIsReadWhicheverSheetWasActive) {
    const QString base = writeBase();
    struct Case {
        const char* what;
        const char* script;
    } cases[] = {
        {"a note sheet after it, saved active",
         "b.create_sheet('Notities')['A2'] = 'eigen'; b.active = 1"},
        {"a note sheet in front of it, saved active",
         "n = b.create_sheet('Notities', 0); n['A2'] = 'eigen'; b.active = 0"},
    };
    for (const Case& c : cases) {
        const QString back = dir.filePath(S("terug(#44#).xlsx"));
        python(S("import sys, openpyxl\n"
                 "b = openpyxl.load_workbook(sys.argv[1])\n"
                 "b['Prijsaanvraag']['F7'] = 10\n") +
                   S(c.script) + S("\nb.save(sys.argv[2])\n"),
               {base, back});
        const StringGrid g = review(back);
        const int row = reviewRow(g, id(12));
        ASSERT_GE(row, 0) << c.what;
        EXPECT_EQ(g.cell(review::UnitPrice, row), S("10")) << c.what;
        EXPECT_EQ(g.cell(review::Total, row), S("125")) << c.what;
        EXPECT_EQ(g.cell(review::CheckCode, row), S("")) << c.what;
    }
    // A workbook whose sheets carry no marker is still no pricing sheet.
    const QString other = dir.filePath(S("ander.xlsx"));
    python(S("import sys, openpyxl\n"
             "b = openpyxl.load_workbook(sys.argv[1]); s = b['Prijsaanvraag']\n"
             "s.protection.sheet = False; s['A2'] = 'iets'\n"
             "b.create_sheet('Notities'); b.active = 1; b.save(sys.argv[2])\n"),
           {base, other});
    StringGrid g;
    ASSERT_EQ(PricingReadBack::read(other, g), QString());
    EXPECT_EQ(PricingReadBack::identityRefusal(g, S("7"), S("21.00.00")),
              S("dit is geen afprijslijst"));
}

// Quantities show the decimals they have (at most two) and come back as
// numbers: "12,00" as 12 is the same quantity, not a change.
TEST_F(PricingSheetTest, QuantitiesKeepTheirDecimalsAndAreNoDifference) {
    line(12, "21.1", "metselwerk", "12,00", "m2");
    line(13, "21.2", "voegwerk", "1.234,50", "m2");
    line(15, "21.3", "lateien", "12,753", "st");
    // More digits than the workbook keeps: the same number all the same.
    line(16, "21.4", "ankers", "10.006.744.073.709.551.615", "st");
    s.werkgrid.setCell(sheet::ColQuantity, 11, S("7"));
    const QString base = writeBase();
    const QJsonObject cells = readWithOpenpyxl(base)[S("cells")].toObject();
    struct Case {
        const char* cell;
        double value;
        const char* format;
    } cases[] = {
        {"D6", 7, "#,##0"},
        {"D7", 12, "#,##0.00"},
        {"D8", 1234.5, "#,##0.00"},
        {"D9", 12.753, "#,##0.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cells[S(c.cell)].toObject()[S("value")].toDouble(), c.value) << c.cell;
        EXPECT_EQ(cells[S(c.cell)].toObject()[S("format")].toString(), S(c.format)) << c.cell;
    }
    const QString back = dir.filePath(S("terug(#44#).xlsx"));
    fillIn(base, back, QJsonObject{{S("F7"), 10}, {S("G7"), 120}, {S("F8"), 2}, {S("G8"), 2469}});
    const StringGrid g = review(back);
    for (int row = review::FirstLine; row < g.rowCount() - 1; ++row)
        for (int col = review::SheetCode; col < review::Columns; ++col)
            EXPECT_EQ(g.cell(col, row), S("")) << row << "," << col;
    EXPECT_EQ(g.cell(review::Quantity, 6), S("12"));
    EXPECT_EQ(g.cell(review::CheckCode, 6), S(""));
    EXPECT_EQ(g.cell(review::CheckCode, 7), S(""));
    // A quantity that really changed still shows.
    s.werkgrid.setCell(sheet::ColQuantity, 12, S("12,5"));
    const StringGrid changed = review(back);
    EXPECT_EQ(changed.cell(review::SheetCode + 2, 6), S("12,5"));
}

// A quantity of more digits than a spreadsheet shows (fifteen, or ten
// decimals below 0,00001) comes back as the number the sheet wrote, whether
// the workbook holds it as we wrote it or as Excel or LibreOffice save it
// again: no difference, and the review shows it as the comparison does.
TEST_F(PricingSheetTest, QuantitiesOfMoreDigitsThanShownAreNoDifference) {
    struct Case {
        int row;
        const char* quantity;
        const char* excel;       // seventeen significant digits
        const char* libreOffice; // the fewest digits that read back alike
    } cases[] = {
        {12, "1,000000000000013", "1.0000000000000131", "1.000000000000013"},
        {13, "1234567,891234567", "1234567.8912345669", "1234567.891234567"},
        {15, "0,00000123456", "1.23456E-6", "1.23456E-006"},
        {16, "0,00000000003", "3E-11", "3.0000000000000001E-11"},
    };
    for (const Case& c : cases)
        line(c.row, "21.9", "fijn", c.quantity, "m");
    s.repairLineIds();
    const QString base = writeBase();
    const StringGrid ours = review(base);
    QJsonObject excel, libreOffice;
    for (const Case& c : cases) {
        const int row = reviewRow(ours, id(c.row));
        ASSERT_GE(row, 0) << c.quantity;
        EXPECT_EQ(ours.cell(review::Quantity, row), S(c.quantity));
        const QString cell = S("D%1").arg(row + 1);
        excel[cell] = S(c.excel);
        libreOffice[cell] = S(c.libreOffice);
    }
    for (int col = review::SheetCode; col < review::Columns; ++col)
        for (int row = review::FirstLine; row < ours.rowCount(); ++row)
            EXPECT_EQ(ours.cell(col, row), QString()) << "our own, row " << row << ", col " << col;

    // The values written into the sheet's XML as the other programs store them.
    const auto storedAs = [&](const char* program, const QJsonObject& values) {
        const QString path = dir.filePath(S("terug(#44#) %1.xlsx").arg(S(program)));
        python(
            S("import sys, json, re, zipfile\n"
              "values = json.loads(sys.argv[3])\n"
              "with zipfile.ZipFile(sys.argv[1]) as a, "
              "zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as b:\n"
              "    for item in a.infolist():\n"
              "        data = a.read(item.filename)\n"
              "        if item.filename == 'xl/worksheets/sheet1.xml':\n"
              "            text = data.decode()\n"
              "            for cell, v in values.items():\n"
              "                text, n = re.subn('(<c r=\"%s\"[^>]*>)<v>[^<]*</v>' % cell,\n"
              "                                  lambda m: m.group(1) + '<v>' + v + '</v>', text)\n"
              "                assert n == 1, cell\n"
              "            data = text.encode()\n"
              "        b.writestr(item, data)\n"),
            {base, path, QString::fromUtf8(QJsonDocument(values).toJson())});
        return path;
    };
    for (const auto& [program, values] :
         {std::pair{"Excel", excel}, std::pair{"LibreOffice", libreOffice}}) {
        const StringGrid g = review(storedAs(program, values));
        for (const Case& c : cases) {
            const int row = reviewRow(g, id(c.row));
            ASSERT_GE(row, 0) << program;
            EXPECT_EQ(g.cell(review::Quantity, row), S(c.quantity)) << program;
            EXPECT_EQ(g.cell(review::SheetCode + 2, row), QString())
                << program << " " << c.quantity;
            EXPECT_EQ(g.cell(review::CheckCode, row), QString()) << program << " " << c.quantity;
        }
    }
    // A quantity that did change, in its fourteenth digit, still shows.
    line(12, "21.9", "fijn", "1,00000000000002", "m");
    const StringGrid changed = review(base);
    EXPECT_EQ(changed.cell(review::SheetCode + 2, reviewRow(changed, id(12))),
              S("1,00000000000002"));
}

// A date typed in a remark shows as a date in the shown date pattern, with
// the spreadsheet's built-in date format and with a format of its own.
TEST_F(PricingSheetTest, ADateInARemarkShowsAsADate) {
    const QString base = writeBase();
    const QString back = dir.filePath(S("terug(#44#).xlsx"));
    python(S("import sys, datetime, openpyxl\n"
             "b = openpyxl.load_workbook(sys.argv[1]); s = b.worksheets[0]\n"
             "s['H6'] = datetime.date(2025, 3, 1); s['H6'].number_format = 'mm-dd-yy'\n"
             "s['H7'] = datetime.date(2025, 12, 24); s['H7'].number_format = 'd/mm/yyyy'\n"
             "s['H8'] = datetime.datetime(2025, 3, 1, 8, 0)\n"
             "s['H8'].number_format = 'dd-mm-yyyy hh:mm'\n"
             "s['H9'] = 45717\n"
             "b.save(sys.argv[2])\n"),
           {base, back});
    const StringGrid g = review(back);
    EXPECT_EQ(g.cell(review::Remark, 5), S("1-3-2025"));
    EXPECT_EQ(g.cell(review::Remark, 6), S("24-12-2025"));
    EXPECT_EQ(g.cell(review::Remark, 7), S("1-3-2025 8:00"));
    EXPECT_EQ(g.cell(review::Remark, 8), S("45717")); // a number stays a number
}

// Prices are read in the Dutch form; a text that is no Dutch number is
// marked as a wrong unit price, never read as some other number.
TEST_F(PricingSheetTest, ATextPriceIsReadInTheDutchFormOrMarked) {
    const QString base = writeBase();
    struct Case {
        const char* price;
        const char* total; // as the review shows it
        const char* code;
    } cases[] = {
        {"12.5", "", "5"},         {"12,5", "156", ""}, // 12,5 x 12,5 = 156,25
        {"1.250", "15625", ""},                         // grouped: 1250
        {"1.250,50", "15631", ""}, {"€ 12", "", "5"},   {"1e3", "", "5"}, {"12,5.0", "", "5"},
    };
    for (const Case& c : cases) {
        const QString back = dir.filePath(S("terug(#44#).xlsx"));
        fillIn(base, back, QJsonObject{{S("F7"), S(c.price)}});
        const StringGrid g = review(back);
        EXPECT_EQ(g.cell(review::UnitPrice, 6), S(c.price)) << c.price;
        EXPECT_EQ(g.cell(review::Total, 6), S(c.total)) << c.price;
        EXPECT_EQ(g.cell(review::CheckCode, 6), S(c.code)) << c.price;
    }
}

// openpyxl, like some other programs, stores formulas without their
// results: the totals are then computed from quantity and unit price, and a
// line whose quantity is in words stands as priced.
TEST_F(PricingSheetTest, AWorkbookSavedWithoutComputedTotals) {
    const QString base = writeBase();
    const QString back = dir.filePath(S("terug(#44#).xlsx"));
    fillIn(base, back, QJsonObject{{S("F7"), 10.4}, {S("F8"), 2.5}, {S("F9"), 30}});
    // The lines' formulas are there, their results are not.
    const QJsonObject cells = readWithOpenpyxl(back)[S("cells")].toObject();
    EXPECT_TRUE(cells[S("G7")].toObject()[S("value")].toString().startsWith(S("=IF(")));
    const StringGrid g = review(back);
    struct Expect {
        int row;
        const char* total;
    } expected[] = {{5, ""}, {6, "130"}, {7, "2500"}, {8, ""}};
    for (const Expect& e : expected) {
        EXPECT_EQ(g.cell(review::Total, e.row), S(e.total)) << e.row;
        EXPECT_EQ(g.cell(review::CheckCode, e.row), S("")) << e.row;
    }
    EXPECT_FALSE(PricingReadBack::hasCheckCodes(g));
}

// A total or price of 10^19 or more is no amount: it is marked, never cast
// into a wrong whole number. A total that is no amount fails the check also
// on a line without a unit price to check it against.
TEST_F(PricingSheetTest, AmountsBeyondAnyAmountAreMarkedNotCast) {
    struct Case {
        const char* quantity;
        const char* price;
        const char* total;
        const char* shownTotal; // after the check
        const char* code;
    } cases[] = {
        {"2", "5", "10000000000000000000", "10000000000000000000", "6"},
        {"2", "10000000000000000000", "", "", "5"},
        {"10000000000000000", "1", "10000000000000000", "10000000000000000", "6"},
        {"2", "5", "-100000000000000000000", "-100000000000000000000", "6"},
        // No unit price: the total is all there is.
        {"", "", "100000000000000000000", "100000000000000000000", "6"},
        {"", "", "abc", "abc", "6"},
        {"2", "", "abc", "abc", "6"},
        // A lump sum, rounded as the sheet rounds a line total.
        {"", "", "1.250,50", "1251", ""},
        {"2", "", "", "", ""},
    };
    StringGrid g;
    g.setColCount(review::Columns);
    g.setRowCount(review::FirstLine + int(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const int row = review::FirstLine + int(i);
        g.setCell(review::Description, row, S("regel"));
        g.setCell(review::Quantity, row, S(cases[i].quantity));
        g.setCell(review::UnitPrice, row, S(cases[i].price));
        g.setCell(review::Total, row, S(cases[i].total));
    }
    PricingReadBack::normalise(g);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const int row = review::FirstLine + int(i);
        EXPECT_EQ(g.cell(review::Total, row), S(c.shownTotal)) << c.total;
        EXPECT_EQ(g.cell(review::CheckCode, row), S(c.code)) << c.quantity << " " << c.total;
        EXPECT_EQ(PricingReadBack::canTake(g, row), *c.code == 0) << c.total;
    }
}

// Texts with characters a workbook cannot carry as they are (a control
// character, a NUL) come back as they were written: no line shows as
// changed and every id is found.
TEST_F(PricingSheetTest, TextsWithControlCharactersComeBackUnchanged) {
    line(12, "21.1\x13", "metsel\x01werk", "12,5",
         "m\x1f"
         "2");
    s.werkgrid.setCell(sheet::ColDescription, 13, QString::fromUtf16(u"voeg\0werk", 9));
    s.werkgrid.setCell(sheet::ColCode, 15, S("_x0041_"));
    s.werkgrid.setCell(sheet::ColLineId, 13, S("id\x13"));
    const QString base = writeBase();
    const StringGrid g = review(base);
    for (const int row : {12, 13, 15}) {
        const int r = reviewRow(g, id(row));
        ASSERT_GE(r, 0) << row;
        for (int col = review::SheetCode; col < review::Columns; ++col)
            EXPECT_EQ(g.cell(col, r), S("")) << row << "," << col;
    }
    EXPECT_EQ(g.cell(review::Code, reviewRow(g, id(15))), S("_x0041_"));
    const int k = PricingReadBack::createGroup(s, S("e12"), S("Bouw"));
    EXPECT_TRUE(PricingReadBack::writeLine(s, k, g, reviewRow(g, id(13))));
}

// Runs LibreOffice headless with a profile of its own (Dutch, and computing
// every formula on load, as a subcontractor's Calc would once anything
// changes) to convert `file` into `outDir`; gives the converted file.
QString convertWithLibreOffice(const QString& file, const QString& filter, const QString& outDir,
                               const QString& extension) {
    const QString profile = outDir + S("/profiel");
    QDir().mkpath(profile + S("/user"));
    QFile settings(profile + S("/user/registrymodifications.xcu"));
    EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
        "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
        "<item oor:path=\"/org.openoffice.Office.Calc/Formula/Load\"><prop "
        "oor:name=\"OOXMLRecalcMode\" oor:op=\"fuse\"><value>0</value></prop></item>\n"
        "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" "
        "oor:op=\"fuse\"><value>nl-NL</value></prop></item>\n"
        "</oor:items>\n");
    settings.close();
    QProcess office;
    office.start(S("libreoffice"), {S("-env:UserInstallation=file://") + profile, S("--headless"),
                                    S("--convert-to"), filter, S("--outdir"), outDir, file});
    EXPECT_TRUE(office.waitForFinished(180000));
    EXPECT_EQ(office.exitCode(), 0) << office.readAllStandardError().toStdString();
    return outDir + u'/' + QFileInfo(file).completeBaseName() + u'.' + extension;
}

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A pricing sheet of 200 lines, with quantities that have decimals and
// quantities in words, priced and opened in LibreOffice Calc: no error
// values, the quantities with their decimals, and on paper every column on
// one page across with the headings on every page.
TEST_F(PricingSheetTest, TwoHundredLinesInLibreOfficeCalc) {
    constexpr int Lines = 200;
    ComparisonSheet big;
    big.werkgrid_opbouwen(sheet::FirstLineRow + Lines);
    const char* headings[] = {"kode", "omschrijving", "hoeveelheid", "ehd"};
    for (int i = 0; i < 4; ++i)
        big.werkgrid.setCell(sheet::ColCode + i, sheet::RowHeader, S(headings[i]));
    const char* quantities[] = {"12,75", "1.250,5", "ca. 40", "3", "0,05", "2.000"};
    for (int k = 0; k < Lines; ++k) {
        const int row = sheet::FirstLineRow + k;
        big.werkgrid.setCell(sheet::ColCode, row, QStringLiteral("21.%1").arg(k + 1));
        big.werkgrid.setCell(
            sheet::ColDescription, row,
            QStringLiteral("regel %1 metselwerk in halfsteens verband").arg(k + 1));
        big.werkgrid.setCell(sheet::ColQuantity, row, S(quantities[k % 6]));
        big.werkgrid.setCell(sheet::ColUnit, row, S("m2"));
    }
    big.repairLineIds();
    const QString base = dir.filePath(S("afprijsstaat voor metselwerk.xlsx"));
    PricingHeader header{S("12-3-2026 10:15:00"), S("7"),
                         S("21.00.00"),           S("School"),
                         S("metselwerk"),         PricingSheet::headings(big)};
    QString error;
    ASSERT_TRUE(PricingSheet::write(base, header, PricingSheet::lines(big), &error))
        << error.toStdString();
    const QString back = dir.filePath(S("afprijsstaat voor Bouw(#44#).xlsx"));
    python(S("import sys, openpyxl\n"
             "b = openpyxl.load_workbook(sys.argv[1]); s = b.worksheets[0]\n"
             "for r in range(6, 206): s.cell(r, 6).value = 10\n"
             "b.save(sys.argv[2])\n"),
           {base, back});

    const QString csv = convertWithLibreOffice(
        back, S("csv:Text - txt - csv (StarCalc):59,34,76,1,,1043,false,true,true"), dir.path(),
        S("csv"));
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly)) << csv.toStdString();
    const QStringList rows = QString::fromUtf8(csvFile.readAll()).split(u'\n');
    ASSERT_GE(rows.size(), 5 + Lines + 1);
    for (const QString& row : rows)
        EXPECT_FALSE(row.contains(u'#') || row.contains(S("Err:"))) << row.toStdString();
    // D shown, G computed (10 a unit, shown whole), per kind of quantity.
    const char* shown[][2] = {{"12,75", "128"}, {"1.250,5", "12.505"}, {"ca. 40", ""},
                              {"3", "30"},      {"0,05", "1"},         {"2.000", "20.000"}};
    for (int k = 0; k < Lines; ++k) {
        const QStringList cells = rows[5 + k].split(u';');
        ASSERT_GE(cells.size(), 7) << k;
        EXPECT_EQ(cells[3], S(shown[k % 6][0])) << k;
        EXPECT_EQ(cells[6], S(shown[k % 6][1])) << k;
    }
    const QStringList total = rows[5 + Lines].split(u';');
    ASSERT_GE(total.size(), 7);
    EXPECT_EQ(total[2], S("TOTAAL"));
    EXPECT_FALSE(total[6].isEmpty());

    const QString pdf = convertWithLibreOffice(back, S("pdf"), dir.path(), S("pdf"));
    const QString info = run(S("pdfinfo"), {pdf});
    const int pages = QRegularExpression(S("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 8); // column strips took 15
    EXPECT_TRUE(QRegularExpression(S("Page size:\\s+841.\\d+ x 595")).match(info).hasMatch())
        << info.toStdString(); // A4 landscape
    for (int page = 1; page <= pages; ++page) {
        const QString text = run(S("pdftotext"), {S("-layout"), S("-f"), QString::number(page),
                                                  S("-l"), QString::number(page), pdf, S("-")});
        // Every page carries the headings and every column, the remarks
        // too, so no column went to a page of its own.
        for (const char* heading :
             {"kode", "omschrijving", "hoeveelheid", "ehp", "totaal", "opmerkingen"})
            EXPECT_TRUE(text.contains(S(heading))) << page << heading;
        EXPECT_TRUE(text.contains(S("metselwerk in halfsteens"))) << page;
    }
    qInfo().noquote() << "pdf:" << pdf;
    if (qEnvironmentVariableIsSet("VORPLANDO_KEEP_PDF"))
        QFile::copy(pdf, qEnvironmentVariable("VORPLANDO_KEEP_PDF"));
}

// A subcontractor types words where a price would go ("n.v.t."): Calc
// shows no error value in that line nor in the total, and the total is the
// sum of the lines that were priced.
TEST_F(PricingSheetTest, APriceInWordsGivesNoErrorInLibreOfficeCalc) {
    const QString base = writeBase();
    const QString back = dir.filePath(S("afprijsstaat voor Bouw(#44#).xlsx"));
    // Lines: 12,5 / 1.000 / "ca. 4"; row 11 of the sheet stays an empty line.
    fillIn(base, back,
           QJsonObject{{S("F6"), S("n.v.t.")},
                       {S("F7"), 10},
                       {S("F8"), S("n.v.t.")},
                       {S("F9"), S("vervalt")}});
    const QString csv = convertWithLibreOffice(
        back, S("csv:Text - txt - csv (StarCalc):59,34,76,1,,1043,false,true,true"), dir.path(),
        S("csv"));
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly)) << csv.toStdString();
    const QStringList rows = QString::fromUtf8(csvFile.readAll()).split(u'\n');
    ASSERT_GE(rows.size(), 10);
    for (const QString& row : rows)
        for (const char* error : {"#VALUE", "#WAARDE", "#NAME", "#N/A", "Err:"})
            EXPECT_FALSE(row.contains(S(error))) << row.toStdString();
    const auto cells = [&rows](int sheetRow) {
        return rows[sheetRow - 1].split(u';');
    };
    EXPECT_EQ(cells(6).value(6), S(""));
    EXPECT_EQ(cells(7).value(6), S("125"));
    EXPECT_EQ(cells(8).value(6), S(""));
    EXPECT_EQ(cells(9).value(6), S(""));
    EXPECT_EQ(cells(10).value(2), S("TOTAAL"));
    EXPECT_EQ(cells(10).value(6), S("125"));
}

} // namespace
