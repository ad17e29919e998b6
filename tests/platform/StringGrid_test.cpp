/*
 * Checks StringGrid by building small grids, changing them and reading the result back, along with
 * the number parsing that belongs to grid texts. Cells are addressed column first and counted from
 * zero, and a CellRect lists column, row, width and height. Reads go through cell(), which inside
 * a merge answers with the base cell's text by default, or through ownCell(), which bypasses the
 * merge. The helpers numbered() and column() make moved rows and columns recognisable, while
 * Recorder turns observer calls into strings so that their order can be compared. No grid is
 * shared between tests, so they do not depend on the order in which they run.
 */
#include "QtPrinters.h"
#include "platform/StringGrid.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>

using namespace platform;

namespace {

// Column `col` of rows first..last, joined with "|".
QString column(const StringGrid& grid, int col, int first, int last) {
    // Both ends of the range count, and a `last` below `first` gives an empty string. Texts are
    // read with cell(), so a covered cell contributes whatever its merge shows.
    QStringList texts;
    for (int row = first; row <= last; ++row)
        texts << grid.cell(col, row);
    // Empty cells still get their separator: four empty rows read "|||", so an expected string
    // also fixes where the gaps are.
    return texts.join(u'|');
}

// A grid whose cell (c,r) reads "c,r", for following cells as they move.
StringGrid numbered(int cols, int rows) {
    // No cell starts empty, so after a move a text such as "1,4" proves that the content came from
    // column 1, row 4, and an empty text proves that a row or column is new.
    StringGrid grid(cols, rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setCell(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
    return grid;
}

// Appends one string per callback, so a test can compare both the events and their order with a
// plain list. A grid keeps calling its observers up to its own destruction, so a Recorder has to
// outlive the grid or be removed from it first.
struct Recorder : StringGridObserver {
    QStringList events;
    void gridCellsChanged(const CellRect& c) override {
        events << QStringLiteral("cells %1,%2 %3x%4").arg(c.col).arg(c.row).arg(c.cols).arg(c.rows);
    }
    void gridRowsInserted(int row, int count) override {
        events << QStringLiteral("rows+ %1 %2").arg(row).arg(count);
    }
    void gridRowsRemoved(int row, int count) override {
        events << QStringLiteral("rows- %1 %2").arg(row).arg(count);
    }
    void gridColsInserted(int col, int count) override {
        events << QStringLiteral("cols+ %1 %2").arg(col).arg(count);
    }
    // Unlike the insert and remove events, this one carries a first and a last row, so a single
    // resized row 1 reads "heights 1-1".
    void gridRowsResized(int first, int last) override {
        events << QStringLiteral("heights %1-%2").arg(first).arg(last);
    }
    void gridCellsMerged(const CellRect& c) override {
        events
            << QStringLiteral("merged %1,%2 %3x%4").arg(c.col).arg(c.row).arg(c.cols).arg(c.rows);
    }
    void gridCellsSplit(const CellRect& c) override {
        events << QStringLiteral("split %1,%2 %3x%4").arg(c.col).arg(c.row).arg(c.cols).arg(c.rows);
    }
    void gridMergesChanged() override { events << QStringLiteral("merges"); }
    void gridCurrentChanged() override { events << QStringLiteral("current"); }
    void gridReset() override { events << QStringLiteral("reset"); }
    void gridDestroyed() override { events << QStringLiteral("destroyed"); }
};

} // namespace

TEST(StringGrid, CountsGrowAndShrinkKeepingWhatFits) {
    // The grid first grows to 5 by 6, then shrinks to 3 by 2, so that cell (2,1) is the last
    // corner that survives both steps.
    StringGrid grid = numbered(4, 4);
    grid.setRowCount(6);
    grid.setColCount(5);
    EXPECT_EQ(grid.cell(3, 3), S("3,3"));
    EXPECT_EQ(grid.cell(4, 5), QString());
    EXPECT_EQ(grid.rowHeight(5), StringGrid::defaultDefaultRowHeight);
    EXPECT_EQ(grid.colWidth(4), StringGrid::defaultDefaultColWidth);

    grid.setRowCount(2);
    grid.setColCount(3);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_EQ(grid.cell(2, 1), S("2,1"));
    // Cell (2,3) held "2,3" before the shrink. Growing again shows that the text was really
    // dropped and not just put out of reach.
    grid.setRowCount(4);
    EXPECT_EQ(grid.cell(2, 3), QString()) << "rows that were dropped come back empty";

    // A negative count works as zero, and a read from the grid without rows still gives an empty
    // text.
    grid.setRowCount(-3);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.cell(0, 0), QString());
}

TEST(StringGrid, OutsideTheGridReadsAreEmptyAndWritesIgnored) {
    StringGrid grid(3, 3);
    // Taken before the ignored calls and compared at the end, which shows that a refused change
    // does not raise the counter either.
    const quint64 before = grid.changeCount();
    // In a 3 by 3 grid the valid indexes are 0 to 2, so the first four pairs lie one step outside
    // each edge and the last lies far beyond two of them.
    const struct { int col, row; } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 3}, {100000, 100000}};
    for (const auto& p : outside) {
        grid.setCell(p.col, p.row, S("x"));
        grid.setCellColor(p.col, p.row, Qt::red);
        grid.addCheckBox(p.col, p.row, true);
        // From (-1,0) a 2 by 2 merge would reach column 0, which does exist. It is still refused
        // as a whole: a base outside the grid is not moved inside.
        grid.mergeCells(p.col, p.row, 2, 2);
        EXPECT_EQ(grid.cell(p.col, p.row), QString());
        EXPECT_FALSE(grid.cellColor(p.col, p.row).isValid());
        EXPECT_FALSE(grid.isChecked(p.col, p.row));
        EXPECT_EQ(grid.image(p.col, p.row), -1);
    }
    grid.setRowHeight(3, 5);
    grid.setColWidth(-1, 5);
    // With three rows, position 3 is directly behind the last one, so 4 would leave a gap.
    grid.insertRows(4, 1);
    grid.removeCols(3, 1);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.colCount(), 3);
    EXPECT_TRUE(grid.merges().empty());
    EXPECT_EQ(grid.changeCount(), before);
}

