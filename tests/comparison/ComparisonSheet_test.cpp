/*
 * Builds comparison sheets and checks how line rows, line ids and quote groups behave when they
 * are added, removed, sorted, renamed or blocked. A quote group is five columns wide, the first
 * one starts at column 14, and a new group goes in at 14 and pushes the older ones five columns to
 * the right. Editing calls answer with a text: empty means done, otherwise it is the Dutch message
 * for the user and the sheet is left as it was. Many column numbers in the tests therefore depend
 * on the order in which groups were added before.
 */
#include "QtPrinters.h"

#include "comparison/sheet/ComparisonSheet.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;

namespace {

class SheetTest : public testing::Test {
protected:
    ComparisonSheet s;
    void SetUp() override { s.werkgrid_opbouwen(40); }
    // A set folds equal ids together, so comparing its size with the number of line rows shows
    // whether the ids are unique. Several rows without an id would also fold into one entry and be
    // noticed.
    QSet<QString> dataIds() const {
        QSet<QString> ids;
        for (int r = FirstLineRow; r < s.werkgrid.rowCount(); ++r)
            ids.insert(s.werkgrid.cell(ColLineId, r));
        return ids;
    }
};

TEST_F(SheetTest, AnEmptySheetHasOneHiddenEmptyGroupPlace) {
    EXPECT_EQ(s.werkgrid.colCount(), 19);
    EXPECT_EQ(s.werkgrid.rowCount(), 40);
    // The five columns of the first group exist before there is a quote, which gives 14 + 5 = 19
    // columns. Width 0 hides them, so the column count does not tell whether a sheet has quotes;
    // hasQuotes() does.
    for (int c = FirstQuoteCol; c < 19; ++c)
        EXPECT_EQ(s.werkgrid.colWidth(c), 0);
    EXPECT_TRUE(s.werkgrid.cell(14, 0).isEmpty());
    EXPECT_FALSE(s.hasQuotes());
    EXPECT_EQ(s.werkgrid.cell(1, 4), S("calculator"));
    EXPECT_EQ(s.werkgrid.cell(12, RowHeader), S("hoeveelheid"));
}

TEST_F(SheetTest, TheFirstGroupFillsTheEmptyPlaceAndTheNextComesFirst) {
    s.addQuoteGroup(S("e12"), S("Jansen"));
    // The count stays at 19 because the group moves into the hidden place. The next two add five
    // columns each, 19 + 10 = 29, and push e12 from 14 to 24.
    EXPECT_EQ(s.werkgrid.colCount(), 19);
    s.offerte_toevoegen(S("eigen"));
    s.offerte_toevoegen(S("nog een"));
    EXPECT_EQ(s.werkgrid.colCount(), 29);
    EXPECT_EQ(s.key(14), S("ZZ2"));
    EXPECT_EQ(s.key(19), S("ZZ1"));
    EXPECT_EQ(s.key(24), S("e12"));
    // The name row is one cell per group: any of its five columns reads it.
    EXPECT_EQ(s.werkgrid.cell(27, RowName), S("Jansen"));
    EXPECT_EQ(s.groupStart(27), 24);
    // Column 17 belongs to the group at 14, so it is the second argument, 3, that makes the answer
    // empty here.
    EXPECT_EQ(s.groupStart(17, 3), std::nullopt);
    EXPECT_EQ((std::vector<int>{14, 19, 24}), s.groups());
    EXPECT_EQ(s.werkgrid.colWidth(16), 150);
}

TEST_F(SheetTest, LineIdsStayUniqueAndNeverThoseOfTheHeaderRows) {
    // Inserting in the middle shifts the rows below it, so from here on an id no longer equals its
    // row number. That is why the last check looks row 20 up through its own id.
    ASSERT_TRUE(s.insertLine(12).isEmpty());
    ASSERT_TRUE(s.insertLine(FirstLineRow).isEmpty());
    s.appendLine();
    ASSERT_TRUE(s.insertLine(20).isEmpty());
    const QSet<QString> ids = dataIds();
    EXPECT_EQ(ids.size(), s.werkgrid.rowCount() - FirstLineRow);
    for (int header = 1; header <= RowHeader; ++header)
        EXPECT_FALSE(ids.contains(QString::number(header)));
    EXPECT_EQ(s.rowOfLineId(S("5")), -1) << "header rows are never found by id";
    EXPECT_EQ(s.rowOfLineId(s.werkgrid.cell(ColLineId, 20)), 20);
}

TEST_F(SheetTest, DuplicateOrMissingIdsAreRepaired) {
    // Two kinds of damage at once: row 15 gets the id of row 12, and row 16 gets none. The repair
    // goes for the later row of a pair, so references to row 12 stay valid.
    s.werkgrid.setCell(ColLineId, 15, s.werkgrid.cell(ColLineId, 12));
    s.werkgrid.setCell(ColLineId, 16, QString());
    s.repairLineIds();
    EXPECT_EQ(dataIds().size(), s.werkgrid.rowCount() - FirstLineRow);
    EXPECT_EQ(s.werkgrid.cell(ColLineId, 12), S("12")) << "the first keeps its id";
}

TEST_F(SheetTest, IdsTooLargeToCountOnAreReplaced) {
    // The value is the largest signed 64-bit number, so adding one to it would overflow. Cell 0 of
    // the id column holds the counter of handed-out ids and is damaged in the same way as row 13.
    // Row 14 has a usable id, and row 13 gets the next one, 999999999999999.
    s.werkgrid.setCell(ColLineId, 0, S("9223372036854775807"));
    s.werkgrid.setCell(ColLineId, 13, S("9223372036854775807"));
    s.werkgrid.setCell(ColLineId, 14, S("999999999999998"));
    s.repairLineIds();
    EXPECT_EQ(s.werkgrid.cell(ColLineId, 13), S("999999999999999"));
    // At the end of the range the smallest free number is taken.
    s.werkgrid.setCell(ColLineId, 1, QString());
    EXPECT_EQ(s.uniek_rownummer(), S("1"));
}

TEST_F(SheetTest, AVeryLongSheetIsRepairedInOnePass) {
    // A damaged row once made the repair take quadratic time.
    s.werkgrid.setRowCount(60000);
    s.repairLineIds();
    // The 40 rows of the fixture end at id 39, so the first added row, 40, gets id 40 and the
    // numbering keeps step with the rows down to 59999.
    EXPECT_EQ(s.werkgrid.cell(ColLineId, 59999), S("59999"));
    EXPECT_EQ(s.werkgrid.cell(ColLineId, 45000), S("45000"));
}

TEST_F(SheetTest, LinesAreNotInsertedOrDeletedOnHeaderOrSubtotalRows) {
    const int rows = s.werkgrid.rowCount();
    EXPECT_FALSE(s.insertLine(RowHeader).isEmpty());
    EXPECT_FALSE(s.deleteLine(3).isEmpty());
    s.werkgrid.setCell(ColLabels, 13, Subtotal);
    EXPECT_EQ(s.deleteLine(13), S("U kunt een subtotaalregel alleen verwijderen met de menuoptie "
                                  "\"Subtotaal verwijderen\""));
    EXPECT_EQ(s.werkgrid.rowCount(), rows);
    EXPECT_TRUE(s.deleteLine(14).isEmpty());
    EXPECT_EQ(s.werkgrid.rowCount(), rows - 1);
}

TEST_F(SheetTest, DeletingQuoteColumns) {
    // The check for quote columns comes before the one for a selection: the hidden empty group
    // does not count, although column 14 is passed as selected.
    EXPECT_EQ(s.deleteQuoteColumn(14, true), S("er zijn geen offertekolommen aanwezig"));
    s.addQuoteGroup(S("i7"), S("Portaal BV"));
    s.offerte_toevoegen(S("begroting"));
    EXPECT_EQ(s.deleteQuoteColumn(14, false),
              S("u heeft geen offertekolom geselecteerd die verwijdert moet worden"));
    // The estimate went in at 14 and moved i7 to 19..23, so column 20 lies in a group that came
    // from addQuoteGroup and may not be deleted here.
    EXPECT_EQ(s.deleteQuoteColumn(20, true),
              S("deze onderaannemer is ingevoerd in het aanvragenscherm\n\r"
                "de offertekolom kan alleen daar verwijderd worden\""));
    s.setMarked(S("ZZ1"));
    // One column stands for its whole group: 16 removes 14..18, and i7 moves back from 19 to 14.
    EXPECT_TRUE(s.deleteQuoteColumn(16, true).isEmpty()) << "the estimate column goes like any";
    EXPECT_EQ(s.werkgrid.colCount(), 19);
    EXPECT_EQ(s.key(14), S("i7"));
    EXPECT_EQ(s.marked(), S("ZZ1")) << "the mark stays";
    // The only hand-made group is emptied and hidden, not removed.
    ComparisonSheet one;
    one.werkgrid_opbouwen(20);
    one.offerte_toevoegen(S("x"));
    EXPECT_TRUE(one.deleteQuoteColumn(15, true).isEmpty());
    EXPECT_EQ(one.werkgrid.colCount(), 19);
    EXPECT_EQ(one.werkgrid.colWidth(14), 0);
    EXPECT_FALSE(one.hasQuotes());
    EXPECT_TRUE(one.groups().empty());
    EXPECT_EQ(one.deleteQuoteColumn(15, true), S("er zijn geen offertekolommen aanwezig"));
    one.offerte_toevoegen(S("y"));
    EXPECT_EQ(one.key(14), S("ZZ2")) << "keys of deleted columns are not reused";
}

TEST(ComparisonSheetNames, TheNameDialogsChecks) {
    const QStringList names{S("jansen"), S("eigen prijs")};
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"   ", "U dient eerst een naam in te voeren"},
        {" Jansen ", "Deze naam is al aanwezig"},
        {"EIGEN PRIJS", "Deze naam is al aanwezig"},
        {" Begroting ", "\"Begroting\" is niet toegestaan als naam"},
        {"  Pietersen ", ""},
    };
    // The typed name is trimmed and compared without regard to case. The estimate's name is
    // refused even though it is not in the list, and its message shows the trimmed text as typed.
    for (const auto& c : cases)
        EXPECT_EQ(ComparisonSheet::checkNewName(S(c.typed), names), S(c.message)) << c.typed;
}

