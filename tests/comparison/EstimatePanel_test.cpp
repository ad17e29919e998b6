/*
 * Checks how rows of an imported estimate reach the comparison sheet: as new lines, singly or as a
 * block, or as amounts put on lines that are already there. The fixture lays out a fixed estimate
 * of eleven rows beside an empty sheet, and the tests refer to those rows by number, so a change
 * to the table shifts expectations throughout. Which price columns count is kept as images in the
 * estimate's header row, and amounts are worked out from that selection. The sheet's estimate
 * column is made on demand, so later steps in a test can depend on earlier ones.
 */
#include "DbfFixture.h"
#include "QtPrinters.h"

#include "comparison/estimate/EstimateImport.h"
#include "comparison/estimate/EstimatePanel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace comparison;
namespace est = comparison::estimate;
using platform::StringGrid;

namespace {

// control code, code, description, quantity, unit, loon, materiaal, materieel, oa, totaal
struct EstRow {
    // Indexed by the estimate grid's own column numbers: 0 is the control code, 3 the quantity, 5
    // to 8 the price parts and 9 the total. The numbers passed to toggleAmountColumn in the tests
    // are these same indexes.
    const char* cols[10];
};
// Entry i stands on grid row i + 1, under the header: Metselwerk gevel is row 2, Voegwerk row 5,
// Kozijn row 8 and Plafond row 11. The rows cover the edge cases: level signs (*, #, +), refused
// codes (. and -), a quantity without a leading zero, a negative total, trailing blanks and
// thousands points.
const EstRow Rows[] = {
    {{"*", "21", "Ruwbouw", "", "", "", "", "", "", ""}},
    {{"A1", "", "Metselwerk gevel", "1.234,00", "m2", "1.000,40", "20,10", "", "2,50", "1.023,00"}},
    {{".", "", "Let op", "", "", "", "", "", "", ""}},
    {{"#", "21.1", "Gevels", "", "", "", "", "", "", ""}},
    {{"B7", "", "Voegwerk", ",50", "m2", "-12,50", "", "", "", "-12,50"}},
    {{"-", "", "Vervallen", "3,00", "st", "5,00", "", "", "", "5,00"}},
    {{"+", "21.1.1", "Metselwerk", "", "", "", "", "", "", ""}},
    {{"C3", "", "Kozijn  ", "3,00", "st", "", "300,00", "", "", "300,00"}},
    {{".", "", "Nog een opmerking", "", "", "", "", "", "", ""}},
    {{"*", "30", "Afbouw", "", "", "", "", "", "", ""}},
    {{"D1", "", "Plafond", "1.500,00", "m2", "", "", "", "7.000,00", "7.000,00"}},
};

class EstimatePanelTest : public testing::Test {
protected:
    StringGrid estimate;
    ComparisonSheet sheet;
    // Declared after the estimate and the sheet because members are built in declaration order and
    // the panel is handed both. It is built before SetUp fills them, so it has to work on these
    // very objects and not on copies.
    EstimatePanel panel{estimate, sheet};

