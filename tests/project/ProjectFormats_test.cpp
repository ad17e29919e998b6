#include "GridInvariants.h"
#include "ManyTabsText.h"
#include "QtPrinters.h"
#include "ReaderCost.h"
#include "SampleProject.h"
#include "TestEnvironment.h"

#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace project;
using namespace project::layout;
using platform::StringGrid;
using testsupport::gridsAreConsistent;

namespace {

QString readFixture(const QString& name) {
    QFile file(testsupport::fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Every cell of every grid, and the counts, equal.
void expectSameGrids(const project::ProjectGrids& expected, const project::ProjectGrids& actual) {
    ASSERT_EQ(actual.count(), expected.count());
    EXPECT_EQ(actual.tabs(), expected.tabs());
    for (int g = 0; g < expected.count(); ++g) {
        const StringGrid& e = expected.grid(g);
        const StringGrid& a = actual.grid(g);
        ASSERT_EQ(a.colCount(), e.colCount()) << g;
        ASSERT_EQ(a.rowCount(), e.rowCount()) << g;
        for (int col = 0; col < e.colCount(); ++col)
            for (int row = 0; row < e.rowCount(); ++row)
                ASSERT_EQ(a.ownCell(col, row), e.ownCell(col, row))
                    << "grid " << g << " cell (" << col << "," << row << ")";
    }
}

class ProjectFormatsTest : public testing::Test {
protected:
    project::ProjectGrids grids{testsupport::sample::Screen};
    testsupport::sample::Rows rows = testsupport::sample::build(grids);
};

TEST_F(ProjectFormatsTest, TheGridsAreStoredCellByCellAsTheSampleShows) {
    const QString text = serialiseProjectGrids(gridsForSaving(grids));
    EXPECT_EQ(text, readFixture(S("store/sample_grids.txt")));

    const QStringList lines = text.split(S("\r\n"));
    EXPECT_EQ(lines.first(), S("#v2"));
    EXPECT_EQ(lines.last(), QString()) << "every line ends in CR LF";
    // A header per grid: the tab key, then the grid's real counts.
    EXPECT_TRUE(lines.contains(S("g0-bestek-26-36")));
    EXPECT_TRUE(lines.contains(S("g1-tekeningen-A-26-36")));
    // Column by column, and within a column row by row.
    EXPECT_LT(lines.indexOf(S("g0-0-35-20")), lines.indexOf(S("g0-1-1-16")));
    EXPECT_LT(lines.indexOf(S("g0-1-1-16")), lines.indexOf(S("g0-1-2-20")));
    // Texts as they stand, also those with "-".
    EXPECT_TRUE(lines.contains(S("g0-6-11-      Stenen BV - Utrecht")));
    EXPECT_TRUE(lines.contains(S("g0-5-15-5-3-2024")));
    // E-mail texts: CR "!13", LF "!10", "\" "~", a typed "~" "!126", a typed
    // "!13" "!3313"; nothing cut.
    EXPECT_TRUE(lines.contains(S("g0-7-12-{~rtf1~ansi Geachte heer,~par!13!10zie "
                                 "C:~bouw!126tekeningen!3313 stuks!~par!10}!13!10")));
    // Price requests: their lines one text.
    EXPECT_TRUE(lines.contains(S("g0-18-13-3~12~metselwerk!13!104~12~1.250,5!13!10")));
    // Paths: "/" as "|", a "|" and a "\" in a name escaped.
    EXPECT_TRUE(lines.contains(S("g0-19-4-|home|jan|Bouw!1242024|bestek.pdf")));
    EXPECT_TRUE(lines.contains(S("g0-20-4-|home|jan|Bouw!1242024|nota!921.pdf")));
    EXPECT_TRUE(lines.contains(S("g1-3-5-|home|jan|Bouw!1242024|tek.zip")));
    // A memo kept in the rich-text storage form, whose "!13" is its own.
    EXPECT_TRUE(lines.contains(S("g0-9-15-f1`ansi eerste!3313tweede regel")));
}

TEST_F(ProjectFormatsTest, OpeningGivesEveryCellBackAndSavingAgainTheSameText) {
    const QString text = serialiseProjectGrids(gridsForSaving(grids));
    project::ProjectGrids opened(testsupport::sample::Screen);
    loadStoredGrids(opened, parseProjectGrids(text));
    expectSameGrids(grids, opened);
    EXPECT_TRUE(gridsAreConsistent(opened));
    EXPECT_EQ(serialiseProjectGrids(gridsForSaving(opened)), text);

    const StringGrid& bestek = opened.grid(0);
    const StringGrid& tekeningen = opened.grid(1);
    EXPECT_EQ(bestek.cell(ColMailText, rows.stenenMail), testsupport::sample::MailText);
    EXPECT_EQ(bestek.cell(ColState, rows.stenenSheet), testsupport::sample::PriceRequest);
    EXPECT_EQ(bestek.cell(19, RowPath), S("/home/jan/Bouw|2024/bestek.pdf"));
    EXPECT_EQ(bestek.cell(20, RowPath), S("/home/jan/Bouw|2024/nota\\1.pdf"));
    // What the display needs besides the texts.
    EXPECT_EQ(bestek.mergeAt(ColName, rows.metselwerk), (platform::CellRect{6, 10, 11, 1}));
    EXPECT_EQ(tekeningen.mergeAt(9, 7), (platform::CellRect{5, 5, 14, 5}));
    EXPECT_EQ(tekeningen.image(5, 5), -1)
        << "an uploaded one-file tab: its mark is drawn from the upload id, not put in a cell";
    EXPECT_EQ(bestek.image(5, 5), -1);
    EXPECT_EQ(bestek.currentRow(), FirstDataRow);
    // Timmerwerk was collapsed to its subcontractors: its e-mail row is hidden.
    const int portalMail = rows.portal + 1;
    EXPECT_TRUE(bestek.isRowVisible(rows.portal));
    EXPECT_FALSE(bestek.isRowVisible(portalMail));
    EXPECT_FALSE(tekeningen.isRowVisible(portalMail));
    EXPECT_EQ(opened.currentTabCaption(), S("tekeningen-A"));
}

// The main window's open takes the row's bytes over and gives the same
// grids as parsing and loading its text.
TEST_F(ProjectFormatsTest, OpeningTheRowsBytesGivesTheSameGrids) {
    const QString text = serialiseProjectGrids(gridsForSaving(grids));
    QByteArray rowUtf8 = text.toUtf8();
    project::ProjectGrids opened(testsupport::sample::Screen);
    openStoredGrids(opened, std::move(rowUtf8));
    expectSameGrids(grids, opened);
    EXPECT_TRUE(gridsAreConsistent(opened));
    EXPECT_EQ(serialiseProjectGrids(gridsForSaving(opened)), text);
    EXPECT_TRUE(rowUtf8.isNull()) << "the text stays in memory beside the grids";
}

void expectSameStoredGrids(const std::vector<StoredGrid>& expected,
                           const std::vector<StoredGrid>& actual) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].tabKey, expected[i].tabKey);
        EXPECT_EQ(actual[i].cols, expected[i].cols);
        EXPECT_EQ(actual[i].rows, expected[i].rows);
        EXPECT_EQ(actual[i].cells, expected[i].cells);
    }
}