TEST_F(SheetTest, RenameIsForHandMadeColumnsOtherThanTheEstimate) {
    s.addQuoteGroup(S("e1"), S("Jansen"));
    EXPECT_EQ(s.canRename(14, false), S("u heeft nog geen offertekolom geselecteerd"));
    EXPECT_EQ(s.canRename(14, true),
              S("U kunt alleen de naam van een handmatig aangemaakte offertekolom wijzigen"));
    // The estimate now takes 14..18, so column 15 is part of it; the next column added takes its
    // place at 14, which makes column 16 renameable.
    s.offerte_toevoegen(S("begroting"));
    EXPECT_EQ(s.canRename(15, true), S("U kunt de naam van de begrotingskolom niet wijzigenn"));
    s.offerte_toevoegen(S("eigen"));
    EXPECT_TRUE(s.canRename(16, true).isEmpty());
}

TEST_F(SheetTest, SortingFollowsTheRanking) {
    s.offerte_toevoegen(S("A"));
    s.offerte_toevoegen(S("B"));
    // B was added last and stands at 14, A at 19. The price is there to show that sorting moves
    // whole columns with their cells, not just the names.
    s.werkgrid.setCell(14, 20, S("b-price"));
    EXPECT_EQ(s.sortQuoteColumns(), S("er zijn geen offertekolommen aanwezig om te sorteren"));
    s.resultaat.setRowCount(2);
    // A ranking row holds the name in column 1 and the group key in column 5. Rank 0 goes to
    // column 14 and rank 1 to 19, the reverse of the order in which they stood.
    s.resultaat.setCell(1, 0, S("A"));
    s.resultaat.setCell(5, 0, S("ZZ1"));
    s.resultaat.setCell(1, 1, S("B"));
    s.resultaat.setCell(5, 1, S("ZZ2"));
    EXPECT_TRUE(s.sortQuoteColumns().isEmpty());
    EXPECT_EQ(s.key(14), S("ZZ1"));
    EXPECT_EQ(s.name(18), S("A"));
    EXPECT_EQ(s.name(19), S("B"));
    EXPECT_EQ(s.werkgrid.cell(19, 20), S("b-price"));
    EXPECT_EQ(s.werkgrid.colWidth(21), 150);
}

