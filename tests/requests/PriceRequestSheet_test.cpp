/*
 * Checks the pricing workbook sent out with a price request, from stored text to finished xlsx
 * file. PriceRequestSheet first parses "column~row~text" lines into a grid and then writes that
 * grid as a sheet, which is read back by a separate Python script so that the writer is not judged
 * by its own code. Grid rows count from 0 and sheet rows from 1, so grid row 5 is sheet row 6.
 * Damaged input, failed writes, replacement of an old file and file names are covered apart.
 */
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "requests/PriceRequestSheet.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using requests::PriceRequestSheet;

namespace {

// What openpyxl reads from the workbook (tests/requests/xlsx_facts.py).
QJsonObject readWithOpenpyxl(const QString& path) {
    QProcess python;
    python.start(S("/usr/bin/python3"),
                 {testsupport::sourcePath(S("tests/requests/xlsx_facts.py")), path});
    // A failed or hanging script gives no usable output, and parsing that yields an empty object.
    // Callers can therefore test for emptiness instead of for a parse error.
    python.waitForFinished(60000);
    const QByteArray out = python.readAllStandardOutput();
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).object();
}

// A request as the pricing-sheet mailer stores it: the base workbook's cells,
// column by column, "column~row~text" with CR LF, grid rows 0 to 7.
const QString Request = S("0~0~t12-3-2024 10:15:00\r\n"
                          "0~1~@afprijsstaat\r\n"
                          "0~2~4711\r\n"
                          "0~3~21.11.00\r\n"
                          "0~5~17\r\n"
                          "0~6~18\r\n"
                          "0~7~19\r\n"
                          "1~0~project: Nieuwbouw school\r\n"
                          "1~1~onderdeel: metselwerk\r\n"
                          "1~2~onderwerp: prijsaanvraag\r\n"
                          "1~4~kode\r\n"
                          "1~5~21.11.10\r\n"
                          "1~6~0012\r\n"
                          "2~4~omschrijving\r\n"
                          "2~5~gevelmetselwerk, halfsteens\r\n"
                          "2~6~binnenspouwblad ~ kalkzandsteen\r\n"
                          "2~7~lateien café\r\n"
                          "3~4~hoeveelheid\r\n"
                          "3~5~1.250\r\n"
                          "3~6~12,5\r\n"
                          "3~7~ca. 40\r\n"
                          "4~4~ehd\r\n"
                          "4~5~m2\r\n"
                          "4~6~m3\r\n"
                          "4~7~st\r\n"
                          "5~4~ehp\r\n"
                          "6~4~totaal\r\n"
                          "7~4~opmerkingen\r\n");

TEST(PriceRequestSheet, TheRequestIsRebuiltCellByCell) {
    const platform::StringGrid grid = PriceRequestSheet::requestGrid(Request);
    // The size follows from the highest indexes, row 7 and column 7, plus one. Cells without a
    // line, such as column 0 of row 4, do not count against it.
    EXPECT_EQ(grid.rowCount(), 8);
    EXPECT_EQ(grid.colCount(), 8);
    EXPECT_EQ(grid.cell(2, 6), S("binnenspouwblad ~ kalkzandsteen")); // split at the first two only
    EXPECT_EQ(grid.cell(0, 0), S("t12-3-2024 10:15:00"));
    EXPECT_EQ(grid.cell(3, 5), S("1.250"));
}

TEST(PriceRequestSheet, DamagedLinesArePassedOver) {
    // Of these lines just "1~1~goed", "3~2~" and "2~0~ook goed" are usable. The others lack a
    // tilde or a column, have a column that is no number or is negative, or ask for a grid out of
    // all proportion: 255~65535 alone would mean 256 x 65536, over 16 million cells.
    const platform::StringGrid grid = PriceRequestSheet::requestGrid(
        S("1~1~goed\nzonder tildes\n~3~geen kolom\nx~1~tekst\n-1~2~min\n2~99999999~ver weg\n"
          "255~65535~een sheet van miljoenen cellen\n3~2~\n\n2~0~ook goed"));
    // Highest row 2 gives 3 rows; column 3 comes from "3~2~", whose empty text still counts, and
    // gives 4 columns.
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.colCount(), 4);
    EXPECT_EQ(grid.cell(1, 1), S("goed"));
    EXPECT_EQ(grid.cell(2, 0), S("ook goed"));
    EXPECT_EQ(PriceRequestSheet::requestGrid(QString()).rowCount(), 0);
}