// The row's UTF-8 bytes read as the text they are: this program's form,
// texts of several bytes and escapes, damaged lines, and the earlier form.
TEST_F(ProjectFormatsTest, TheRowsBytesGiveTheSameGridsAsItsText) {
    const QString texts[] = {
        serialiseProjectGrids(gridsForSaving(grids)),
        S("#v2\r\ng0-t\u00e9-a-b-20-15\r\ng0-6-10-\u20ac 1.234,50 stra\u00dfe \U0001F3D7\r\n"
          "g0-7-11-{~rtf1 caf\u00e9!10regel}\r\ng0-21-4-C:|a|b!124c.pdf\r\n"
          "g1-\u00e9\u00e9n-20-15\r\ng1-6-10-\u20ac 1.234,50 stra\u00dfe \U0001F3D7\r\n"),
        S("#v2\nnonsense\r\ng\r\ngx-1-2-3\rg0-tab-99999999999-5\r\ng0-tab-20-15\r\n"
          "g0-7-x-text\r\ng0--1-5-text\r\ng0-6-999999999-too far\r\ng0-6-10-kept\r\n"
          "g1-6-11-not yet\r\ng5-next-20-12\r\ng0-6-11-late\r\ng1-6-10-cell of next"),
        S("#v2"),
        S("g0-bestek-21-13\r\ng0-7-12-{~rtf1 een\nt\u00e9kst}!13\r\ng0-6-10-\u00e9\r\n"),
        QString(),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(60).toStdString());
        expectSameStoredGrids(parseProjectGrids(text), parseProjectGridsUtf8(text.toUtf8()));
    }
}

// Every grid holds the texts of the work packages in the same places: the
// texts are shared with the grid before rather than made once per grid, and
// each cell still reads its own text.
TEST(ProjectFormats, ATextTheGridBeforeHoldsAtTheSamePlaceIsShared) {
    const QString text = S("#v2\r\n"
                           "g0-a-20-15\r\n"
                           "g0-6-10-werkpakket\r\n"
                           "g0-6-11-twee!10regels\r\n"
                           "g0-9-10-X\r\n"
                           "g1-b-20-15\r\n"
                           "g1-6-10-werkpakket\r\n"
                           "g1-6-11-twee!10regels\r\n"
                           "g1-9-10-Y\r\n"
                           "g1-9-11-X\r\n"
                           "g2-c-20-15\r\n"
                           "g2-6-10-werkpakket\r\n"
                           "g2-9-10-X\r\n");
    const std::vector<StoredGrid> stored = parseProjectGrids(text);
    ASSERT_EQ(stored.size(), 3u);
    const std::vector<StoredCell> second = {
        {6, 10, S("werkpakket")}, {6, 11, S("twee\nregels")}, {9, 10, S("Y")}, {9, 11, S("X")}};
    EXPECT_EQ(stored[1].cells, second);
    const std::vector<StoredCell> third = {{6, 10, S("werkpakket")}, {9, 10, S("X")}};
    EXPECT_EQ(stored[2].cells, third);
    const QChar* first = stored[0].cells[0].text.constData();
    EXPECT_EQ(stored[1].cells[0].text.constData(), first);
    EXPECT_EQ(stored[2].cells[0].text.constData(), first);
    // Also a text stored with an escape.
    EXPECT_EQ(stored[1].cells[1].text.constData(), stored[0].cells[1].text.constData());
}