TEST_F(SheetTest, DeletingOnePriceAndBlocking) {
    s.offerte_toevoegen(S("A"));
    for (int i = 0; i < 5; ++i)
        s.werkgrid.setCell(14 + i, 12, S("x"));
    EXPECT_TRUE(s.deletePrice(13, 12, false) == S("U heeft geen offertekolom geselecteerd"));
    EXPECT_TRUE(s.deletePrice(16, 12, true).isEmpty());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(s.werkgrid.cell(14 + i, 12).isEmpty());
    EXPECT_EQ(s.toggleBlocked(15, 12), S("U dient eerst een onderaannemerskolom te selecteren"));
    EXPECT_TRUE(s.toggleBlocked(15, 15).isEmpty());
    // The block was set through column 15 and is read through 14, as it belongs to the group. Its
    // icon stands in the group's first column of the header row, and -1 means no icon.
    EXPECT_TRUE(s.isBlocked(14));
    EXPECT_EQ(s.werkgrid.image(14, RowHeader), ImageBlocked);
    EXPECT_TRUE(s.toggleBlocked(14, 14).isEmpty());
    EXPECT_FALSE(s.isBlocked(14));
    EXPECT_EQ(s.werkgrid.image(14, RowHeader), -1);
    s.offerte_toevoegen(S("begroting"));
    EXPECT_EQ(s.toggleBlocked(14, 14), S("U kunt een begrotingskolom niet blokkeren"));
}

TEST_F(SheetTest, TheEstimateColumnGetsNoIcons) {
    s.offerte_toevoegen(S("begroting"));
    s.werkgrid.setCell(14, RowMemo, S("memo"));
    // A "1" in the second column of the memo row is the block mark. With a memo beside it, any
    // other group would show two icons: the block at 14 and the memo at 16.
    s.werkgrid.setCell(15, RowMemo, S("1"));
    s.hulpmiddelenm_images_invoeren(14);
    EXPECT_EQ(s.werkgrid.image(16, RowHeader), -1);
    EXPECT_EQ(s.werkgrid.image(14, RowHeader), -1);
}

} // namespace