TEST(PriceRequestSheet, TheWorkbookHoldsValuesFormulasFormatsAndProtection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("prijsaanvraag 12.xlsx"));
    QString error;
    ASSERT_TRUE(PriceRequestSheet::write(PriceRequestSheet::requestGrid(Request), path, &error))
        << error;
    // Hidden files are listed too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{S("prijsaanvraag 12.xlsx")})
        << "no part file is left behind";

    const QJsonObject facts = readWithOpenpyxl(path);
    // Stops here if the script failed, as the lookups below would otherwise all report their own
    // error.
    ASSERT_FALSE(facts.isEmpty());
    const QJsonObject cells = facts[S("cells")].toObject();
    // A cell that is not in the file gives an empty object, and its value is then null. The
    // isNull() checks below rest on this.
    const auto cell = [&](const char* name) {
        return cells[S(name)].toObject();
    };
    const auto value = [&](const char* name) {
        return cell(name)[S("value")].toVariant();
    };

    EXPECT_EQ(facts[S("sheets")].toVariant().toStringList(), QStringList{S("Prijsaanvraag")});
    // The heading.
    EXPECT_EQ(value("A1").toString(), S("t12-3-2024 10:15:00"));
    EXPECT_EQ(value("B1").toString(), S("project: Nieuwbouw school"));
    EXPECT_EQ(value("B2").toString(), S("onderdeel: metselwerk"));
    EXPECT_EQ(value("B3").toString(), S("onderwerp: prijsaanvraag"));
    EXPECT_TRUE(value("A2").isNull()) << "rows 0 to 3 give only A1, B1 and B2";
    // Column headings in row 5, grey and bold from A to H.
    const char* headings[][2] = {
        {"B5", "kode"}, {"C5", "omschrijving"}, {"D5", "hoeveelheid"}, {"E5", "ehd"},
        {"F5", "ehp"},  {"G5", "totaal"},       {"H5", "opmerkingen"}};
    for (const auto& [name, text] : headings)
        EXPECT_EQ(value(name).toString(), S(text)) << name;
    for (const char* name : {"A5", "B5", "C5", "D5", "E5", "F5", "G5", "H5"}) {
        // The colour is written as alpha, red, green, blue: FF for opaque and 80 three times for
        // mid grey. A5 has the fill although it has no heading text.
        EXPECT_EQ(cell(name)[S("fill")].toString(), S("FF808080")) << name;
        EXPECT_TRUE(cell(name)[S("bold")].toBool()) << name;
    }
    // The lines: grid rows 5 to 7 on sheet rows 6 to 8. Column B stays text,
    // Dutch numbers in the other columns are numbers.
    EXPECT_EQ(value("A6").toInt(), 17);
    EXPECT_EQ(value("B6").toString(), S("21.11.10"));
    // As a number this code would lose its leading zeros and become 12.
    EXPECT_EQ(value("B7").toString(), S("0012"));
    EXPECT_EQ(cell("B7")[S("type")].toString(), S("s"));
    EXPECT_EQ(cell("B7")[S("format")].toString(), S("@"));
    EXPECT_EQ(value("C7").toString(), S("binnenspouwblad ~ kalkzandsteen"));
    EXPECT_EQ(value("C8").toString(), S("lateien café"));
    // In Dutch notation the dot groups thousands and the comma marks decimals, so "1.250" is 1250
    // and "12,5" is 12.5. "ca. 40" is not a number and stays text.
    EXPECT_EQ(value("D6").toDouble(), 1250.0);
    EXPECT_EQ(value("D7").toDouble(), 12.5);
    EXPECT_EQ(value("D8").toString(), S("ca. 40"));
    EXPECT_EQ(cell("D6")[S("format")].toString(), S("#,##0"));
    EXPECT_EQ(cell("D6")[S("align")].toString(), S("right"));
    for (const char* name : {"B6", "C6", "E6"})
        EXPECT_EQ(cell(name)[S("align")].toString(), S("left")) << name;
    EXPECT_EQ(value("E8").toString(), S("st"));
    EXPECT_TRUE(value("A9").isNull());
    // 8 grid rows less one is 7.
    EXPECT_EQ(value("I8").toInt(), 7) << "the request's row count less one";

    // Formulas in G6 to G12, the total in G13 with its borders, TOTAAL in C13.
    for (int row = 6; row <= 12; ++row) {
        // The formulas run on to row 12 although the request has lines in rows 6 to 8 only, and
        // the total in row 13 adds up all seven.
        const QByteArray name = QStringLiteral("G%1").arg(row).toLatin1();
        EXPECT_EQ(value(name.constData()).toString(), QStringLiteral("=D%1*F%1").arg(row));
        EXPECT_EQ(cell(name.constData())[S("format")].toString(), S("#,##0"));
    }
    EXPECT_EQ(value("G13").toString(), S("=SUM(G6:G12)"));
    EXPECT_EQ(cell("G13")[S("top")].toString(), S("thin"));
    EXPECT_EQ(cell("G13")[S("bottom")].toString(), S("double"));
    EXPECT_EQ(cell("G13")[S("fill")].toString(), S("FF808080"));
    EXPECT_EQ(value("C13").toString(), S("TOTAAL"));
    EXPECT_TRUE(value("G14").isNull());

    // Only the prices and remarks of the lines are open to input.
    for (const char* name : {"F6", "G6", "H6", "F12", "G12", "H12"})
        EXPECT_FALSE(cell(name)[S("locked")].toBool()) << name;
    // Cells are locked by default in a spreadsheet, so one that is missing from the file counts as
    // locked too.
    for (const char* name : {"A6", "B6", "D6", "E8", "F5", "G13", "C13", "B2"})
        EXPECT_TRUE(!cells.contains(S(name)) || cell(name)[S("locked")].toBool()) << name;
    EXPECT_TRUE(facts[S("protected")].toBool());
    EXPECT_TRUE(facts[S("passwordMatches")].toBool());
    EXPECT_TRUE(facts[S("objectsProtected")].toBool());
    EXPECT_TRUE(facts[S("scenariosProtected")].toBool());

    // Column H wraps at the bottom; widths as the sheet shows them.
    EXPECT_TRUE(cell("H6")[S("wrap")].toBool());
    // Bottom is the spreadsheet's own default, which the file need not name.
    EXPECT_TRUE(cell("H6")[S("valign")].toString() == S("bottom") ||
                cell("H6")[S("valign")].toString().isEmpty());
    const QJsonObject columns = facts[S("columns")].toObject();
    const struct {
        const char* col;
        int pixels;
        bool hidden;
    } widths[] = {{"A", 0, false},  {"B", 75, false},  {"C", 460, false},
                  {"D", 75, false}, {"E", 40, false},  {"F", 95, false},
                  {"G", 95, false}, {"H", 155, false}, {"I", -1, true}};
    for (const auto& w : widths) {
        const QJsonObject column = columns[S(w.col)].toObject();
        if (w.pixels >= 0) {
            EXPECT_EQ(column[S("pixels")].toInt(), w.pixels) << w.col;
        }
        EXPECT_EQ(column[S("hidden")].toBool(), w.hidden) << w.col;
    }
    // Without this the formulas would show 0 in each row that has no price yet.
    EXPECT_FALSE(facts[S("showZeros")].toBool());
    EXPECT_EQ(facts[S("selection")].toString(), S("B2"));
}