TEST(StringGrid, FixedCountsAreCutToTheGrid) {
    StringGrid grid(19, 12);
    // All 19 columns may be fixed; the limit is the column count itself, not one less.
    grid.setFixedCols(19);
    grid.setFixedRows(10);
    EXPECT_EQ(grid.fixedCols(), 19);
    EXPECT_EQ(grid.fixedRows(), 10);
    // The count asked for is kept apart from the one in force, which is the smaller of it and the
    // row count: 10 against 4 gives 4, and later 10 against 40 gives 10.
    grid.setRowCount(4);
    EXPECT_EQ(grid.fixedRows(), 4);
    grid.setRowCount(40);
    EXPECT_EQ(grid.fixedRows(), 10) << "the asked count holds again once the grid is big enough";
}

TEST(StringGrid, ReadingAndWritingInsideAMergeReachTheBase) {
    // The header block of a project grid: columns 5 to 18 of rows 5 to 9.
    StringGrid grid(46, 12);
    // This has to come before the merge. Afterwards the same call would write to the base, and
    // (7,6) would have no text of its own to check further on.
    grid.setCell(7, 6, S("eigen tekst"));
    // The far corner is (18,9), from 5 + 14 - 1 and 5 + 5 - 1.
    grid.mergeCells(5, 5, 14, 5);
    grid.setCell(5, 5, S("kop"));

    // Two opposite corners and an inner cell must read the base, while the cells just left, right
    // and below the block must not.
    const struct {
        int col, row;
        bool merged;
        const char* text;
    } cases[] = {
        {5, 5, true, "kop"}, {18, 9, true, "kop"}, {7, 6, true, "kop"},
        {4, 5, false, ""},   {19, 9, false, ""},   {5, 10, false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.cell(c.col, c.row), S(c.text)) << c.col << "," << c.row;
        EXPECT_EQ(grid.isMerged(c.col, c.row), c.merged) << c.col << "," << c.row;
    }
    EXPECT_EQ(grid.baseCell(18, 9), (CellPos{5, 5}));
    EXPECT_EQ(grid.mergeAt(12, 7), (CellRect{5, 5, 14, 5}));
    EXPECT_TRUE(grid.isMergeBase(5, 5));
    EXPECT_FALSE(grid.isMergeBase(6, 5));

    // The writes name three different covered cells, yet all end up on base (5,5), where this text
    // replaces "kop".
    grid.setCell(17, 8, S("via de hoek"));
    grid.setCellColor(9, 9, Qt::yellow);
    grid.setImage(6, 6, 3);
    EXPECT_EQ(grid.ownCell(5, 5), S("via de hoek"));
    EXPECT_EQ(grid.cellColor(5, 5), QColor(Qt::yellow));
    EXPECT_EQ(grid.image(18, 9), 3);
    EXPECT_EQ(grid.ownCell(7, 6), S("eigen tekst")) << "a covered cell keeps its own text";

    // Any covered cell can name the merge to split. Afterwards (17,8) reads empty, as the text
    // written through it was stored on the base, while (7,6) shows its own text again.
    grid.splitCells(10, 8);
    EXPECT_TRUE(grid.merges().empty());
    EXPECT_EQ(grid.cell(7, 6), S("eigen tekst"));
    EXPECT_EQ(grid.cell(17, 8), QString());
    EXPECT_EQ(grid.cell(5, 5), S("via de hoek"));
}

TEST(StringGrid, WithOwnMergedTextsEveryCellUnderAMergeKeepsItsText) {
    // A work-package row of a project grid: its description shown across
    // columns 6 to 16, while columns 8 to 15 keep their own values.
    StringGrid grid(20, 12);
    // Without this call the writes below to columns 15 and 8 would go to the base and replace
    // "metselwerk", as in the test above.
    grid.setMergedTexts(StringGrid::MergedTexts::Own);
    grid.mergeCells(6, 10, 11, 1);
    grid.setCell(6, 10, S("metselwerk"));
    grid.setCell(15, 10, S("S"));
    grid.setCell(8, 10, S("17"));
    EXPECT_EQ(grid.cell(6, 10), S("metselwerk"));
    EXPECT_EQ(grid.cell(15, 10), S("S"));
    EXPECT_EQ(grid.cell(8, 10), S("17"));
    // A covered cell without a text of its own reads empty in this mode and does not fall back on
    // the base's text.
    EXPECT_EQ(grid.cell(7, 10), QString());
    EXPECT_TRUE(grid.isMerged(15, 10));
    // Properties still go to the base.
    grid.setCellColor(12, 10, Qt::green);
    EXPECT_EQ(grid.cellColor(6, 10), QColor(Qt::green));
    // Copies keep the mode.
    const StringGrid copy = grid;
    EXPECT_EQ(copy.mergedTexts(), StringGrid::MergedTexts::Own);
    EXPECT_EQ(copy.cell(15, 10), S("S"));
    // Writing outside the grid is still ignored.
    grid.setCell(20, 10, S("x"));
    EXPECT_EQ(grid.colCount(), 20);
}

TEST(StringGrid, AMergeOverOthersSplitsThemAndIsCutToTheGrid) {
    // The first two merges lie side by side over columns 14 to 18 and 10 to 13. The third covers
    // columns 12 to 15 and so takes two columns of each.
    StringGrid grid(20, 12);
    grid.mergeCells(14, 0, 5, 1);
    grid.mergeCells(10, 0, 4, 1);
    grid.mergeCells(12, 0, 4, 2); // overlaps both
    ASSERT_EQ(grid.merges().size(), 1u);
    EXPECT_EQ(grid.merges().front(), (CellRect{12, 0, 4, 2}));
    // Columns 18 and 10 belonged to the old merges but lie outside the new one. That they are free
    // shows that an overlapped merge is split entirely, not trimmed to what remains.
    EXPECT_FALSE(grid.isMerged(18, 0));
    EXPECT_FALSE(grid.isMerged(10, 0));

    // Ten by ten from (17,10) is cut to 20 - 17 = 3 columns and 12 - 10 = 2 rows.
    grid.mergeCells(17, 10, 10, 10);
    EXPECT_EQ(grid.mergeAt(19, 11), (CellRect{17, 10, 3, 2}));

    grid.mergeCells(17, 10, 1, 1);
    EXPECT_FALSE(grid.isMerged(19, 11)) << "merging one cell only splits";
    // The merge at (12,0) is still there at this point, so the call has something to split.
    grid.splitAllCells();
    EXPECT_TRUE(grid.merges().empty());
}