// Texts that the earlier form could not carry come back exactly, in each
// kind of cell.
TEST(ProjectFormats, EveryTextComesBackInEveryKindOfCell) {
    const QString texts[] = {
        S(""),        S("!"),      S("!1"),         S("!13"),
        S("!10"),     S("!33"),    S("!124"),       S("!126"),
        S("!92"),     S("!!13"),   S("a!\r"),       S("~"),
        S("~~!126~"), S("\\"),     S("|/\\"),       S("a\r\nb\nc"),
        S("\r"),      S("x!12|4"), S("!1\r\n"),     S("g0-1-2-3"),
        S("€ é ß"),   S("`^~#@"),  S("end with !"), S("C:\\a/b|c.pdf"),
        S("!3!9!6"),
    };
    // Plain, e-mail text, price request, path, path.
    const std::pair<int, int> cells[] = {{6, 11}, {7, 12}, {18, 12}, {3, 5}, {21, 4}};
    for (const auto& [col, row] : cells) {
        StringGrid grid(30, 20);
        grid.setCell(1, 3, S("tab-1"));
        for (const QString& text : texts) {
            grid.setCell(col, row, text);
            const std::vector<StoredGrid> stored =
                parseProjectGrids(serialiseProjectGrids({&grid}));
            ASSERT_EQ(stored.size(), 1u);
            EXPECT_EQ(stored[0].tabKey, S("tab-1"));
            QString back;
            for (const StoredCell& cell : stored[0].cells)
                if (cell.col == col && cell.row == row)
                    back = cell.text;
            EXPECT_EQ(back, text) << "(" << col << "," << row << ")";
        }
    }
}