    void SetUp() override {
        EstimateImport::layOut(estimate);
        // Eleven rows plus header row 0 make 12.
        estimate.setRowCount(int(std::size(Rows)) + 1);
        for (int r = 0; r < int(std::size(Rows)); ++r) {
            estimate.setCell(est::ColControl, r + 1, QString::fromUtf8(Rows[r].cols[0]));
            estimate.setCell(est::ColCode, r + 1, QString::fromUtf8(Rows[r].cols[1]));
            for (int c = 2; c < 10; ++c)
                estimate.setCell(c, r + 1, QString::fromUtf8(Rows[r].cols[c]));
        }
        // Lines start at sheet row 11; the rows above belong to the header, and takeLine refuses
        // them.
        sheet.werkgrid_opbouwen(20);
    }
    // Toggles, so naming a column that is already selected switches it off. Call it on an estimate
    // without a selection to get exactly the listed columns.
    void select(std::initializer_list<int> cols) {
        for (int c : cols)
            EstimatePanel::toggleAmountColumn(estimate, c);
    }
    QString sheetCell(int col, int row) const { return sheet.werkgrid.cell(col, row); }
};

// Selecting the total (9) clears the parts 5 to 8 and selecting a part clears the total, so an
// amount is not counted twice. Toggles 6, 8, 9 therefore leave only 9, with the tag "TO", and 9, 5
// leaves only 5, "Ar". Columns outside 5 to 9, such as 3 and 10, don't react.
TEST_F(EstimatePanelTest, AmountColumnsAndTheTotalExcludeEachOther) {
    struct Case {
        std::vector<int> toggles;
        std::vector<int> selected;
        const char* tag;
    };
    const Case cases[] = {
        {{6, 8}, {6, 8}, "MaOa"},
        {{6, 8, 9}, {9}, "TO"},
        {{9, 5}, {5}, "Ar"},
        {{5, 5}, {}, ""},
        {{5, 6, 7, 8}, {5, 6, 7, 8}, "ArMaMeOa"},
        {{9, 9}, {}, ""},
        {{3, 10}, {}, ""},
    };
    for (const Case& c : cases) {
        // The selection lives in the images of header row 0, so removing them lets the next case
        // start with nothing selected.
        for (int col = 0; col < est::ColCount; ++col)
            estimate.removeImage(col, 0);
        for (int t : c.toggles)
            EstimatePanel::toggleAmountColumn(estimate, t);
        std::vector<int> selected;
        // Collects the selection in ascending column order, so the expected lists must ascend
        // whatever the order of the toggles.
        for (int col = 0; col < est::ColCount; ++col)
            if (EstimatePanel::isSelected(estimate, col))
                selected.push_back(col);
        EXPECT_EQ(selected, c.selected);
        EXPECT_EQ(EstimatePanel::partsTag(estimate), QString::fromLatin1(c.tag));
        EXPECT_EQ(EstimatePanel::anySelected(estimate), !c.selected.empty());
    }
}

// A half goes to the even neighbour: 2,50 gives 2, 3,50 gives 4 and -12,50 gives -12. Halves away
// from zero would give 3, 4 and -13, so 3,50 alone would not tell the two rules apart.
TEST_F(EstimatePanelTest, TheAmountAddsTheSelectedColumnsHalvesToEven) {
    select({5, 6, 8});
    EXPECT_EQ(EstimatePanel::amount(estimate, 2), 1023); // 1000,40 + 20,10 + 2,50 = 1023,00
    // Switches the source from the sum of 5, 6 and 8 to the total cell alone, so the changes to
    // that cell below decide the amount.
    EstimatePanel::toggleAmountColumn(estimate, 9);
    EXPECT_EQ(EstimatePanel::amount(estimate, 2), 1023);
    estimate.setCell(est::ColTotal, 2, QStringLiteral("2,50"));
    EXPECT_EQ(EstimatePanel::amount(estimate, 2), 2);
    estimate.setCell(est::ColTotal, 2, QStringLiteral("3,50"));
    EXPECT_EQ(EstimatePanel::amount(estimate, 2), 4);
    estimate.setCell(est::ColTotal, 2, QStringLiteral("geen getal"));
    EXPECT_EQ(EstimatePanel::amount(estimate, 2), 0);
    EXPECT_EQ(EstimatePanel::amount(estimate, 5), -12);
}

// An amount no building project has (a damaged or forged estimate) is
// unreadable: it counts as nothing, like text that is no number, and never
// wraps into some other whole number on the sheet.
TEST_F(EstimatePanelTest, AnAmountBeyondWhatTheSheetHoldsIsUnreadable) {
    // `total` goes into both the subcontract and the total column, so one string serves the cases
    // on column 9 and those on 5 and 8. `labour` matters only where 5 is selected.
    struct Case {
        const char* labour;
        const char* total;
        std::vector<int> selected;
        qlonglong amount;
    };
    // The limit is 9,000,000,000,000,000 either way and is itself still accepted; one more gives
    // 0. Two parts of 5e15 are each within it but their sum of 1e16 is not, so the sum has to be
    // checked as well as the single cells.
    const Case cases[] = {
        {"", "100.000.000.000.000.000.000,00", {9}, 0},
        {"", "-100.000.000.000.000.000.000,00", {9}, 0},
        {"", "9.000.000.000.000.000,00", {9}, 9'000'000'000'000'000},
        {"", "-9.000.000.000.000.000,00", {9}, -9'000'000'000'000'000},
        {"", "9.000.000.000.000.001,00", {9}, 0},
        {"5.000.000.000.000.000,00", "5.000.000.000.000.000,00", {5, 8}, 0}, // the sum
        {"100.000.000.000.000.000.000,00", "", {5, 8}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        for (int col = 0; col < est::ColCount; ++col)
            estimate.removeImage(col, 0);
        for (int col : c.selected)
            EstimatePanel::toggleAmountColumn(estimate, col);
        estimate.setCell(est::ColLabour, 2, QString::fromLatin1(c.labour));
        estimate.setCell(est::ColSubcontract, 2, QString::fromLatin1(c.total));
        estimate.setCell(est::ColTotal, 2, QString::fromLatin1(c.total));
        EXPECT_EQ(EstimatePanel::amount(estimate, 2), c.amount);
    }
}

// The same through the estimating package's file: 1e20 in a cost line's
// total, as python3-dbf writes it.
TEST_F(EstimatePanelTest, ALineWithAnUnreadableAmountIsTakenWithoutIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("begroting.xtbf"));
    using testsupport::dbfTable;
    // `stu` lists the header and the two cost lines, `ktp` holds their amounts and `mid` the
    // description that both share through M1. K1 has 1e20 in NTOTOT and K2 has 250, so one line is
    // unreadable and the other serves as the comparison.
    const QJsonArray tables{
        dbfTable(QStringLiteral("stu"), QStringLiteral("TPE C(3); ID C(10); PRTID C(10)"),
                 QJsonArray{QJsonArray{"HDR", "0", ""}, QJsonArray{"KTP", "K1", ""},
                            QJsonArray{"KTP", "K2", ""}}),
        dbfTable(QStringLiteral("ktp"),
                 QStringLiteral("KTPID C(10); VZPID C(10); STT C(4); HVH N(14,3); NTOARB B; "
                                "NTOMTA B; NTOMTE B; NTOODA B; NTOTOT B; MIDID C(10)"),
                 QJsonArray{QJsonArray{"K1", "A1", "0", 1.0, 0.0, 0.0, 0.0, 0.0, 1e20, "M1"},
                            QJsonArray{"K2", "A2", "0", 1.0, 0.0, 0.0, 0.0, 0.0, 250.0, "M1"}}),
        dbfTable(QStringLiteral("mid"), QStringLiteral("MIDID C(10); OMS C(60); ENH C(6)"),
                 testsupport::dbfRows({QJsonArray{"M1", "Stelpost", "post"}})),
        dbfTable(QStringLiteral("cmt"), QStringLiteral("ID C(10); TXT M"), QJsonArray{}),
        dbfTable(QStringLiteral("elt"), QStringLiteral("ID C(10); OMS C(60); BSTCDE C(12)"),
                 QJsonArray{}),
    };
    QJsonArray members;
    // cmt.fpt goes along because `cmt` has a memo field (TXT M), and memo text is kept in that
    // separate file.
    for (const char* m : {"stu.dbf", "ktp.dbf", "mid.dbf", "cmt.dbf", "cmt.fpt", "elt.dbf"})
        members.append(QString::fromLatin1(m));
    testsupport::makeDbfFixture(
        {{QStringLiteral("dir"), dir.path()},
         {QStringLiteral("tables"), tables},
         {QStringLiteral("zip"),
          QJsonObject{{QStringLiteral("path"), file}, {QStringLiteral("members"), members}}}});
    StringGrid fromFile;
    EstimateImport::layOut(fromFile);
    // read() hands back its error as text, so an empty string means success. Both checks are
    // assertions because the rest relies on rows 1 and 2 being there.
    ASSERT_EQ(EstimateImport::read(file, fromFile), QString());
    ASSERT_EQ(fromFile.rowCount(), 3);
    EstimatePanel::toggleAmountColumn(fromFile, est::ColTotal);
    EXPECT_EQ(EstimatePanel::amount(fromFile, 1), 0);
    EXPECT_EQ(EstimatePanel::amount(fromFile, 2), 250);

    // A second panel on the fixture's sheet, reading the imported grid in place of the fixed rows.
    EstimatePanel fromFilePanel(fromFile, sheet);
    // The line with a readable amount goes first: it makes the estimate column at 14, so column 15
    // is already its line total when the other line is checked.
    auto taken = fromFilePanel.takeLineByDoubleClick(2, 11);
    EXPECT_TRUE(taken.taken);
    EXPECT_EQ(sheetCell(15, 11), QStringLiteral("250"));
    taken = fromFilePanel.takeLineByDoubleClick(1, 12);
    EXPECT_TRUE(taken.taken);
    EXPECT_EQ(sheetCell(11, 12), QStringLiteral("Stelpost"));
    // The amount counts as 0 and a double-click writes only amounts above zero, so the cell stays
    // empty while the rest of the line is taken.
    EXPECT_EQ(sheetCell(15, 12), QString());
}

// With no price column selected the line is still taken, but no amount is written, no estimate
// column is made and the parts tag in column 4 stays empty.
TEST_F(EstimatePanelTest, TakingALineWithoutAmountColumns) {
    const auto taken = panel.takeLine(2, 11);
    ASSERT_TRUE(taken.taken);
    EXPECT_EQ(taken.message, QString());
    EXPECT_EQ(sheetCell(10, 11), QString());
    EXPECT_EQ(sheetCell(11, 11), QStringLiteral("Metselwerk gevel"));
    // The thousands point is dropped on the way, 1.234,00 to 1234,00, so a taken line may no
    // longer equal its estimate row when quantities are compared as text.
    EXPECT_EQ(sheetCell(12, 11), QStringLiteral("1234,00"));
    EXPECT_EQ(sheetCell(13, 11), QStringLiteral("m2"));
    EXPECT_EQ(sheetCell(4, 11), QString());
    EXPECT_FALSE(sheet.hasQuotes());
    EXPECT_EQ(sheet.werkgrid.rowCount(), 21);
}

TEST_F(EstimatePanelTest, TakingALineMakesTheEstimateColumnFirst) {
    // Jansen's quote takes column 14 first; the estimate column is then put in at 14, in front of
    // it, and the amount lands in 15, one column further.
    sheet.addQuoteGroup(QStringLiteral("e1"), QStringLiteral("Jansen"));
    select({5, 6, 8});
    auto taken = panel.takeLine(2, 12);
    EXPECT_EQ(taken.message, EstimatePanel::kMakingColumn);
    ASSERT_EQ(EstimatePanel::estimateGroup(sheet), 14);
    EXPECT_EQ(sheetCell(15, 12), QStringLiteral("1023"));
    // The tag records which parts made up the amount: 5, 6 and 8 give ArMaOa.
    EXPECT_EQ(sheetCell(4, 12), QStringLiteral("ArMaOa"));
    // The next line finds the column; a negative amount is written.
    taken = panel.takeLine(5, 13);
    EXPECT_EQ(taken.message, QString());
    // This is -12,50 rounded to even. takeLine writes it, whereas a double-click or a block leaves
    // amounts below zero out.
    EXPECT_EQ(sheetCell(15, 13), QStringLiteral("-12"));
    EXPECT_EQ(sheetCell(12, 13), QStringLiteral(",50"));
    // Refused codes are passed over without a word.
    taken = panel.takeLine(3, 14);
    EXPECT_FALSE(taken.taken);
    EXPECT_EQ(taken.message, QString());
    EXPECT_EQ(sheetCell(11, 14), QString());
    // Every new line has an id of its own.
    QSet<QString> ids;
    // Column 0 holds the id. A set drops duplicates, so its size equals the number of rows from 11
    // down only when all of them differ.
    for (int r = 11; r < sheet.werkgrid.rowCount(); ++r)
        ids.insert(sheetCell(0, r));
    EXPECT_EQ(ids.size(), sheet.werkgrid.rowCount() - 11);
    // Not on the header rows.
    taken = panel.takeLine(2, 5);
    EXPECT_FALSE(taken.taken);
    // Unlike a refused control code, a wrong target row does come with a message.
    EXPECT_FALSE(taken.message.isEmpty());
}

TEST_F(EstimatePanelTest, ADoubleClickSaysWhyARowIsRefusedAndWritesOnlyAmountsAboveZero) {
    auto taken = panel.takeLineByDoubleClick(6, 11);
    EXPECT_FALSE(taken.taken);
    EXPECT_EQ(taken.message, QStringLiteral("regels met stuurkode - kunnen niet naar het "
                                            "offertevergelijkingsformulier weggeschreven worden"));
    select({9});
    taken = panel.takeLineByDoubleClick(5, 11); // negative: no amount, no column
    EXPECT_TRUE(taken.taken);
    EXPECT_EQ(taken.message, QString());
    EXPECT_EQ(EstimatePanel::estimateColumnByName(sheet), -1);
    // Row 8 is the first one here with an amount above zero, so it is this call that makes the
    // column.
    taken = panel.takeLineByDoubleClick(8, 12);
    EXPECT_EQ(taken.message, EstimatePanel::kMakingColumn);
    EXPECT_EQ(sheetCell(15, 12), QStringLiteral("300"));
    // The estimate has trailing blanks after this description; they are taken off.
    EXPECT_EQ(sheetCell(11, 12), QStringLiteral("Kozijn"));
}

TEST_F(EstimatePanelTest, ADroppedRowPutsItsAmountOnTheLineOrSaysWhyNot) {
    // Line 11 as estimate row 2 (Metselwerk gevel) was taken; line 12 differs
    // in every field; line 13 is a subtotal.
    ASSERT_TRUE(panel.takeLine(2, 11).taken);
    sheet.werkgrid.setCell(sheet::ColDescription, 12, QStringLiteral("Anders"));
    sheet.werkgrid.setCell(sheet::ColQuantity, 12, QStringLiteral("7"));
    sheet.werkgrid.setCell(sheet::ColUnit, 12, QStringLiteral("m3"));
    sheet.werkgrid.setCell(1, 13, QStringLiteral("sub"));
    ASSERT_TRUE(sheet.isSubtotalRow(13));
    // The cases run in order on one sheet and are not independent: the fifth makes the estimate
    // column, so from there on `total` is a cell's text instead of "-".
    struct Case {
        std::vector<int> select;
        int estimateRow, line;
        std::vector<bool> answers;
        QStringList said, asked;
        QString total; // of the estimate column on the line; "-": no column
        bool written;
    };
    const QString noColumns = QStringLiteral("U dient een of meerdere kolommen met prijzen in de "
                                             "begroting te selecteren om een bedrag te kunnen "
                                             "importeren");
    const QStringList questions{
        QStringLiteral(
            "de omschrijvingen komen niet overeen, moet de prijs toch ingevoerd worden?"),
        QStringLiteral("de hoeveelheden komen niet overeen, moet de prijs toch ingevoerd worden?"),
        QStringLiteral("de eenheden komen niet overeen, moet de prijs toch ingevoerd worden?")};
    const Case cases[] = {
        {{9},
         2,
         13,
         {},
         {QStringLiteral("u kunt geen bedrag in een subtotaal regel invoeren")},
         {},
         QStringLiteral("-"),
         false},
        {{}, 2, 11, {}, {noColumns}, {}, QStringLiteral("-"), false},
        {{9},
         6,
         11,
         {},
         {QStringLiteral("bedragen van een regel met stuurcode \"-\" kunnen niet "
                         "ingevoerd worden")},
         {},
         QStringLiteral("-"),
         false},
        {{7},
         2,
         11,
         {},
         {QStringLiteral("een leeg bedrag kan niet ingevoerd worden")},
         {},
         QStringLiteral("-"),
         false},
        // The column is made first; a "no" then stops, and the line stays empty.
        {{9},
         8,
         12,
         {true, false},
         {EstimatePanel::kMakingColumn},
         questions.mid(0, 2),
         QString(),
         false},
        {{9}, 8, 12, {true, true, true}, {}, questions, QStringLiteral("300"), true},
        // A taken line lost the "." of its quantity: asked, and written.
        {{5, 6, 8}, 2, 11, {true}, {}, questions.mid(1, 1), QStringLiteral("1023"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.estimateRow * 100 + c.line);
        for (int col = est::ColLabour; col <= est::ColTotal; ++col)
            estimate.removeImage(col, 0);
        for (int col : c.select)
            EstimatePanel::toggleAmountColumn(estimate, col);
        QStringList said, asked;
        size_t answer = 0;
        const bool written = panel.dropLine(
            c.estimateRow, c.line, [&](const QString& text) { said << text; },
            [&](const QString& text) {
                asked << text;
                // The bounds check comes first, so a question beyond the listed answers gets a
                // "no"; the comparison of `asked` then shows the surplus question.
                return answer < c.answers.size() && c.answers[answer++];
            });
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(asked, c.asked);
        const int k = EstimatePanel::estimateColumnByName(sheet);
        // k is the first column of the estimate group, or -1 when there is none; the line total
        // sits at a fixed offset from it.
        EXPECT_EQ(k < 0 ? QStringLiteral("-") : sheetCell(k + sheet::LineTotal, c.line), c.total);
    }
}

// Code, description, quantity and unit are compared as trimmed text, so 3 does not find 3,00 here,
// while takeAmounts, which compares numbers, does find it. No match, or a row beyond the sheet,
// gives -1.
TEST_F(EstimatePanelTest, ASheetLineFindsItsEstimateRowByAllFourFields) {
    ASSERT_TRUE(panel.takeLine(8, 11).taken); // Kozijn, 3,00 st
    EXPECT_EQ(panel.matchingRow(11), 8);
    sheet.werkgrid.setCell(sheet::ColCode, 11, QStringLiteral("  "));
    EXPECT_EQ(panel.matchingRow(11), 8) << "blanks are trimmed";
    sheet.werkgrid.setCell(sheet::ColQuantity, 11, QStringLiteral("3"));
    EXPECT_EQ(panel.matchingRow(11), -1);
    ASSERT_TRUE(panel.takeLine(2, 12).taken); // its quantity lost its "."
    EXPECT_EQ(panel.matchingRow(12), -1);
    EXPECT_EQ(panel.matchingRow(500), -1);
}

TEST_F(EstimatePanelTest, BlocksFollowTheLevelSigns) {
    using platform::CellRect;
    // A single cell is no selection of rows, so the sign on the clicked row decides.
    const CellRect one{0, 0, 1, 1};
    struct Case {
        int row;
        CellRect selection;
        int first, last;
    };
    // The last selection starts at row 2 and is 4 high, so it covers rows 2 to 5 and overrules row
    // 3's own code. The "#" on row 4 runs on past the "+" on row 7 and stops before the "*" on row
    // 10.
    const Case cases[] = {
        {1, one, 1, 9},                   // "*" up to the next "*"
        {4, one, 4, 9},                   // "#" up to "#" or "*"
        {7, one, 7, 9},                   // "+" up to "+" or "*"
        {10, one, 10, 11},                // the last "*": to the end
        {2, one, 2, 2},                   // no sign: the row alone
        {11, one, 11, 11},                // the last row
        {3, CellRect{0, 2, 15, 4}, 2, 5}, // a selection of rows
    };
    for (const Case& c : cases) {
        const auto [first, last] = EstimatePanel::blockOf(estimate, c.row, c.selection);
        EXPECT_EQ(first, c.first) << c.row;
        EXPECT_EQ(last, c.last) << c.row;
    }
}

TEST_F(EstimatePanelTest, ABlockPassesOverRefusedRowsAndNamesTheirCodesOnce) {
    select({9});
    // Rows 3, 6 and 9 are refused, so six of the nine go to sheet rows 11 to 16 and 17 is the next
    // one. Rows 3 and 9 share the code ".", which the message names once.
    const auto result = panel.takeBlock(1, 9, 11);
    EXPECT_EQ(result.columnMessage, EstimatePanel::kMakingColumn);
    EXPECT_EQ(result.refusedMessage,
              QStringLiteral("regels met de stuurcodes \".\" en \"-\" zijn niet weggeschreven"));
    EXPECT_EQ(result.lines, 6);
    EXPECT_EQ(result.nextSheetRow, 17);
    const char* descriptions[] = {"Ruwbouw",  "Metselwerk gevel", "Gevels",
                                  "Voegwerk", "Metselwerk",       "Kozijn"};
    // Voegwerk's -12 is left out, as with a double-click, and the three headings have no amount;
    // their lines are written all the same.
    const char* amounts[] = {"", "1023", "", "", "", "300"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sheetCell(11, 11 + i), QString::fromLatin1(descriptions[i]));
        EXPECT_EQ(sheetCell(15, 11 + i), QString::fromLatin1(amounts[i]));
    }
}

// No codes give no message, one code gives the singular form, and more are joined by commas with
// "en" before the last.
TEST_F(EstimatePanelTest, RefusedCodeMessages) {
    EXPECT_EQ(EstimatePanel::refusedCodesMessage({}), QString());
    EXPECT_EQ(EstimatePanel::refusedCodesMessage({QStringLiteral(".")}),
              QStringLiteral("regel met de stuurcode \".\" is niet weggeschreven"));
    EXPECT_EQ(EstimatePanel::refusedCodesMessage(
                  {QStringLiteral("."), QStringLiteral("-"), QStringLiteral(",")}),
              QStringLiteral("regels met de stuurcodes \".\",\"-\" en \",\" zijn niet "
                             "weggeschreven"));
}

TEST_F(EstimatePanelTest, TakingAmountsMatchesQuantitiesAsNumbers) {
    // The argument tells whether there is an estimate; false ends in kNoEstimate even though the
    // grid has rows.
    EXPECT_EQ(panel.takeAmounts(false), EstimatePanel::kNoEstimate);
    // Without a selection the column is made all the same, silently.
    EXPECT_EQ(panel.takeAmounts(true), EstimatePanel::kNoAmountColumn);
    ASSERT_EQ(EstimatePanel::estimateColumnByName(sheet), 14);
    select({9});
    struct Line {
        const char* description;
        const char* quantity;
        const char* unit;
        const char* amount;
    };
    // Case does not count in description and unit, nor do trailing blanks in the description, and
    // quantities go by value: 1.234 equals 1234,00, and 0,5 equals ,50. A described line without a
    // match gets "?", such as Kozijn with 4 instead of 3, or Kozijnen, since a longer word is no
    // match.
    const Line lines[] = {
        {"Metselwerk gevel", "1234,00", "m2", "1023"}, // taken from the estimate
        {"metselwerk GEVEL ", "1.234", "M2", "1023"},  // typed
        {"Plafond", "1500", "m2", "7000"},
        {"Kozijn", "3", "st", "300"}, // trailing blanks in the estimate
        {"Kozijn", "4", "st", "?"},
        {"Kozijnen", "3", "st", "?"},
        {"Voegwerk", "0,5", "m2", "-12"},
    };
    int row = 11;
    for (const Line& l : lines) {
        sheet.werkgrid.setCell(11, row, QString::fromUtf8(l.description));
        sheet.werkgrid.setCell(12, row, QString::fromUtf8(l.quantity));
        sheet.werkgrid.setCell(13, row, QString::fromUtf8(l.unit));
        ++row;
    }
    // The seven lines fill rows 11 to 17, so this subtotal is on 18 and the row with 55 on 19. A
    // subtotal gets no amount even when its description matches.
    sheet.werkgrid.setCell(1, row, QStringLiteral("sub"));
    sheet.werkgrid.setCell(11, row, QStringLiteral("Metselwerk gevel"));
    sheet.werkgrid.setCell(15, row + 1, QStringLiteral("55")); // no description: left alone
    EXPECT_EQ(panel.takeAmounts(true), QString());
    for (int i = 0; i < int(std::size(lines)); ++i)
        EXPECT_EQ(sheetCell(15, 11 + i), QString::fromLatin1(lines[i].amount)) << i;
    EXPECT_EQ(sheetCell(15, row), QString());
    EXPECT_EQ(sheetCell(15, row + 1), QStringLiteral("55"));
    // The trailing blanks are gone from the estimate grid itself: takeAmounts trims the
    // descriptions in place.
    EXPECT_EQ(estimate.cell(est::ColDescription, 8), QStringLiteral("Kozijn"));
}

TEST_F(EstimatePanelTest, SearchCriteriaAndMatches) {
    using C = std::array<QString, 4>;
    // Receives the index of the one filled field, so it has a meaning only after a check that
    // returned no message.
    int field = -1;
    EXPECT_EQ(EstimatePanel::checkCriteria(C{}, field),
              QStringLiteral("U dient eerst zoekcriteria op te geven"));
    EXPECT_EQ(EstimatePanel::checkCriteria(C{QStringLiteral(" "), QString(), QString(), QString()},
                                           field),
              QStringLiteral("U dient eerst zoekcriteria op te geven"));
    EXPECT_EQ(EstimatePanel::checkCriteria(
                  C{QStringLiteral("a"), QStringLiteral("b"), QString(), QString()}, field),
              QStringLiteral("U kunt maar in een veld een zoekcriterium invoeren"));
    EXPECT_EQ(EstimatePanel::checkCriteria(C{QString(), QString(), QStringLiteral("3"), QString()},
                                           field),
              QString());
    EXPECT_EQ(field, 2);
    const C metsel{QString(), QStringLiteral("METSEL"), QString(), QString()};
    // The search compares the start of the cell without regard to case and begins at the given
    // row: from 1 it finds row 2, from 3 it goes on to row 7, and from 8 it gives -1, as it does
    // not go round to the top.
    EXPECT_EQ(EstimatePanel::findRow(estimate, metsel, 1), 2);
    EXPECT_EQ(EstimatePanel::findRow(estimate, metsel, 3), 7);
    EXPECT_EQ(EstimatePanel::findRow(estimate, metsel, 8), -1);
    // Row 1 holds 21, which is shorter than the criterion, so the first hit is 21.1 on row 4;
    // 21.1.1 on row 7 would match too.
    EXPECT_EQ(EstimatePanel::findRow(estimate,
                                     C{QStringLiteral("21.1"), QString(), QString(), QString()}, 1),
              4);
    EXPECT_EQ(EstimatePanel::findRow(estimate,
                                     C{QString(), QString(), QString(), QStringLiteral("ST")}, 1),
              6);
    // Criteria keep their blanks: " gevel" is not "gevel" at a start.
    EXPECT_EQ(EstimatePanel::findRow(
                  estimate, C{QString(), QStringLiteral(" gevels"), QString(), QString()}, 1),
              -1);
}

} // namespace