TEST(StringGrid, MergesFollowInsertedAndRemovedRows) {
    // The merge starts as columns 1 and 2 of rows 3 to 5. Inserting at row 3 pushes it down, to
    // rows 4 to 6, while inserting two rows at row 4 stretches it to five rows. Removing rows 2
    // and 3 takes its top row, and the remaining two move up to row 2.
    struct Case {
        const char* what;
        bool insert;
        int at, count;
        std::optional<CellRect> merge; // the merge of rows 3 to 5 afterwards
    } cases[] = {
        {"insert above", true, 2, 2, CellRect{1, 5, 2, 3}},
        {"insert at its base row", true, 3, 1, CellRect{1, 4, 2, 3}},
        {"insert inside", true, 4, 2, CellRect{1, 3, 2, 5}},
        {"insert below", true, 6, 1, CellRect{1, 3, 2, 3}},
        {"remove above", false, 0, 2, CellRect{1, 1, 2, 3}},
        {"remove inside", false, 4, 1, CellRect{1, 3, 2, 2}},
        {"remove the base row", false, 3, 1, CellRect{1, 3, 2, 2}},
        {"remove over the top", false, 2, 2, CellRect{1, 2, 2, 2}},
        {"remove over the bottom", false, 5, 3, CellRect{1, 3, 2, 2}},
        {"remove all its rows", false, 2, 5, std::nullopt},
        {"remove below", false, 6, 2, CellRect{1, 3, 2, 3}},
    };
    for (const Case& c : cases) {
        StringGrid grid = numbered(4, 10);
        grid.mergeCells(1, 3, 2, 3);
        // Column 2, row 5 is covered, so the text is stored on base (1,3). The cases that remove
        // row 3 therefore also check that text and colour pass to the new base.
        grid.setCell(2, 5, S("blok"));
        grid.setCellColor(1, 3, Qt::cyan);
        if (c.insert)
            grid.insertRows(c.at, c.count);
        else
            grid.removeRows(c.at, c.count);
        SCOPED_TRACE(c.what);
        if (!c.merge) {
            EXPECT_TRUE(grid.merges().empty());
            continue;
        }
        // ASSERT leaves the test on failure. With EXPECT, front() on an empty list would follow,
        // which is undefined.
        ASSERT_EQ(grid.merges().size(), 1u);
        const CellRect m = *c.merge;
        EXPECT_EQ(grid.merges().front(), m);
        for (int r = m.row; r <= m.lastRow(); ++r)
            for (int col = m.col; col <= m.lastCol(); ++col)
                EXPECT_EQ(grid.cell(col, r), S("blok")) << col << "," << r;
        EXPECT_EQ(grid.cellColor(m.lastCol(), m.lastRow()), QColor(Qt::cyan));
        // The rows directly below and above must be free, so a merge that became one row too tall
        // is noticed as well.
        EXPECT_FALSE(grid.isMerged(m.col, m.lastRow() + 1));
        EXPECT_FALSE(grid.isMerged(m.col, m.row - 1));
        EXPECT_EQ(grid.cell(0, m.row), grid.ownCell(0, m.row)) << "column 0 is outside the merge";
    }
}

TEST(StringGrid, AMergeShrunkToOneCellIsGoneAndKeepsItsText) {
    StringGrid grid = numbered(3, 6);
    grid.mergeCells(1, 2, 1, 2);
    // The write lands on base (1,2), the row that is removed next. The text then moves to the
    // remaining cell, where it replaces that cell's own "1,3".
    grid.setCell(1, 3, S("samen"));
    // One row by one column is left, which no longer counts as a merge. Former row 4 moves up to
    // row 3, hence "1,4" there.
    grid.removeRows(2, 1);
    EXPECT_TRUE(grid.merges().empty());
    EXPECT_FALSE(grid.isMerged(1, 2));
    EXPECT_EQ(grid.cell(1, 2), S("samen"));
    EXPECT_EQ(grid.cell(1, 3), S("1,4"));
}

TEST(StringGrid, RowsCarryTheirColoursHeightsBoxesAndHiddenStateWhenRowsComeAndGo) {
    StringGrid grid = numbered(3, 8);
    // Rows 4, 5 and 6 get different properties, so a row that moves by the wrong distance shows up
    // in at least one check.
    grid.setCellColor(1, 4, Qt::green);
    grid.setFontColor(2, 4, Qt::blue);
    grid.setCellFont(0, 4, CellFont{true, false, 0});
    grid.setRowHeight(4, 12);
    grid.hideRow(5);
    // Height 0 and the hidden mark are separate states. Both make a row invisible, but row 5 keeps
    // a height and row 6 is not marked hidden here.
    grid.setRowHeight(6, 0);
    grid.addCheckBox(2, 6, true);
    grid.setImage(0, 6, 7, Qt::AlignCenter);

    // Three rows before row 2 shift everything from there by three: 4 becomes 7, 5 becomes 8 and 6
    // becomes 9.
    grid.insertRows(2, 3);
    EXPECT_EQ(grid.cell(1, 7), S("1,4"));
    EXPECT_EQ(grid.cellColor(1, 7), QColor(Qt::green));
    EXPECT_EQ(grid.fontColor(2, 7), QColor(Qt::blue));
    EXPECT_TRUE(grid.cellFont(0, 7).bold);
    EXPECT_EQ(grid.rowHeight(7), 12);
    EXPECT_TRUE(grid.isRowHidden(8));
    EXPECT_FALSE(grid.isRowVisible(8));
    EXPECT_EQ(grid.rowHeight(9), 0);
    EXPECT_FALSE(grid.isRowVisible(9));
    EXPECT_TRUE(grid.isChecked(2, 9));
    EXPECT_EQ(grid.image(0, 9), 7);
    EXPECT_EQ(grid.imageAlignment(0, 9), Qt::AlignCenter);
    // The new rows must start blank and with the default height, and take nothing over from the
    // rows around them.
    for (int r = 2; r < 5; ++r) {
        EXPECT_EQ(grid.cell(1, r), QString());
        EXPECT_FALSE(grid.cellColor(1, r).isValid());
        EXPECT_EQ(grid.rowHeight(r), StringGrid::defaultDefaultRowHeight);
        EXPECT_TRUE(grid.isRowVisible(r));
    }

    // Of the eleven rows the first seven go, among them the three new ones. Row 7 becomes 0, 8
    // becomes 1, 9 becomes 2, and four rows are left.
    grid.removeRows(0, 7);
    EXPECT_EQ(grid.cell(1, 0), S("1,4"));
    EXPECT_EQ(grid.cellColor(1, 0), QColor(Qt::green));
    EXPECT_TRUE(grid.isRowHidden(1));
    EXPECT_TRUE(grid.isChecked(2, 2));
    EXPECT_EQ(grid.rowCount(), 4);
}