TEST(ProjectFormats, TextsMadeOfEscapesAreWrittenWholeHoweverMuchTheyGrow) {
    // Every character of these texts takes four in the stored form: far more
    // than the length the writing reckons with beforehand.
    StringGrid grid(30, 20);
    grid.setCell(1, 3, S("t"));
    grid.setCell(3, 5, QString(20'000, u'|'));
    grid.setCell(7, 12, QString(20'000, u'~'));
    const QString stored = serialiseProjectGrids({&grid});
    EXPECT_EQ(stored, S("#v2\r\ng0-t-30-20\r\ng0-1-3-t\r\ng0-3-5-") + S("!124").repeated(20'000) +
                          S("\r\ng0-7-12-") + S("!126").repeated(20'000) + S("\r\n"));
    const std::vector<StoredGrid> back = parseProjectGrids(stored);
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0].cells.size(), 3u);
    EXPECT_EQ(back[0].cells[1].text, grid.ownCell(3, 5));
    EXPECT_EQ(back[0].cells[2].text, grid.ownCell(7, 12));
}

// What a save sends: the row's bytes straight from the grids, exactly the
// UTF-8 of the text, in every kind of cell and however the text grows.
TEST(ProjectFormats, TheBytesForTheRowAreTheUtf8OfTheText) {
    const QChar high(char16_t(0xD83D));
    const QChar low(char16_t(0xDE00));
    const QString texts[] = {
        S("caf\u00e9 \u20ac 1.234,50 stra\u00dfe"), // two and three bytes
        S("\U0001F3D7 \U0001D11E"),                 // beyond the basic plane: four bytes
        S("a\r\nb\nc!13~\\|/!"),                    // escapes and line breaks
        S("\u00e9!10\u20ac\r\U0001F600\n"),
        QString(high) + S("!13"),       // a surrogate without its other half,
        QString(high) + S("\r\n"),      // before an escape, a line break,
        S("x") + QString(low) + S("y"), // alone in a text,
        QString(high) + QString(high) + QString(low) + S("~"), // before a whole pair,
        S("end ") + QString(high),                             // at the end
        QString(low) + QString(high),                          // and the wrong way round
        QString(20'000, QChar(0x20ac)),                        // far more bytes than characters
        S("\U0001F600").repeated(10'000) + QString(high),
    };
    // Plain, e-mail text, price request, path.
    const std::pair<int, int> cells[] = {{6, 11}, {7, 12}, {18, 12}, {3, 5}};
    for (const QString& text : texts) {
        StringGrid grid(30, 20);
        grid.setCell(1, 3, text); // the tab key
        for (const auto& [col, row] : cells)
            grid.setCell(col, row, text);
        const QString written = serialiseProjectGrids({&grid});
        EXPECT_EQ(serialiseProjectGridsUtf8({&grid}), written.toUtf8())
            << text.left(20).toStdString();
    }
    // A lone surrogate has always gone to the row as "?", as Qt's UTF-8
    // makes it; the bytes keep that.
    StringGrid grid(30, 20);
    grid.setCell(1, 3, S("t"));
    grid.setCell(6, 11, S("a") + QString(high) + S("b") + QString(low));
    EXPECT_EQ(serialiseProjectGridsUtf8({&grid}), QByteArray("#v2\r\ng0-t-30-20\r\ng0-1-3-t\r\n"
                                                             "g0-6-11-a?b?\r\n"));
    EXPECT_EQ(serialiseProjectGridsUtf8({}), QByteArray());
}

TEST_F(ProjectFormatsTest, TheBytesForTheRowAreTheSampleFilesBytes) {
    QFile file(testsupport::fixturePath(S("store/sample_grids.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(serialiseProjectGridsUtf8(gridsForSaving(grids)), file.readAll());
}

// What earlier versions wrote still opens as it was meant.
TEST(ProjectFormats, ARowWrittenInTheEarlierFormOpens) {
    const QString old =
        S("g0-bestek-21-13\r\n"
          "g0-0-1-uniek kolno\r\n"
          "g0-0-2-uniek rowno\r\n"
          "g0-0-10-0\r\n"
          "g0-0-11-0\r\n"
          "g0-0-12-0\r\n"
          "g0-0-13-2\r\n"
          "g0-1-1-11\r\n"
          "g0-1-2-2\r\n"
          "g0-1-3-bestek\r\n"
          "g0-1-4-1\r\n"
          "g0-1-5-bestek\r\n"
          "g0-1-8-2\r\n"
          "g0-1-11-eQW12er34TY\r\n"
          "g0-1-12-aboeQW12er34TY\r\n"
          "g0-4-12-,1-10,\r\n"
          "g0-5-10-22.10.00\r\n"
          "g0-6-10-metselwerk\r\n"
          "g0-6-11-      Stenen BV - Utrecht\r\n"
          "g0-6-12-               aanvraag\r\n"
          // The earlier writer cut the "!13" of an e-mail text's closing CR
          // LF and put a CR behind its LF.
          "g0-7-12-{~rtf1~ansi Geachte heer,~par!13 zie C:~bouw~tek!13~par }\n\r\r\n"
          "g0-8-11-1\r\n"
          "g0-8-12-2\r\n"
          "g0-9-11-f1`ansi memo!13regel\r\n"
          "g0-11-11-22.10.00eQW12er34TY\r\n"
          "g0-18-12-3~12~metselwerk\n\r\r\n"
          "g0-19-0-10\r\n"
          "g0-19-4-C:|Bouw|bestek.pdf\r\n"
          "g0-19-6-bestek\r\n"
          "g0-19-10-X\r\n"
          "g0-20-0-11\r\n"
          "g1-tekeningen-21-13\r\n"
          "g1-1-3-tekeningen\r\n"
          "g1-2-5-77\r\n"
          "g1-3-5-C:|Bouw|tek.zip\r\n"
          "g1-4-5-e\r\n"
          "g1-6-10-metselwerk\r\n");
    const std::vector<StoredGrid> stored = parseProjectGrids(old);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].tabKey, S("bestek"));
    EXPECT_EQ(stored[0].cols, 21);
    EXPECT_EQ(stored[0].rows, 13);

    project::ProjectGrids grids(testsupport::sample::Screen);
    loadStoredGrids(grids, stored);
    ASSERT_EQ(grids.count(), 2);
    const StringGrid& bestek = grids.grid(0);
    // The count fell short of the rows: the grid takes every stored cell.
    EXPECT_EQ(bestek.colCount(), 21);
    EXPECT_EQ(bestek.rowCount(), 14);
    EXPECT_EQ(bestek.cell(0, 13), S("2"));
    EXPECT_EQ(bestek.cell(ColMailText, 12),
              S("{\\rtf1\\ansi Geachte heer,\\par\r zie C:\\bouw\\tek\r\\par }\r\n"));
    EXPECT_EQ(bestek.cell(ColState, 12), S("3~12~metselwerk\r\n"));
    EXPECT_EQ(bestek.cell(ColMemo, 11), S("f1`ansi memo!13regel")) << "other cells as stored";
    EXPECT_EQ(bestek.cell(19, RowPath), S("C:/Bouw/bestek.pdf"));
    EXPECT_EQ(bestek.cell(19, 10), S("X"));
    const StringGrid& tekeningen = grids.grid(1);
    EXPECT_EQ(tekeningen.cell(TabFileCol, TabFileRow), S("C:/Bouw/tek.zip"));
    EXPECT_EQ(tekeningen.image(5, 5), -1);
    EXPECT_EQ(tekeningen.cell(ColName, 10), S("metselwerk"));

    // Saved again, it takes the current form and keeps what it opened with.
    const QString again = serialiseProjectGrids(gridsForSaving(grids));
    project::ProjectGrids reopened(testsupport::sample::Screen);
    loadStoredGrids(reopened, parseProjectGrids(again));
    expectSameGrids(grids, reopened);
}

// The earlier writer kept the line feeds of e-mail texts and price requests
// inside its lines. The fixture is written by hand after its rules: every
// text ended in CR LF, which it stored as a line feed and a CR.
TEST(ProjectFormats, MultiLineTextsOfAnEarlierRowOpenWholeAndSurviveTheNextSave) {
    const QString sent = S("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                           "\\viewkind4\\uc1\\pard\\f0\\fs20 Geachte heer Jansen,\\par\r\n"
                           "\\par\r\n"
                           "Graag ontvangen wij uw prijs voor het metselwerk.\\par\r\n"
                           "Met vriendelijke groet,\\par\r\n"
                           "Jan\\par\r\n"
                           "}\r\n");
    const QString sheetMail = S("{\\rtf1\\ansi Bijgaand de afprijsstaat.\\par\r\n}\r\n");
    // Typed over in a plain editor: its lone line feed stays one.
    const QString edited =
        S("Beste Piet,\r\nzie de bijlagen:\nbestek en tekeningen.\r\nGroet, Jan\r\n");
    const QString priceRequest = S("3~12~metselwerk\r\n4~12~1.250,5\r\n5~12~m2\r\n");

    project::ProjectGrids grids(testsupport::sample::Screen);
    loadStoredGrids(grids, parseProjectGrids(readFixture(S("store/old_multiline_grids.txt"))));
    ASSERT_EQ(grids.count(), 2);
    for (int g = 0; g < grids.count(); ++g) {
        const StringGrid& grid = grids.grid(g);
        EXPECT_EQ(grid.cell(ColMailText, 12), sent) << g;
        EXPECT_EQ(grid.cell(ColMailText, 13), sheetMail) << g;
        EXPECT_EQ(grid.cell(ColMailText, 14), edited) << g;
        EXPECT_EQ(grid.cell(ColState, 13), priceRequest) << g;
        // The lines after the texts are cells again.
        EXPECT_EQ(grid.cell(ColSequence, 11), S("1")) << g;
        EXPECT_EQ(grid.cell(ColName, 14), S("               aanvraag")) << g;
        EXPECT_EQ(grid.cell(20, RowAttachmentNumber), S("11")) << g;
    }
    EXPECT_EQ(grids.grid(1).cell(19, RowPath), S("C:/Bouw/tekening A.pdf"));
    EXPECT_TRUE(gridsAreConsistent(grids));

    // Saved in the current form and opened again, every line is there.
    const QString saved = serialiseProjectGrids(gridsForSaving(grids));
    EXPECT_TRUE(saved.startsWith(S("#v2\r\n")));
    project::ProjectGrids reopened(testsupport::sample::Screen);
    loadStoredGrids(reopened, parseProjectGrids(saved));
    expectSameGrids(grids, reopened);
    EXPECT_EQ(reopened.grid(1).cell(ColMailText, 12), sent);
    EXPECT_EQ(reopened.grid(1).cell(ColState, 13), priceRequest);
}

// How the lines of an earlier row that start no cell are read: they go on
// the text of the cell before, with the break they had.
TEST(ProjectFormats, LinesOfAnEarlierRowThatStartNoCellBelongToTheCellBefore) {
    const struct {
        const char* why;
        QString stored; // the cell lines after the header "g0-t-20-14"
        int col;
        int row;
        QString text;
    } cases[] = {
        {"a line feed and a CR of its own in an e-mail text", S("g0-7-12-a!13\nb\nc\n\r\r\n"), 7,
         12, S("a\r\nb\nc\r\n")},
        {"a line after a lone line feed that looks like a cell is text",
         S("g0-7-12-zie!13\ng0-6-10-x\n\r\r\ng0-6-11-y\r\n"), 7, 12, S("zie\r\ng0-6-10-x\r\n")},
        {"... and is no cell", S("g0-7-12-zie!13\ng0-6-10-x\n\r\r\n"), 6, 10, QString()},
        {"a text whose end was cut keeps what is left", S("g0-18-12-3~12~metsel\r\r\n"), 18, 12,
         S("3~12~metsel")},
        {"a line after CR LF that does not begin as a cell line", S("g0-9-11-memo\r\nvervolg\r\n"),
         9, 11, S("memo\r\nvervolg")},
        {"the lines after a damaged line go with it", S("g0-x-12-a\r\nb\r\ng0-6-12-c\r\n"), 6, 12,
         S("c")},
        {"a text whose breaks all became line feeds is cut where a cell line begins",
         S("g0-7-12-a!13\nb\n\r\ng0-6-12-c\n"), 6, 12, S("c")},
    };
    for (const auto& c : cases) {
        const std::vector<StoredGrid> stored = parseProjectGrids(S("g0-t-20-14\r\n") + c.stored);
        ASSERT_EQ(stored.size(), 1u) << c.why;
        QString text;
        for (const StoredCell& cell : stored[0].cells)
            if (cell.col == c.col && cell.row == c.row)
                text = cell.text;
        EXPECT_EQ(text, c.text) << c.why;
    }
}

// An earlier row's counts may fall short in one grid and not in another: the
// grids still open with the same rows, as every grid of a project has.
TEST(ProjectFormats, EveryGridOfAnEarlierRowOpensWithTheSameRows) {
    const QString old = S("g0-bestek-21-12\r\n"
                          "g0-0-10-0\r\n"
                          "g0-0-13-1\r\n"
                          "g1-tekeningen-21-12\r\n"
                          "g1-0-10-0\r\n"
                          "g2-details-21-12\r\n");
    project::ProjectGrids grids(testsupport::sample::Screen);
    loadStoredGrids(grids, parseProjectGrids(old));
    ASSERT_EQ(grids.count(), 3);
    for (int g = 0; g < grids.count(); ++g)
        EXPECT_EQ(grids.grid(g).rowCount(), 14) << g;
    EXPECT_EQ(grids.grid(0).cell(0, 13), S("1"));

    // A row added afterwards is the same row in every grid.
    grids.voeg_gridrow_toe();
    for (int g = 0; g < grids.count(); ++g)
        EXPECT_EQ(grids.grid(g).rowCount(), 15) << g;
}

TEST(ProjectFormats, ADamagedRowAskingForMillionsOfCellsIsRefusedBeforeAnyGridIsMade) {
    const QString damaged[] = {
        // Each cell is within the limits of one grid, but together the grids
        // would need hundreds of millions of cells.
        S("g0-t-21-12\r\ng0-4999-999999-x\r\ng1-u-21-12\r\n"),
        // 22 bytes that ask for 50 million cells.
        S("#v2\r\ng0-a-5000-10000"),
    };
    for (const QString& text : damaged) {
        project::ProjectGrids grids(testsupport::sample::Screen);
        try {
            loadStoredGrids(grids, parseProjectGrids(text));
            ADD_FAILURE() << "no error: " << text.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      S("De opgeslagen projectgegevens zijn beschadigd: ze vragen om meer dan 20 "
                        "miljoen cellen. Het project is niet geopend."));
        }
        EXPECT_EQ(grids.count(), 0);
    }
}

// The tab bar shows 1,000 tabs; a text of more is no project's.
TEST(ProjectFormats, MoreThan1000TabsAreRefusedBeforeAnyGridIsMade) {
    project::ProjectGrids grids(testsupport::sample::Screen);
    loadStoredGrids(grids, parseProjectGridsUtf8(testsupport::manyTabsText(kMaxTabs)));
    EXPECT_EQ(grids.count(), 1000);
    EXPECT_EQ(grids.grid(999).cell(FirstAttachmentCol, RowDescription), S("tekening 999"));

    for (const int tabs : {kMaxTabs + 1, 5'000, 40'000}) {
        project::ProjectGrids more(testsupport::sample::Screen);
        try {
            loadStoredGrids(more, parseProjectGridsUtf8(testsupport::manyTabsText(tabs)));
            ADD_FAILURE() << "no error: " << tabs << " tabs";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      S("De opgeslagen projectgegevens zijn beschadigd: ze hebben meer dan 1.000 "
                        "bijlagentabs. Het project is niet geopend."));
        }
        EXPECT_EQ(more.count(), 0);
    }
}

TEST(ProjectFormats, CountsFarBeyondTheTextAreRefusedBeforeAnyGridIsMade) {
    // Each text asks for fewer than 20 million cells, but holds next to
    // nothing: opening would take hundreds of megabytes for a few cells.
    const QString damaged[] = {
        S("#v2\r\ng0-a-5000-2000"),
        S("#v2\r\ng0-a-60-160000\r\ng0-6-12-x\r\n"),
        S("g0-t-21-12\r\ng0-4999-1999-x\r\n"),
    };
    const QString message = S("De opgeslagen projectgegevens zijn beschadigd: de tabellen zijn "
                              "veel groter dan wat erin staat. Het project is niet geopend.");
    QTemporaryDir dir;
    for (const QString& text : damaged) {
        project::ProjectGrids grids(testsupport::sample::Screen);
        try {
            loadStoredGrids(grids, parseProjectGrids(text));
            ADD_FAILURE() << "no error: " << text.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), message);
        }
        EXPECT_EQ(grids.count(), 0);
        // Opened in a process of its own, the refusal costs next to nothing.
        const QString file = dir.filePath(S("grids.txt"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
        out.close();
        const testsupport::ReaderCost cost = testsupport::readerCost(S("projectgrids"), file);
        EXPECT_EQ(cost.outcome, message) << text.toStdString();
        EXPECT_LT(cost.peakMb - testsupport::helperBaselineMb(), testsupport::kMostGrowthMb)
            << text.toStdString();
    }
}

// What opens, saved, opens again: the bound on what an open may make counts
// what a save writes of it. A text that asks for many cells and holds only
// empty or repeated cell lines is refused at once, not after its first save.
TEST(ProjectFormats, WhatOpensSavedOpensAgain) {
    const auto lines = [](const char* cell, int count) {
        QString text;
        for (int i = 0; i < count; ++i)
            text += QString::fromLatin1(cell);
        return text;
    };
    // A cell "x" in column 6 of each row from `first` up to `end`.
    const auto cellsInRows = [](int first, int end, int step) {
        QString text;
        for (int row = first; row != end; row += step)
            text += S("g0-6-%1-x\r\n").arg(row);
        return text;
    };
    const QString header = S("#v2\r\ng0-a-19-6000\r\n");
    struct Case {
        const char* what;
        QString text;
        bool opens;
    } cases[] = {
        // A 19 x 6,000 grid and 150 empty cell lines (1.6 KB): the save
        // would keep nothing of the lines.
        {"empty cell lines", header + lines("g0-6-12-\r\n", 150), false},
        {"one cell repeated", header + lines("g0-6-12-x\r\n", 150), false},
        // As many cells, each of its own place, that a save keeps; the same
        // out of the order a save writes them; and half as many places, each
        // twice: counted by place either way.
        {"cells of their own", header + cellsInRows(10, 160, 1), true},
        {"cells of their own, last row first", header + cellsInRows(159, 9, -1), true},
        {"75 places, each twice", header + cellsInRows(10, 85, 1) + cellsInRows(10, 85, 1), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        project::ProjectGrids grids(testsupport::sample::Screen);
        try {
            loadStoredGrids(grids, parseProjectGrids(c.text));
        } catch (const std::runtime_error& e) {
            EXPECT_FALSE(c.opens) << e.what();
            continue;
        }
        EXPECT_TRUE(c.opens);
        const QString saved = serialiseProjectGrids(gridsForSaving(grids));
        project::ProjectGrids again(testsupport::sample::Screen);
        EXPECT_NO_THROW(loadStoredGrids(again, parseProjectGrids(saved))) << saved.toStdString();
        EXPECT_EQ(again.count(), grids.count());
    }
}

TEST(ProjectFormats, TheLargestProjectWeReckonWithOpens) {
    // 20 tabs of 60 columns over 8,000 rows: 9.6 million cells. The first
    // tab holds a line of text in each row, as a filled project does.
    QString text = S("#v2\r\ng0-tab 0-60-8010\r\n");
    for (int row = 10; row < 8010; ++row)
        text += S("g0-6-%1-werkpakket %1\r\n").arg(row);
    for (int g = 1; g < 20; ++g)
        text += S("g%1-tab %1-60-8010\r\ng%1-6-8009-laatste regel\r\n").arg(g);
    project::ProjectGrids grids(testsupport::sample::Screen);
    loadStoredGrids(grids, parseProjectGrids(text));
    ASSERT_EQ(grids.count(), 20);
    EXPECT_EQ(grids.grid(19).colCount(), 60);
    EXPECT_EQ(grids.grid(19).rowCount(), 8010);
}

TEST(ProjectFormats, DamagedLinesAreSkipped) {
    const QString text = S("nonsense\r\n"
                           "\r\n"
                           "g\r\n"
                           "gx-1-2-3\r\n"
                           "g0-tab-99999999999-5\r\n" // a count beyond reason
                           "g0-tab-20-15\r\n"
                           "g0-7-x-text\r\n"
                           "g0--1-5-text\r\n"
                           "g0-6-999999999-too far\r\n"
                           "g0-6-10-kept\r\n"
                           // A number above the last grid's starts a grid: this
                           // one has no counts, so it is no line at all.
                           "g1-6-11-grid 1 is not there yet\r\n"
                           "g5-next-20-12\r\n"
                           // Cells go to the grid started last, whatever number
                           // they carry.
                           "g0-6-11-late\r\n"
                           "g1-6-10-cell of next\r\n");
    const std::vector<StoredGrid> stored = parseProjectGrids(text);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].tabKey, S("tab"));
    EXPECT_EQ(stored[0].cols, 20);
    EXPECT_EQ(stored[0].rows, 15);
    ASSERT_EQ(stored[0].cells.size(), 1u);
    EXPECT_EQ(stored[0].cells[0], (StoredCell{6, 10, S("kept")}));
    EXPECT_EQ(stored[1].tabKey, S("next"));
    ASSERT_EQ(stored[1].cells.size(), 2u);
    EXPECT_EQ(stored[1].cells[0], (StoredCell{6, 11, S("late")}));
    EXPECT_EQ(stored[1].cells[1], (StoredCell{6, 10, S("cell of next")}));

    EXPECT_TRUE(parseProjectGrids(QString()).empty());
    EXPECT_EQ(serialiseProjectGrids({}), QString());
}

TEST(ProjectFormats, TheComparisonsAreStoredPieceByPiece) {
    StringGrid mirror(11, 1);
    testsupport::sample::buildMirror(mirror);
    const QString text = serialiseMirror(mirror);
    EXPECT_EQ(text, readFixture(S("store/sample_mirror.txt")));
    // A first piece that marks the form, then column "~" row "~" text "`" per
    // cell; "/" kept, a backtick of a cell escaped.
    EXPECT_TRUE(text.startsWith(S("#v2`0~0~22.10.00`1~0~metselwerk/lijmwerk`")));
    EXPECT_TRUE(text.contains(S("~3^11^metselwerk !96schoon!96~`")));
    EXPECT_TRUE(text.endsWith(S("`10~0~ZZ1@1@f1@3@ansi raming!13stelpost@2@`")));

    StringGrid opened(11, 1);
    parseMirror(text, opened);
    ASSERT_EQ(opened.rowCount(), 1);
    for (int col = 0; col < 11; ++col)
        EXPECT_EQ(opened.cell(col, 0), mirror.cell(col, 0)) << col;
    EXPECT_EQ(serialiseMirror(opened), text);

    // Every text comes back; the grid grows to take a cell.
    StringGrid tricky(13, 3);
    tricky.setCell(3, 2, S("!96 and ` and !33 and !! and /\\|"));
    tricky.setCell(12, 0, S("x"));
    StringGrid back(11, 1);
    parseMirror(serialiseMirror(tricky), back);
    EXPECT_EQ(back.rowCount(), 3);
    EXPECT_EQ(back.colCount(), 13);
    EXPECT_EQ(back.cell(3, 2), tricky.cell(3, 2));
    EXPECT_EQ(back.cell(12, 0), S("x"));

    EXPECT_EQ(serialiseMirror(StringGrid(11, 1)), QString()) << "no comparison, no text";
}

TEST(ProjectFormats, ComparisonsWrittenInTheEarlierFormOpenAsStored) {
    StringGrid mirror(11, 1);
    parseMirror(S("0~0~22.10.00`1~0~metselwerk|lijmwerk`0~1~24.10.00`"
                  "piece without its parts`5~x~not a row`"
                  "8~1~eQW12er34TY^      Stenen BV^~`"),
                mirror);
    EXPECT_EQ(mirror.rowCount(), 2);
    EXPECT_EQ(mirror.cell(0, 0), S("22.10.00"));
    EXPECT_EQ(mirror.cell(1, 0), S("metselwerk|lijmwerk"));
    EXPECT_EQ(mirror.cell(0, 1), S("24.10.00"));
    EXPECT_EQ(mirror.cell(5, 1), QString());
    EXPECT_EQ(mirror.cell(8, 1), S("eQW12er34TY^      Stenen BV^~"));
}

TEST(ProjectFormats, AComparisonTextAskingForMoreCellsThanAProjectHasIsRefused) {
    const QString damaged[] = {
        S("4999~0~x`0~999999~y` "), // 5,000 columns by a million rows
        S("0~999999~y` "),          // 11 columns by a million rows
        S("#v2`0~0~a`15~10000~b`"), // 16 columns by 10,001 rows
    };
    for (const QString& text : damaged) {
        StringGrid mirror(11, 1);
        mirror.setCell(0, 0, S("kept"));
        try {
            parseMirror(text, mirror);
            ADD_FAILURE() << "no error: " << text.toStdString();
        } catch (const project::DamagedStoredGrids& e) {
            // A refusal the user is told of, as the other damaged grids are.
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      S("De opgeslagen offertevergelijkingen zijn beschadigd: ze vragen om meer "
                        "dan 160.000 cellen. Het project is niet geopend."));
        }
        EXPECT_EQ(mirror.colCount(), 11) << "refused before the grid grows";
        EXPECT_EQ(mirror.rowCount(), 1);
        EXPECT_EQ(mirror.cell(0, 0), S("kept"));
    }
    // 10,000 comparisons of 16 fields still open.
    StringGrid mirror(11, 1);
    parseMirror(S("#v2`0~0~a`15~9999~b`"), mirror);
    EXPECT_EQ(mirror.colCount(), 16);
    EXPECT_EQ(mirror.rowCount(), 10'000);
    EXPECT_EQ(mirror.cell(15, 9999), S("b"));
}

TEST(ProjectFormats, PointerFilesAndEstimatePaths) {
    EXPECT_EQ(pointerFileText(S("42")), QByteArray("a1-42\r\n"));
    const struct {
        QByteArray text;
        QString key;
    } cases[] = {
        {"a1-42\r\n", S("42")},
        {"a1-42", S("42")},
        {"a1-7\r\nb-9\r\na2-8\r\n", S("8")}, // a later line wins
        {"", QString()},
        {"x1-42\r\n", QString()}, // the key line is missing
        {"a1-\r\n", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(projectKeyFromPointer(c.text), c.key) << c.text.toStdString();

    EXPECT_EQ(storedFilePath(S("/home/jan/raming.xtbf")), S("|home|jan|raming.xtbf"));
    EXPECT_EQ(storedFilePath(S("C:\\ramingen\\a.xtbf")), S("C:|ramingen|a.xtbf"));
    EXPECT_EQ(filePathFromStored(S("C:|ramingen|a.xtbf")), S("C:/ramingen/a.xtbf"));
    EXPECT_EQ(filePathFromStored(S("|home|jan|raming.xtbf")), S("/home/jan/raming.xtbf"));
}

} // namespace
