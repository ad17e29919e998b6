#include "TestEnvironment.h"

#include "comparison/pricing/PricingReadBack.h"
#include "comparison/pricing/PricingSheet.h"
#include "comparison/sheet/ComparisonSheet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        {"G6", S("=IF(ISNUMBER(D6),D6*F6,\"\")")},
        {"G9", S("=IF(ISNUMBER(D9),D9*F9,\"\")")},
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

} // namespace