TEST(StringGrid, QuoteColumnGroupsMoveRightWhenANewGroupIsInsertedBeforeThem) {
    // A comparison sheet: groups of five columns from column 14, their names
    // in row 0 merged over the group.
    StringGrid grid(19, 12);
    grid.mergeCells(10, 0, 4, 1);
    grid.setCell(14, 0, S("Bouw BV"));
    grid.mergeCells(14, 0, 5, 1);
    grid.setColWidth(16, 150);
    grid.setColWidth(17, 0);

    // Inserting exactly at the base column moves the old group as a whole, from 14 to 18 to 19 to
    // 23, instead of widening it. The group of columns 10 to 13 lies before it and stays.
    grid.insertCols(14, 5);
    grid.setCell(14, 0, S("Nieuw BV"));
    // This works without splitting the old group only because that group has already moved; before
    // the insert the same rectangle would have replaced it.
    grid.mergeCells(14, 0, 5, 1);

    EXPECT_EQ(grid.colCount(), 24);
    EXPECT_EQ(grid.cell(22, 0), S("Bouw BV")) << "any column of the old group reads its name";
    EXPECT_EQ(grid.cell(18, 0), S("Nieuw BV"));
    EXPECT_EQ(grid.cell(13, 0), QString());
    // Widths travel with their columns: 16 became 21, and the zero width of 17 is now at 22. The
    // new column 16 starts at the default.
    EXPECT_EQ(grid.colWidth(21), 150);
    EXPECT_FALSE(grid.isColVisible(22));
    EXPECT_EQ(grid.colWidth(16), StringGrid::defaultDefaultColWidth);

    // Removes the moved group exactly, so its merge disappears and the new group and the one
    // before it keep their places.
    grid.removeCols(19, 5);
    EXPECT_EQ(grid.colCount(), 19);
    ASSERT_EQ(grid.merges().size(), 2u);
    EXPECT_EQ(grid.mergeAt(18, 0), (CellRect{14, 0, 5, 1}));
    EXPECT_EQ(grid.mergeAt(11, 0), (CellRect{10, 0, 4, 1}));
}

TEST(StringGrid, RemovingTheBaseColumnOfAMergeKeepsItsText) {
    StringGrid grid(24, 3);
    grid.setCell(14, 0, S("Bouw BV"));
    grid.mergeCells(14, 0, 5, 1);
    // Columns 13, 14 and 15 go, among them the base. Columns 16 to 18 of the merge remain and
    // become 13 to 15, with the name handed to the new base at 13.
    grid.removeCols(13, 3);
    EXPECT_EQ(grid.mergeAt(13, 0), (CellRect{13, 0, 3, 1}));
    EXPECT_EQ(grid.cell(15, 0), S("Bouw BV"));
}

TEST(StringGrid, GridNumbersParseInTheDutchAndThePlainForm) {
    // A single point followed by three digits separates thousands, so "12.500" is 12500, but
    // "12.50" is 12.5, and a leading zero makes "0.125" a fraction. Once a comma is present it is
    // the decimal sign and the points are dropped. Text that is no number gives nullopt, which
    // differs from 0.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1.234,5", 1234.5},
        {"1234.5", 1234.5},
        {"1234,5", 1234.5},
        {"12.500", 12500},
        {"1.234.567", 1234567},
        {"0.125", 0.125},
        {"12.50", 12.5},
        {"-3", -3},
        {" +7 ", 7},
        {",5", 0.5},
        {"1000001234", 1000001234},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.23.4", std::nullopt},
        {"12.34,5", 1234.5}, // read leniently, as a user typed it
        {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseGridNumber(S(c.text)), c.value) << c.text;
}

