/*
 * Checks how a project's grids are made, kept alike and removed, with one grid for each tab. Rows
 * are shared: an inserted row appears in every grid, and a new grid takes over the rows that
 * exist, while attachment columns belong to a single grid. Header cells in column 1 hold the
 * counters, the tab name and the grid number. Later calls read them back, so some tests write to
 * these cells to imitate damaged or reopened projects. The current grid is found through the tab's
 * caption, which lets the order of tabs differ from the order of making.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace project;
using namespace project::layout;
using namespace testsupport::projectgrid;
using Rules = ProjectGridRules;
using testsupport::gridsAreConsistent;

namespace {

TEST(ProjectGrids, AGridOnAScreen1920WideHas27AttachmentColumns) {
    ProjectGrids grids(FullHd);
    const platform::StringGrid& grid = grids.grid_aanmaken(S("bestek"));
    // Nineteen fixed columns and 27 attachment columns make 46. The number in row 0 is the column
    // index less 9, so 19 gives 10 and 45 gives 36.
    EXPECT_EQ(grid.colCount(), 46);
    EXPECT_EQ(grid.cell(19, 0), S("10"));
    EXPECT_EQ(grid.cell(45, 0), S("36"));
    // Holds the last column number given out; voeg_gridkol_toe goes on from it with 37.
    EXPECT_EQ(grid.cell(1, 1), S("36"));
    EXPECT_EQ(grid.fixedCols(), 19);
    for (int col = 0; col < 19; ++col)
        EXPECT_EQ(grid.colWidth(col), FixedColWidths[static_cast<size_t>(col)]) << col;
    EXPECT_EQ(grid.colWidth(19), 100);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, TheFirstGridOnAScreen1080HighHas55Rows) {
    ProjectGrids grids(FullHd);
    const platform::StringGrid& grid = grids.grid_aanmaken(S("bestek"));
    // Ten header rows plus 45 data rows, as (1080-100)/22 is 44.5, rounded up. Data rows are
    // numbered from 0, so row 54 carries 44.
    EXPECT_EQ(grid.rowCount(), 55);
    EXPECT_EQ(grid.cell(0, 10), S("0"));
    EXPECT_EQ(grid.cell(0, 54), S("44"));
    EXPECT_EQ(grid.cell(1, 2), S("44"));
    EXPECT_EQ(grid.cell(0, 2), S("uniek rowno"));
    // No sequence number has been given out yet. The empty cell counts as zero, which makes the
    // first number 1.
    EXPECT_EQ(grid.cell(1, 8), QString());
    EXPECT_EQ(grid.fixedRows(), 10);
    // The rows with counters, name and number have height 0, so they hold data without being seen.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid.rowHeight(row), 0) << row;
    for (int row = 5; row < 9; ++row)
        EXPECT_EQ(grid.rowHeight(row), 22) << row;
    EXPECT_EQ(grid.rowHeight(9), 12);
    // The rectangle is a start cell and a size: 14 columns from 5 reach 18, the last fixed column,
    // and 5 rows from 5 reach 9, the last header row.
    EXPECT_EQ(grid.mergeAt(12, 7), (platform::CellRect{5, 5, 14, 5}));
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, GridSizeFollowsTheScreen) {
    struct Case {
        QSize screen;
        int cols;
        int rows;
    } cases[] = {
        {{1920, 1080}, 46, 55},
        {{1280, 1024}, 36, 52}, // (1280-256)/64 = 16; (1024-100)/22 = 42
        {{1366, 768}, 38, 41},  // 17.3 up to 18; 30.4 up to 31
        {{100, 50}, 20, 11},    // never fewer than one attachment column or data row
    };
    // Columns are 20 plus (width-256)/64 and rows 10 plus (height-100)/22, both quotients rounded
    // up. For 1366 by 768 that is 20+18 = 38 and 10+31 = 41. At 100 by 50 both quotients are
    // negative, and the lower limits leave 20 and 11.
    for (const Case& c : cases) {
        ProjectGrids grids(c.screen);
        const platform::StringGrid& grid = grids.grid_aanmaken(S("bestek"));
        EXPECT_EQ(grid.colCount(), c.cols) << c.screen.width();
        EXPECT_EQ(grid.rowCount(), c.rows) << c.screen.height();
        EXPECT_TRUE(gridsAreConsistent(grids));
    }
}

TEST(ProjectGrids, HeaderCellsNameTheTabAndNumberTheGrid) {
    ProjectGrids grids(FullHd);
    const platform::StringGrid& first = grids.grid_aanmaken(S("bestek"));
    const platform::StringGrid& second = grids.grid_aanmaken(S("tekeningen"));
    EXPECT_EQ(first.cell(0, 1), S("uniek kolno"));
    // The name in row 3 ties the grid to its tab; row 5 repeats it where the user can see it.
    EXPECT_EQ(first.cell(1, 3), S("bestek"));
    EXPECT_EQ(first.cell(1, 5), S("bestek"));
    EXPECT_EQ(first.cell(1, 4), S("1"));
    EXPECT_EQ(second.cell(1, 3), S("tekeningen"));
    EXPECT_EQ(second.cell(1, 4), S("2"));
    EXPECT_EQ(grids.uniek_gridnummer(), 2);
    // The name is "g" with the grid number behind it, so it is unique as long as the number is.
    EXPECT_EQ(grids.componentName(first), S("g1"));
    EXPECT_EQ(grids.componentName(second), S("g2"));
    EXPECT_EQ(grids.tabs(), (QStringList{S("bestek"), S("tekeningen")}));
    EXPECT_EQ(grids.currentTab(), 1); // the new tab is current
    EXPECT_EQ(grids.get_tempgrid(), &second);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, ASecondGridCopiesTheRowsButNotColumns8To18OfWorkPackagesAndSpareRows) {
    ProjectGrids grids(FullHd);
    platform::StringGrid& first = grids.grid_aanmaken(S("bestek"));
    const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
    const int sub = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
    const int mail = addEmail(grids, sub, S("abo"), S(",1-10,"));
    first.setCell(ColQuote, sub, S("wel"));
    first.setCell(ColMemo, sub, S("f1`memo"));
    // These cells are filled so that an empty cell in the second grid proves it was left out, not
    // that there was nothing to copy.
    first.setCell(ColSequence, wp, S("777"));  // a work package's own number from its spare days
    first.setCell(ColAttachments, wp, S("b")); // this tab's own mark
    first.setCell(19, wp, S("X"));
    first.setCell(ColSelect, wp, S("S"));

    platform::StringGrid& second = grids.grid_aanmaken(S("tekeningen"));
    EXPECT_EQ(second.rowCount(), first.rowCount());
    // Subcontractor and e-mail rows are copied across all 19 fixed columns, quote and memo
    // included. Only work packages and spare rows lose columns 8 to 18.
    for (int col = 0; col < 19; ++col) {
        EXPECT_EQ(second.cell(col, sub), first.cell(col, sub)) << "subcontractor column " << col;
        EXPECT_EQ(second.cell(col, mail), first.cell(col, mail)) << "e-mail column " << col;
    }
    EXPECT_EQ(second.cell(ColName, wp), S("metselwerk"));
    EXPECT_EQ(second.cell(ColWpCode, wp), S("21.11.00"));
    EXPECT_EQ(second.cell(ColSequence, wp), QString());
    EXPECT_EQ(second.cell(ColSelect, wp), QString());
    EXPECT_EQ(second.cell(ColAttachments, wp), QString());
    EXPECT_EQ(second.cell(19, wp), QString()); // attachment marks are the grid's own
    const int spare = first.rowCount() - 1;    // appended after the grid was made
    EXPECT_EQ(second.cell(ColGroup, spare), first.cell(ColGroup, spare));
    EXPECT_FALSE(first.cell(ColSequence, spare).isEmpty());
    EXPECT_EQ(second.cell(ColSequence, spare), QString());
    // Both counters are copied too; otherwise the next inserted row would get different numbers in
    // the two grids.
    EXPECT_EQ(second.cell(1, 2), first.cell(1, 2));
    EXPECT_EQ(second.cell(1, 8), first.cell(1, 8));
    EXPECT_EQ(second.mergeAt(8, wp), first.mergeAt(8, wp)); // description across 6 to 16
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, ASecondGridShowsTheSameTree) {
    ProjectGrids grids(FullHd);
    platform::StringGrid& first = grids.grid_aanmaken(S("bestek"));
    const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
    const int sub = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
    const int mail = addEmail(grids, sub, S("alo"));
    grids.setCell(ColState, wp, S("1"));
    // Hiding a row sets its height to 0. A new grid must take over the heights along with the
    // state cell, or the tabs would show the tree folded differently.
    grids.setRowShown(mail, false);
    const platform::StringGrid& second = grids.grid_aanmaken(S("tekeningen"));
    EXPECT_EQ(second.cell(ColState, wp), S("1"));
    EXPECT_EQ(second.rowHeight(mail), 0);
    EXPECT_EQ(second.rowHeight(sub), first.rowHeight(sub));
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, InsertingAddsTheRowInEveryGridWithTheNextSequenceNumberAndASpareRow) {
    ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("bestek"));
    grids.grid_aanmaken(S("tekeningen"));
    grids.grid_aanmaken(S("bouwkundig"));
    const int rows = grids.first().rowCount();
    // A work package takes a spare row that is already there, so only the appended spare row adds
    // to the count, and that row gets sequence number 1.
    const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
    EXPECT_EQ(grids.first().rowCount(), rows + 1);
    EXPECT_EQ(grids.first().cell(1, 8), S("1")); // the spare row's
    EXPECT_EQ(grids.first().cell(1, 2), S("45"));
    EXPECT_EQ(grids.first().cell(0, rows), S("45"));
    EXPECT_EQ(grids.first().cell(8, rows), S("1"));

    const int sub = addSubcontractor(grids, wp, S("e12"), S("Bakker - Delft"));
    EXPECT_EQ(sub, wp + 1);
    // The inserted row takes sequence number 2 and the new spare row 3. The row counter rises by
    // only one, from 45 to 46, because the inserted row takes no number from it.
    grids.forEachGrid([&](const platform::StringGrid& grid) {
        EXPECT_EQ(grid.rowCount(), rows + 3); // two spare rows appended, one inserted
        EXPECT_EQ(grid.cell(ColCode, sub), S("e12"));
        EXPECT_EQ(grid.cell(ColGroup, sub), grid.cell(ColGroup, wp));
        EXPECT_EQ(grid.cell(ColSequence, sub), S("2"));
        EXPECT_EQ(grid.cell(1, 8), S("3")); // and the new spare row's
        EXPECT_EQ(grid.cell(1, 2), S("46"));
    });
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, InsertingWithoutSpareRowsAppends) {
    // (110-100)/22 is 0.45, rounded up to one.
    ProjectGrids grids(QSize(1920, 110)); // one data row
    grids.grid_aanmaken(S("bestek"));
    ASSERT_EQ(grids.first().rowCount(), 11);
    grids.setCell(ColName, 10, S("metselwerk")); // the only row is in use
    // With no free row left, the new one goes in at the old row count, 11. The spare row appended
    // with it brings the count to 13.
    const int sub = addSubcontractor(grids, 10, S("e12"), S("Bakker - Delft"));
    EXPECT_EQ(sub, 11);
    EXPECT_EQ(grids.first().rowCount(), 13);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, CountersSurviveEmptyOrUnreadableCells) {
    ProjectGrids grids(FullHd);
    platform::StringGrid& grid = grids.grid_aanmaken(S("bestek"));
    grid.setCell(1, 2, QString());
    grid.setCell(1, 8, S("kapot"));
    const int rows = grid.rowCount();
    // The empty and the unreadable counter both read as 0, so the new row gets 1 for each. The
    // numbers already in the rows are not consulted: row 54 still carries 44.
    grids.voeg_gridrow_toe();
    EXPECT_EQ(grid.cell(0, rows), S("1"));
    EXPECT_EQ(grid.cell(8, rows), S("1"));
    EXPECT_EQ(grid.cell(1, 2), S("1"));
}

TEST(ProjectGrids, AnAttachmentColumnIsAddedToOneGridWithTheNextNumber) {
    ProjectGrids grids(FullHd);
    platform::StringGrid& first = grids.grid_aanmaken(S("bestek"));
    platform::StringGrid& second = grids.grid_aanmaken(S("tekeningen"));
    // Static and given its grid, unlike the row insertions, because each tab has its own
    // attachments; the first grid must stay at 46 columns.
    ProjectGrids::voeg_gridkol_toe(second);
    EXPECT_EQ(second.colCount(), 47);
    EXPECT_EQ(second.cell(46, 0), S("37"));
    EXPECT_EQ(second.cell(1, 1), S("37"));
    EXPECT_EQ(second.colWidth(46), 100);
    EXPECT_EQ(first.colCount(), 46);
    EXPECT_EQ(first.cell(1, 1), S("36"));
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, TheCurrentGridIsFoundByTheTabCaptionNotByPosition) {
    ProjectGrids grids(FullHd);
    platform::StringGrid& a = grids.grid_aanmaken(S("a"));
    platform::StringGrid& b = grids.grid_aanmaken(S("b"));
    platform::StringGrid& c = grids.grid_aanmaken(S("c"));
    // Made after the grids, so that it counts only the signal of the move.
    QSignalSpy tabs(&grids, &ProjectGrids::tabsChanged);
    grids.moveTab(2, 0); // c dragged onto a
    EXPECT_EQ(grids.tabs(), (QStringList{S("c"), S("a"), S("b")}));
    EXPECT_EQ(grids.currentTab(), 0);
    EXPECT_EQ(grids.get_tempgrid(), &c);
    EXPECT_EQ(tabs.count(), 1);
    // Tab 2 is now b, although the grid made third is c. A tab position must go through gridOfTab,
    // not through grid.
    grids.setCurrentTab(2);
    EXPECT_EQ(grids.get_tempgrid(), &b);
    EXPECT_EQ(&grids.grid(0), &a); // the list keeps the order of making
    EXPECT_EQ(grids.gridOfTab(1), &a);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, MovingTabsKeepsTheCurrentTab) {
    struct Case {
        int current;
        int from;
        int to;
        const char* order;
        int newCurrent;
    } cases[] = {
        {2, 2, 0, "cab", 0}, {0, 2, 0, "cab", 1}, {1, 0, 2, "bca", 0}, {1, 1, 1, "abc", 1},
        {0, 1, 2, "acb", 0}, {2, 0, 1, "bac", 2}, {0, 5, 1, "abc", 0}, // no such tab
    };
    for (const Case& c : cases) {
        ProjectGrids grids(FullHd);
        for (const char* name : {"a", "b", "c"})
            grids.grid_aanmaken(S(name));
        // Each new tab becomes current, so the wanted one can be set only after all three exist.
        grids.setCurrentTab(c.current);
        grids.moveTab(c.from, c.to);
        EXPECT_EQ(grids.tabs().join(QString()), S(c.order)) << c.from << "->" << c.to;
        // The current tab follows its caption, not its index. With b current at 1, moving tab 0 to
        // 2 turns abc into bca, and b is then at 0. A move from a position without a tab changes
        // nothing.
        EXPECT_EQ(grids.currentTab(), c.newCurrent) << c.from << "->" << c.to;
    }
}

TEST(ProjectGrids, WithoutATabOrAGridOfItsNameThereIsNoCurrentGrid) {
    ProjectGrids grids(FullHd);
    EXPECT_EQ(grids.get_tempgrid(), nullptr);
    platform::StringGrid& grid = grids.grid_aanmaken(S("bestek"));
    // The tab still says "bestek", but no grid carries that name in (1,3) any more, so the lookup
    // gives null and callers must allow for that.
    grid.setCell(1, 3, S("anders"));
    EXPECT_EQ(grids.get_tempgrid(), nullptr);
}

TEST(ProjectGrids, GridsMadeAfterADeletionGetAFreeNameAndANewNumber) {
    ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("a"));
    platform::StringGrid& b = grids.grid_aanmaken(S("b"));
    grids.grid_aanmaken(S("c"));
    // Two grids remain, so a number taken from their count would be 3, which c still has. The
    // freed number 2 is not used again either: d gets 4.
    grids.removeGrid(b);
    EXPECT_EQ(grids.tabs(), (QStringList{S("a"), S("c")}));
    const platform::StringGrid& d = grids.grid_aanmaken(S("d"));
    EXPECT_EQ(grids.componentName(d), S("g4")); // "g3" is c's
    EXPECT_EQ(d.cell(1, 4), S("4"));
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, AGridMadeAfterOpeningGetsANumberNoGridCarries) {
    // Opening makes the grids again (numbered 1, 2) and writes their stored
    // cells, (1,4) included: here 3 and 5, as tabs were deleted before.
    ProjectGrids grids(FullHd);
    platform::StringGrid& a = grids.grid_aanmaken(S("a"));
    platform::StringGrid& b = grids.grid_aanmaken(S("b"));
    a.setCell(1, 4, S("3"));
    b.setCell(1, 4, S("5"));
    // Writing the cells leaves the counter at 2. Counting on from there would give 3, which a now
    // carries, so the next number is one above the highest in use: 5+1 = 6.
    EXPECT_EQ(grids.uniek_gridnummer(), 2);
    const platform::StringGrid& c = grids.grid_aanmaken(S("c"));
    EXPECT_EQ(c.cell(1, 4), S("6"));
    EXPECT_EQ(grids.uniek_gridnummer(), 6);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST(ProjectGrids, ClosingTheProjectDropsEveryGridAndResetsTheNumber) {
    ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("a"));
    grids.grid_aanmaken(S("b"));
    // Made after the tabs, so their own changes of the current tab are not counted. Dropping two
    // grids must signal once, not once for each grid.
    QSignalSpy current(&grids, &ProjectGrids::currentTabChanged);
    grids.clear();
    EXPECT_TRUE(grids.isEmpty());
    EXPECT_TRUE(grids.tabs().isEmpty());
    EXPECT_EQ(grids.uniek_gridnummer(), 0);
    EXPECT_EQ(grids.get_tempgrid(), nullptr);
    EXPECT_EQ(current.count(), 1);
    // With no grid left to clash with, numbering may start at 1 again.
    EXPECT_EQ(grids.grid_aanmaken(S("c")).cell(1, 4), S("1"));
}

TEST(ProjectGrids, RemovingTheCurrentTabMakesItsNeighbourCurrent) {
    ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("a"));
    grids.grid_aanmaken(S("b"));
    platform::StringGrid& c = grids.grid_aanmaken(S("c"));
    // c is both current and last, so the tab to its left takes over.
    grids.removeGrid(c);
    EXPECT_EQ(grids.currentTabCaption(), S("b"));
    // With a current, removing b to its right must leave a current.
    grids.setCurrentTab(0);
    grids.removeGrid(*grids.findByTabName(S("b")));
    EXPECT_EQ(grids.currentTabCaption(), S("a"));
    // Once the last tab is gone the index is -1, and there is no current grid.
    grids.removeGrid(*grids.findByTabName(S("a")));
    EXPECT_EQ(grids.currentTab(), -1);
    EXPECT_EQ(grids.get_tempgrid(), nullptr);
}

TEST(ProjectGrids, SelectionMarksToggleInEveryGrid) {
    ProjectGrids grids(FullHd);
    grids.grid_aanmaken(S("a"));
    grids.grid_aanmaken(S("b"));
    const int wp = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
    // The first call writes the mark in both grids and the second empties it again. Marking a
    // single grid would make the selection depend on the tab shown.
    grids.toggleSelection(wp);
    grids.forEachGrid([&](const platform::StringGrid& g) { EXPECT_EQ(g.cell(15, wp), S("S")); });
    grids.toggleSelection(wp);
    grids.forEachGrid([&](const platform::StringGrid& g) { EXPECT_EQ(g.cell(15, wp), QString()); });
}

} // namespace