TEST(PriceRequestSheet, AFailedWriteLeavesNoFileAndSaysWhy) {
    QTemporaryDir dir;
    // The folder does not exist and write() is expected not to create it.
    const QString path = dir.filePath(S("ontbrekende map/prijsaanvraag.xlsx"));
    QString error;
    EXPECT_FALSE(PriceRequestSheet::write(PriceRequestSheet::requestGrid(Request), path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PriceRequestSheet, AnExistingSheetIsReplacedWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath(S("prijsaanvraag.xlsx"));
    {
        // The old content is no workbook, so if any of it were kept the script could not open the
        // file.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("oud");
    }
    // Called without the error argument, which is optional.
    ASSERT_TRUE(PriceRequestSheet::write(PriceRequestSheet::requestGrid(Request), path));
    EXPECT_EQ(
        readWithOpenpyxl(path)[S("cells")].toObject()[S("C13")].toObject()[S("value")].toString(),
        S("TOTAAL"));
}

TEST(PriceRequestSheet, FileNamesCarryTheRowsSequenceNumberOnly) {
    EXPECT_EQ(PriceRequestSheet::fileName(S("12")), S("prijsaanvraag 12.xlsx"));
    // The path part is dropped and the digits are kept, so the name cannot point outside the
    // folder it is joined to.
    EXPECT_EQ(PriceRequestSheet::fileName(S("../12")), S("prijsaanvraag 12.xlsx"));
    // Without a number the space before it goes as well.
    EXPECT_EQ(PriceRequestSheet::fileName(QString()), S("prijsaanvraag.xlsx"));
}

} // namespace