TEST(StringGrid, SortingIsStableAsTextAndAsNumber) {
    // Descending is not ascending read backwards: "A" and "a" compare equal and keep their
    // original order both ways. As numbers, blanks rank below texts that do not parse, and those
    // below every number, unless blanks are put last. A cell with just a space counts as blank,
    // and "1.000" and "1000" are equal.
    struct Case {
        const char* what;
        SortOptions options;
        QStringList in;
        QStringList out;
    } cases[] = {
        {"text, case ignored and stable",
         {SortAs::Text, SortOrder::Ascending, BlankCells::Smallest},
         {"banaan", "Appel", "", "appel", "aardbei", "APPEL"},
         {"", "aardbei", "Appel", "appel", "APPEL", "banaan"}},
        {"text, digits by value",
         {},
         {"blad 10", "blad 2", "Blad 1", "21.11.00", "12.00.00"},
         {"12.00.00", "21.11.00", "Blad 1", "blad 2", "blad 10"}},
        {"text descending, stable",
         {SortAs::Text, SortOrder::Descending, BlankCells::Smallest},
         {"b", "A", "", "a", "c"},
         {"c", "b", "A", "a", ""}},
        {"text, blanks last either way",
         {SortAs::Text, SortOrder::Descending, BlankCells::Last},
         {"", "b", " ", "c", "a"},
         {"c", "b", "a", "", " "}},
        {"numbers, Dutch and plain",
         {SortAs::Number, SortOrder::Ascending, BlankCells::Smallest},
         {"10", "9,5", "", "1.000", "abc", "-3", "1000", "x"},
         {"", "abc", "x", "-3", "9,5", "10", "1.000", "1000"}},
        {"numbers descending",
         {SortAs::Number, SortOrder::Descending, BlankCells::Smallest},
         {"10", "9,5", "", "1.000", "abc", "-3", "1000"},
         {"1.000", "1000", "10", "9,5", "-3", "abc", ""}},
        {"numbers ascending, blanks last",
         {SortAs::Number, SortOrder::Ascending, BlankCells::Last},
         {"", "2", "1,5", ""},
         {"1,5", "2", "", ""}},
    };
    for (const Case& c : cases) {
        // One row extra for the heading. The test sets no fixed rows, so it relies on a new grid
        // starting with row 0 fixed.
        StringGrid grid(3, static_cast<int>(c.in.size()) + 1);
        grid.setCell(1, 0, S("kop"));
        for (int i = 0; i < c.in.size(); ++i) {
            grid.setCell(1, i + 1, c.in[i]);
            // Holds the original position of the row. After the sort it is used to look the input
            // text up again, which fails if column 1 were sorted without the rest of the row.
            grid.setCell(2, i + 1, QString::number(i)); // follows its row
        }
        grid.sortRows(1, c.options);
        EXPECT_EQ(grid.cell(1, 0), S("kop")) << c.what << ": the fixed row stays";
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r) {
            out << grid.cell(1, r);
            EXPECT_EQ(c.in.value(grid.cell(2, r).toInt()), grid.cell(1, r)) << c.what;
        }
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(StringGrid, SortingARangeMovesWholeRowsAndLeavesTheRestAlone) {
    StringGrid grid(4, 8);
    // Rows 2 to 5 hold the codes to sort. The empty rows 1, 6 and 7 would move to the top if the
    // range were ignored.
    const QStringList codes{"kop", "", "21.11.00", "12.00.00", "30.10.00", "01.00.00", "", ""};
    for (int r = 0; r < codes.size(); ++r)
        grid.setCell(1, r, codes[r]);
    grid.setCellColor(0, 2, Qt::green);
    grid.setRowHeight(2, 0);
    grid.addCheckBox(3, 3, true);
    grid.mergeCells(2, 4, 2, 1);
    grid.setCell(2, 4, S("samen"));
    // Rows 5 and 6 are joined, but row 6 does not take part in the sort, so the merge cannot
    // travel with row 5.
    grid.mergeCells(0, 5, 1, 2); // two rows, reaching out of the range: split

    // Both ends of the range are included. Row 5 goes to 2, 3 stays, 2 goes to 4 and 4 goes to 5,
    // which is where the colour, the zero height, the check box and the one-row merge are looked
    // for below.
    grid.sortRows(1, {}, 2, 5);
    EXPECT_EQ(column(grid, 1, 0, 7), S("kop||01.00.00|12.00.00|21.11.00|30.10.00||"));
    EXPECT_EQ(grid.cellColor(0, 4), QColor(Qt::green));
    EXPECT_EQ(grid.rowHeight(4), 0);
    EXPECT_TRUE(grid.isChecked(3, 3));
    EXPECT_EQ(grid.mergeAt(3, 5), (CellRect{2, 5, 2, 1}));
    EXPECT_EQ(grid.cell(3, 5), S("samen"));
    EXPECT_FALSE(grid.isMerged(0, 6));
    EXPECT_EQ(grid.merges().size(), 1u);
}

TEST(StringGrid, MovingARowTakesEverythingAlong) {
    StringGrid grid = numbered(2, 6);
    grid.setCellColor(1, 1, Qt::red);
    // The second argument is the row's final index. Row 1 is lifted out, rows 2 to 4 close up, and
    // it ends at 4, not before it.
    grid.moveRow(1, 4);
    EXPECT_EQ(column(grid, 0, 0, 5), S("0,0|0,2|0,3|0,4|0,1|0,5"));
    EXPECT_EQ(grid.cellColor(1, 4), QColor(Qt::red));
    // The way back up shifts the rows in between down instead, so both directions are covered.
    grid.moveRow(4, 0);
    EXPECT_EQ(column(grid, 0, 0, 5), S("0,1|0,0|0,2|0,3|0,4|0,5"));
}

TEST(StringGrid, CheckBoxesAndRadioButtons) {
    StringGrid grid(6, 4);
    grid.setChecked(0, 1, true);
    EXPECT_FALSE(grid.hasCheckBox(0, 1));
    EXPECT_FALSE(grid.isChecked(0, 1)) << "no box, no state";

    grid.addCheckBox(5, 1);
    EXPECT_TRUE(grid.hasCheckBox(5, 1));
    EXPECT_FALSE(grid.isChecked(5, 1));
    grid.setChecked(5, 1, true);
    EXPECT_TRUE(grid.isChecked(5, 1));
    // The box was checked when it went. Adding it again must start unchecked, so the old state may
    // not linger in the cell.
    grid.removeCheckBox(5, 1);
    EXPECT_FALSE(grid.isChecked(5, 1));
    grid.addCheckBox(5, 1);
    EXPECT_FALSE(grid.isChecked(5, 1)) << "a new box starts as asked";

    grid.mergeCells(0, 2, 2, 1);
    grid.addCheckBox(1, 2, true);
    EXPECT_TRUE(grid.hasCheckBox(0, 2)) << "a box in a merge sits on its base";

    grid.addRadio(0, 3);
    grid.addRadio(1, 3, true);
    EXPECT_TRUE(grid.hasRadio(0, 3));
    EXPECT_FALSE(grid.isRadioChecked(0, 3));
    EXPECT_TRUE(grid.isRadioChecked(1, 3));
    // The two radio buttons are set independently here, and (2,3) has no button, so setting its
    // state leaves nothing behind.
    grid.setRadioChecked(1, 3, false);
    grid.setRadioChecked(2, 3, true);
    EXPECT_FALSE(grid.isRadioChecked(1, 3));
    EXPECT_FALSE(grid.isRadioChecked(2, 3));
    grid.removeRadio(0, 3);
    EXPECT_FALSE(grid.hasRadio(0, 3));
}

TEST(StringGrid, ACheckBoxWhoseStateIsItsText) {
    StringGrid grid(3, 3);
    // From here on the box and the text are one state: adding a box writes "N" straight away,
    // setChecked() changes the text, and setCell() changes the box.
    grid.setCheckBoxTexts(S("Y"), S("N"));
    grid.addCheckBox(1, 1);
    EXPECT_EQ(grid.cell(1, 1), S("N"));
    grid.setChecked(1, 1, true);
    EXPECT_EQ(grid.cell(1, 1), S("Y"));
    grid.setCell(1, 1, S("N"));
    EXPECT_FALSE(grid.isChecked(1, 1));
    grid.setCell(1, 1, S("Y"));
    EXPECT_TRUE(grid.isChecked(1, 1));
}

TEST(StringGrid, SizesDefaultsAndHiding) {
    StringGrid grid(46, 12);
    grid.setDefaultColWidth(100);
    grid.setColWidth(6, 298);
    // A zero width and the hidden mark both make a column invisible, but they are asked for
    // separately. The mark leaves the width of 298 alone, so showing the column brings it back.
    grid.setColWidth(0, 0);
    EXPECT_EQ(grid.colWidth(45), 100);
    EXPECT_EQ(grid.colWidth(6), 298);
    EXPECT_FALSE(grid.isColVisible(0));
    EXPECT_FALSE(grid.isColHidden(0)) << "width 0 hides without the hidden mark";

    grid.hideCol(6);
    EXPECT_FALSE(grid.isColVisible(6));
    EXPECT_EQ(grid.colWidth(6), 298) << "hiding keeps the width";
    grid.showCol(6);
    EXPECT_TRUE(grid.isColVisible(6));

    grid.setRowHeight(9, 12);
    // Negative heights are cut to 0.
    grid.setRowHeight(3, -5);
    EXPECT_EQ(grid.rowHeight(3), 0);
    // Row 9 had its own height of 12 and loses it, so row heights have to be set after the
    // default, not before.
    grid.setDefaultRowHeight(22);
    EXPECT_EQ(grid.rowHeight(9), 22) << "a new default sizes every row";
}

TEST(StringGrid, ClearingEmptiesTextsOnly) {
    StringGrid grid = numbered(3, 4);
    grid.setCellColor(1, 1, Qt::red);
    grid.mergeCells(0, 2, 2, 1);
    // Rows 1 and 2 are emptied. Row 2 is merged, so column 1 reads its emptied base there, while
    // the merge itself stays.
    grid.clearRows(1, 2);
    EXPECT_EQ(column(grid, 1, 0, 3), S("1,0|||1,3"));
    EXPECT_EQ(grid.cellColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(grid.isMerged(1, 2));
    grid.clear();
    EXPECT_EQ(column(grid, 2, 0, 3), S("|||"));
    EXPECT_EQ(grid.rowCount(), 4);
}

TEST(StringGrid, CurrentCellAndSelectionStayInsideAShrinkingGrid) {
    StringGrid grid(10, 10);
    grid.setCurrentCell(8, 8);
    EXPECT_EQ(grid.selection(), (CellRect{8, 8, 1, 1}));
    // Column 20 does not exist, so the whole call is dropped, the valid row 1 included; the
    // current row is still 8 further on.
    grid.setCurrentCell(20, 1);
    EXPECT_EQ(grid.currentCol(), 8) << "a cell outside is ignored";
    // Covers columns 2 to 6 and rows 3 to 8.
    grid.setSelection(CellRect{2, 3, 5, 6});
    grid.insertRows(0, 2);
    EXPECT_EQ(grid.currentRow(), 8) << "the current cell keeps its place";
    grid.setRowCount(5);
    grid.setColCount(4);
    EXPECT_EQ(grid.currentCol(), 3);
    EXPECT_EQ(grid.currentRow(), 4);
    // The selection is cut to columns 2 and 3 and rows 3 and 4. It starts at row 3 because the two
    // rows inserted above did not shift it; shifted, it would have begun at row 5, outside the
    // grid.
    EXPECT_EQ(grid.selection(), (CellRect{2, 3, 2, 2}));
}

TEST(StringGrid, ObserversHearEachChangeOrOneResetAfterAnUpdateBlock) {
    // Declared before the inner block so that it outlives the grid and can still receive the event
    // of its destruction.
    Recorder recorder;
    {
        StringGrid grid(5, 5);
        grid.addObserver(&recorder);
        const quint64 before = grid.changeCount();
        grid.setCell(1, 2, S("a"));
        grid.setCell(1, 2, S("a")); // no change, no word
        grid.insertRows(3, 2);
        grid.mergeCells(0, 0, 2, 2);
        grid.setCurrentCell(2, 2);
        grid.setRowHeight(1, 0);
        EXPECT_EQ(recorder.events,
                  QStringList({S("cells 1,2 1x1"), S("rows+ 3 2"), S("merged 0,0 2x2"),
                               S("current"), S("heights 1-1")}));
        // Five events but four changes: the text, the rows, the merge and the height count. Moving
        // the current cell is announced without raising the counter, and the repeated text does
        // neither.
        EXPECT_EQ(grid.changeCount(), before + 4);

        recorder.events.clear();
        {
            // Holds events back until the end of its scope. The inner beginUpdate() and
            // endUpdate() pair nests, so its end must not release them early.
            StringGrid::UpdateBlock block(grid);
            grid.setRowCount(100);
            grid.setCell(3, 50, S("b"));
            grid.beginUpdate();
            grid.insertCols(0, 1);
            grid.endUpdate();
            EXPECT_TRUE(recorder.events.isEmpty());
        }
        EXPECT_EQ(recorder.events, QStringList({S("reset")}));

        recorder.events.clear();
        // The insert at column 0 moved "b" from column 3 to 4, so the copy overwrites that very
        // cell and the original must still read "b".
        StringGrid copy = grid;
        copy.setCell(4, 50, S("copy"));
        EXPECT_TRUE(recorder.events.isEmpty()) << "a copy has no observers";
        EXPECT_EQ(grid.cell(4, 50), S("b"));
        grid.removeObserver(&recorder);
        grid.setCell(0, 0, S("c"));
        // Put back after the last change, so that destruction is all that is left to hear. A copy
        // that had inherited the observer would add a second "destroyed".
        grid.addObserver(&recorder);
    }
    EXPECT_EQ(recorder.events, QStringList({S("destroyed")}));
}

// A view keeps a span per merge: a merge or a split tells of that one merge
// (and of the merges it split), so that a grid of many merges is built in
// time that grows with the merges, not with their square.
TEST(StringGrid, AMergeOrASplitTellsOfThatMergeAlone) {
    // The starting grid has a 2 by 2 merge at (0,0) and one of two columns at (4,1). Splits are
    // reported before the merge that caused them, here the later-made merge first. Splitting
    // everything gives one "merges" event instead of one per merge.
    const struct {
        const char* what;
        std::function<void(StringGrid&)> change;
        QStringList events;
    } cases[] = {
        {"a merge where there is none",
         [](StringGrid& g) { g.mergeCells(1, 5, 3, 1); },
         {S("merged 1,5 3x1")}},
        {"a merge cut to the grid",
         [](StringGrid& g) { g.mergeCells(6, 8, 5, 5); },
         {S("merged 6,8 2x2")}},
        {"a merge over two others splits them first",
         [](StringGrid& g) { g.mergeCells(0, 0, 8, 2); },
         {S("split 4,1 2x1"), S("split 0,0 2x2"), S("merged 0,0 8x2")}},
        {"a merge of one cell only splits",
         [](StringGrid& g) { g.mergeCells(1, 1, 1, 1); },
         {S("split 0,0 2x2")}},
        {"a merge of one cell where there is none tells nothing",
         [](StringGrid& g) { g.mergeCells(7, 7, 1, 1); },
         {}},
        {"a split", [](StringGrid& g) { g.splitCells(5, 1); }, {S("split 4,1 2x1")}},
        {"a split where there is no merge tells nothing",
         [](StringGrid& g) { g.splitCells(7, 7); },
         {}},
        {"splitting all", [](StringGrid& g) { g.splitAllCells(); }, {S("merges")}},
    };
    for (const auto& c : cases) {
        StringGrid grid(8, 10);
        grid.mergeCells(0, 0, 2, 2);
        grid.mergeCells(4, 1, 2, 1);
        Recorder recorder;
        // Attached after the two starting merges, so that their events do not end up in the list.
        grid.addObserver(&recorder);
        c.change(grid);
        EXPECT_EQ(recorder.events, c.events) << c.what;
        // The recorder is declared after the grid and is destroyed first. Left attached, it would
        // be called by the grid's destructor when it no longer exists.
        grid.removeObserver(&recorder);
    }
}

TEST(StringGrid, ACopyIsDeep) {
    StringGrid grid = numbered(4, 4);
    grid.setCellColor(1, 1, Qt::red);
    grid.mergeCells(2, 2, 2, 2);
    // Both ways of copying are checked: the constructor here, and assignment further on over a
    // copy that has changed since.
    StringGrid copy(grid);
    copy.setCellColor(1, 1, Qt::blue);
    copy.splitCells(3, 3);
    EXPECT_EQ(grid.cellColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(grid.isMerged(3, 3));
    EXPECT_FALSE(copy.isMerged(3, 3));
    // Assignment has to replace what was there: the split merge is back, and (3,3) reads its
    // base's "2,2" again instead of its own "3,3".
    copy = grid;
    EXPECT_TRUE(copy.isMerged(3, 3));
    EXPECT_EQ(copy.cell(3, 3), S("2,2"));
}

TEST(StringGrid, ACellKeepsItsPropertiesWithoutATextAndItsTextWithProperties) {
    struct Case {
        const char* property;
        std::function<void(StringGrid&)> set;
        std::function<bool(const StringGrid&)> has;
    };
    // Every entry sets one property on cell (2,1) and can tell whether it is still there, so the
    // loop below can treat them all alike.
    const std::vector<Case> cases = {
        {"colour", [](StringGrid& g) { g.setCellColor(2, 1, Qt::red); },
         [](const StringGrid& g) {
             return g.cellColor(2, 1) == QColor(Qt::red);
         }},
        {"font colour", [](StringGrid& g) { g.setFontColor(2, 1, Qt::blue); },
         [](const StringGrid& g) {
             return g.fontColor(2, 1) == QColor(Qt::blue);
         }},
        {"font",
         [](StringGrid& g) {
             g.setCellFont(2, 1, CellFont{true, false, 12});
         },
         [](const StringGrid& g) {
             return g.cellFont(2, 1) == CellFont{true, false, 12};
         }},
        {"alignment", [](StringGrid& g) { g.setAlignment(2, 1, Qt::AlignRight); },
         [](const StringGrid& g) {
             return g.alignment(2, 1) == Qt::AlignRight;
         }},
        {"picture", [](StringGrid& g) { g.setImage(2, 1, 3); },
         [](const StringGrid& g) {
             return g.image(2, 1) == 3;
         }},
        {"check box", [](StringGrid& g) { g.addCheckBox(2, 1, true); },
         [](const StringGrid& g) {
             return g.hasCheckBox(2, 1) && g.isChecked(2, 1);
         }},
        {"radio button", [](StringGrid& g) { g.addRadio(2, 1, true); },
         [](const StringGrid& g) {
             return g.hasRadio(2, 1) && g.isRadioChecked(2, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // Both orders matter: a property may come to a cell that already has a text, and a text to
        // a cell that so far has just a property.
        for (const bool textFirst : {true, false}) {
            StringGrid grid(4, 3);
            if (textFirst)
                grid.setCell(2, 1, S("tekst"));
            c.set(grid);
            if (!textFirst)
                grid.setCell(2, 1, S("tekst"));
            EXPECT_TRUE(c.has(grid));
            EXPECT_EQ(grid.cell(2, 1), S("tekst"));
            grid.setCell(2, 1, QString());
            EXPECT_TRUE(c.has(grid)) << "the text went, the property stays";
            EXPECT_EQ(grid.cell(2, 1), QString());
            // The text is already gone here, so clear() meets a cell with nothing but a property
            // and must leave it alone.
            grid.clear();
            EXPECT_TRUE(c.has(grid));
            grid.setCell(2, 1, S("weer"));
            EXPECT_TRUE(c.has(grid));
            EXPECT_EQ(grid.cell(2, 1), S("weer"));
            // Exactly one cell in the grid counts as holding a text, also after it was emptied and
            // filled again.
            EXPECT_EQ(grid.ownTextExtent().cells, 1);
        }
    }
}

TEST(StringGrid, CellsBeyondTheLastUsedColumnOfARowAreReadWrittenAndMoved) {
    // Row 1 holds a text in its first column only, row 2 a colour in its
    // last, row 0 nothing.
    StringGrid grid(8, 3);
    grid.setCell(0, 1, S("a"));
    grid.setCellColor(7, 2, Qt::red);
    EXPECT_EQ(grid.cell(7, 1), QString());
    EXPECT_EQ(grid.cellColor(6, 1), QColor());
    EXPECT_FALSE(grid.isMerged(7, 0));

    // Row 1 is filled at its far end and emptied again, which must not disturb the text in its
    // first column.
    grid.setCell(7, 1, S("z"));
    EXPECT_EQ(grid.cell(7, 1), S("z"));
    grid.setCell(7, 1, QString());
    EXPECT_EQ(grid.cell(7, 1), QString());
    EXPECT_EQ(grid.cell(0, 1), S("a"));

    // Row 2's colour moves from column 7 to 9, and the place it left must read uncoloured.
    grid.insertCols(4, 2); // behind row 1's texts, inside row 2's cells
    EXPECT_EQ(grid.colCount(), 10);
    EXPECT_EQ(grid.cell(0, 1), S("a"));
    EXPECT_EQ(grid.cellColor(9, 2), QColor(Qt::red));
    EXPECT_EQ(grid.cellColor(7, 2), QColor());
    grid.setCell(9, 0, S("eind"));
    grid.setCellColor(9, 1, Qt::green);
    EXPECT_EQ(grid.cell(9, 0), S("eind"));

    // Columns 3 to 7 go, so column 9 becomes 4, the last of the five left. The text and the
    // colours set there in all three rows move along.
    grid.removeCols(3, 5); // past row 1's texts: nothing of it moves
    EXPECT_EQ(grid.cell(0, 1), S("a"));
    EXPECT_EQ(grid.cell(4, 0), S("eind"));
    EXPECT_EQ(grid.cellColor(4, 1), QColor(Qt::green));
    EXPECT_EQ(grid.cellColor(4, 2), QColor(Qt::red));

    // The cut drops column 4 with the text and colours just checked, and the regrowth must not
    // bring them back.
    grid.setColCount(3);
    grid.setColCount(8);
    EXPECT_EQ(grid.cell(4, 0), QString()) << "dropped columns come back empty";
    EXPECT_EQ(grid.cellColor(4, 1), QColor());
    EXPECT_EQ(grid.cellColor(4, 2), QColor());

    grid.mergeCells(5, 0, 3, 3);
    // Written through the far corner (7,2), the text is stored on base (5,0). After the insert at
    // column 0 the whole block starts at column 6 and still reads it.
    grid.setCell(7, 2, S("basis"));
    EXPECT_EQ(grid.cell(5, 0), S("basis"));
    grid.insertCols(0, 1);
    EXPECT_EQ(grid.mergeAt(8, 2), (CellRect{6, 0, 3, 3}));
    EXPECT_EQ(grid.cell(8, 1), S("basis"));
}

TEST(StringGrid, EmptiedCellsGiveTheirMemoryBack) {
    // The text is shared by every cell: what the heap holds is the grid's.
    const QString text = S("tekst");
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        // glibc counts blocks from its arenas in uordblks and those it maps separately, usually
        // the large ones, in hblkhd. Both are needed to see all of the grid's memory. The signed
        // type lets a later difference go below zero.
        return static_cast<qint64>(info.uordblks + info.hblkhd);
    };
    // Measured once the shared text exists, so that its memory is not counted as the grid's.
    const qint64 before = inUse();
    {
        StringGrid grid(60, 2000);
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.colCount(); ++c)
                grid.setCell(c, r, text);
        // One property is left in an otherwise emptied grid, to show that giving memory back does
        // not take it along.
        grid.setCellColor(3, 3, Qt::red);
        const qint64 filled = inUse() - before;
        if (filled <= 0)
            GTEST_SKIP() << "this allocator tells nothing of the heap in use (a sanitizer build)";

        // The two halves are emptied in different ways, in bulk and cell by cell, as both have to
        // release memory.
        grid.clearRows(0, 1000);
        for (int r = 1000; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.colCount(); ++c)
                grid.setCell(c, r, QString());
        // Measured while the grid is still alive: less than a tenth of the filled size may remain,
        // so the memory must come back from emptying and not from destruction.
        EXPECT_LT(inUse() - before, filled / 10)
            << "filled: " << filled << " bytes, emptied: " << inUse() - before;
        EXPECT_EQ(grid.cellColor(3, 3), QColor(Qt::red));
        EXPECT_EQ(grid.ownTextExtent().cells, 0);
    }
}

TEST(StringGrid, TheOwnTextsOfARowAreItsCellsThatHoldOneLeftToRight) {
    StringGrid grid(10, 4);
    // In this mode the text at (7,1) stays in its own cell under the merge of columns 5 to 8. By
    // default it would replace the base's "omschrijving".
    grid.setMergedTexts(StringGrid::MergedTexts::Own);
    grid.setCell(0, 1, S("eerste"));
    grid.setCellColor(2, 1, Qt::red); // properties without a text
    grid.setCell(3, 1, S("weg"));
    // A cell that had a text and lost it must be skipped, just like the coloured cell that had
    // none.
    grid.setCell(3, 1, QString());
    grid.mergeCells(5, 1, 4, 1);
    grid.setCell(5, 1, S("omschrijving"));
    grid.setCell(7, 1, S("eigen"));
    grid.setCell(9, 1, S("laatste"));
    grid.setCell(4, 2, S("alleen"));

    const auto ownTexts = [&grid](int row) {
        QStringList seen;
        // Columns are noted in the order of the calls, so the joined string checks left to right
        // order as well as content.
        grid.forEachOwnText(row, [&seen](int col, const QString& text) {
            seen << QString::number(col) + u'=' + text;
        });
        return seen.join(u' ');
    };
    EXPECT_EQ(ownTexts(1), S("0=eerste 5=omschrijving 7=eigen 9=laatste"));
    EXPECT_EQ(ownTexts(2), S("4=alleen"));
    EXPECT_EQ(ownTexts(0), QString());
    // Rows run from 0 to 3, so -1 and 4 lie just outside; for these the callback is not called at
    // all.
    EXPECT_EQ(ownTexts(-1), QString());
    EXPECT_EQ(ownTexts(4), QString());
    // The same cells as reading every cell's own text gives.
    for (int row = 0; row < grid.rowCount(); ++row) {
        // Built by asking ownCell() for every column, a slower route to the same answer that also
        // covers the rows without an expectation of their own above.
        QStringList expected;
        for (int col = 0; col < grid.colCount(); ++col)
            if (!grid.ownCell(col, row).isEmpty())
                expected << QString::number(col) + u'=' + grid.ownCell(col, row);
        EXPECT_EQ(ownTexts(row), expected.join(u' ')) << row;
    }
}
