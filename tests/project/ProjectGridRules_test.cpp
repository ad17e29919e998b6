/*
 * Checks the queries that read the tree of work packages, subcontractors and e-mail rows back out
 * of a grid's cells, and those for comma lists, attachment columns, counters and arrow keys.
 * Before each of its tests the fixture builds one small tree through ProjectGrids, and the row
 * numbers the tests expect come from that tree. A row added to or taken out of SetUp therefore
 * shifts the expected numbers of many tests at once.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <gtest/gtest.h>

using namespace project;
using namespace project::layout;
using namespace testsupport::projectgrid;
using Rules = ProjectGridRules;
using testsupport::gridsAreConsistent;

namespace {

// Two work packages; the first with subcontractors e12 (two e-mail rows),
// e123 (one) and portal i7; the second with e12 again.
//
//   10 wp 0 "metselwerk"
//   11   e12
//   12     aboe12
//   13     abve12
//   14   e123
//   15     aboe123
//   16   i7
//   17 wp 1 "timmerwerk"
//   18   e12
//   19.. spare
class ProjectGridRulesTest : public testing::Test {
protected:
    ProjectGrids grids{FullHd};
    // Row numbers as they stand when SetUp ends. A test that inserts a row above one of them must
    // adjust it, as with e123 + 1 below.
    int wp0 = 0, wp1 = 0, e12 = 0, e123 = 0, i7 = 0, e12b = 0;

    void SetUp() override {
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        wp0 = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        wp1 = addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
        e12 = addSubcontractor(grids, wp0, S("e12"), S("Bakker - Delft"));
        addEmail(grids, e12, S("abo"), S(",1-10,"));
        addEmail(grids, e12, S("abv"), S(",1-11,"));
        e123 = addSubcontractor(grids, wp0, S("e123"), S("Smit - Gouda"));
        addEmail(grids, e123, S("abo"), S(",1-10,"));
        i7 = addSubcontractor(grids, wp0, S("i7"), S("Portaal BV - Ede"));
        // Row 11 plus the six rows inserted for work package 0 makes 17. The next call inserts
        // below wp1, so the correction must come first.
        wp1 = 17; // moved down by the rows inserted above it
        e12b = addSubcontractor(grids, wp1, S("e12"), S("Bakker - Delft"));
        ASSERT_TRUE(gridsAreConsistent(grids));
    }

    const platform::StringGrid& grid() const { return grids.first(); }
    QString code(int row) const { return grid().cell(ColCode, row); }
};

TEST_F(ProjectGridRulesTest, TheRowsStandWhereTheInsertionRulePutThem) {
    // A null string stands for a work package, whose code cell is empty; QString compares null and
    // empty as equal.
    const QStringList expected = {QString(),    S("e12"), S("aboe12"), S("abve12"), S("e123"),
                                  S("aboe123"), S("i7"),  QString(),   S("e12")};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(code(FirstDataRow + i), expected[i]) << "row " << FirstDataRow + i;
    EXPECT_EQ(e12, 11);
    EXPECT_EQ(e123, 14);
    EXPECT_EQ(i7, 16);
    EXPECT_EQ(e12b, 18);
    // Both give 19 because the used rows have no gap between them.
    EXPECT_EQ(Rules::usedRowsEnd(grid()), 19);
    EXPECT_EQ(Rules::firstFreeRow(grid()), 19);
    // Every row of a group carries the work package's number.
    for (int row = 11; row <= 16; ++row)
        EXPECT_EQ(grid().cell(ColGroup, row), grid().cell(ColGroup, wp0));
    EXPECT_EQ(grid().cell(ColGroup, 18), grid().cell(ColGroup, 17));
}

// The end is exclusive: row 11 gives 14, so the block of e12 is rows 11 to 13.
TEST_F(ProjectGridRulesTest, BlocksEndWhereTheSubcontractorCodeChanges) {
    struct Case {
        int row;
        int end;
    } cases[] = {
        {11, 14}, // e12 owns aboe12 and abve12, not e123
        {14, 16}, // e123 owns aboe123
        {16, 17}, // i7 has no e-mail rows; the next work package ends it
        {18, 19}, // the spare row ends it
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::blockEnd(grid(), c.row), c.end) << "block of row " << c.row;
}

TEST_F(ProjectGridRulesTest, OwnershipByCodeIsExact) {
    // e12 owns aboe12, not aboe123: an e-mail code belongs to the subcontractor
    // whose whole code follows the three letters.
    platform::StringGrid grid(20, 14);
    grid.setCell(ColName, 10, S("wp"));
    grid.setCell(ColCode, 11, S("e12"));
    grid.setCell(ColCode, 12, S("aboe123"));
    // Rows 11 and 12 both get a name, so only the code decides whether row 12 belongs to the
    // block.
    for (int row = 11; row < 13; ++row)
        grid.setCell(ColName, row, S("x"));
    EXPECT_EQ(Rules::blockEnd(grid, 11), 12);
    grid.setCell(ColCode, 12, S("aboe12"));
    EXPECT_EQ(Rules::blockEnd(grid, 11), 13);
}

TEST_F(ProjectGridRulesTest, GroupsRunToTheNextWorkPackageOrTheSpareRows) {
    EXPECT_EQ(Rules::groupEnd(grid(), wp0), 17);
    EXPECT_EQ(Rules::groupEnd(grid(), wp1), 19);
    // A work package row answers with itself, while row 5 lies in the header and gives -1.
    for (int row = 10; row <= 16; ++row)
        EXPECT_EQ(Rules::workPackageRowOf(grid(), row), wp0) << row;
    EXPECT_EQ(Rules::workPackageRowOf(grid(), 18), wp1);
    EXPECT_EQ(Rules::workPackageRowOf(grid(), 5), -1);
}

TEST_F(ProjectGridRulesTest, SubcontractorsOfAWorkPackageAreRunsOfOneCode) {
    using Sub = Rules::Subcontractor;
    // First and last row are both inclusive here, unlike blockEnd: e12 ends at 13, where blockEnd
    // gives 14.
    EXPECT_EQ(Rules::subcontractors(grid(), wp0),
              (std::vector<Sub>{{S("e12"), 11, 13}, {S("e123"), 14, 15}, {S("i7"), 16, 16}}));
    EXPECT_EQ(Rules::subcontractors(grid(), wp1), (std::vector<Sub>{{S("e12"), 18, 18}}));
}

TEST_F(ProjectGridRulesTest, InsertionIndexes) {
    // A new subcontractor goes at the end of the group, so 17 is the row that work package 1 holds
    // now and is pushed down from.
    EXPECT_EQ(Rules::newSubcontractorRow(grid(), wp0), 17);
    EXPECT_EQ(Rules::newSubcontractorRow(grid(), wp1), 19);
    EXPECT_EQ(Rules::newEmailRow(grid(), e12), 14);
    EXPECT_EQ(Rules::newEmailRow(grid(), e123), 16);
    // Without e-mail rows the first one goes directly below the subcontractor.
    EXPECT_EQ(Rules::newEmailRow(grid(), i7), 17);
}

TEST_F(ProjectGridRulesTest, RowsAreFoundAgainByTheirSequenceNumber) {
    // Read before the insertions, since afterwards another row stands at e123.
    const QString sequence = grid().cell(ColSequence, e123);
    ASSERT_FALSE(sequence.isEmpty());
    // A row inserted above moves it; its sequence number finds it.
    addSubcontractor(grids, wp0, S("e99"), S("Jansen - Breda"));
    // Only this row moves e123: e99 goes in below it, at the end of the group, while the e-mail
    // row goes in at 14 and pushes e123 to 15.
    addEmail(grids, e12, S("alo"));
    EXPECT_EQ(Rules::findRowBySequence(grid(), sequence), e123 + 1);
    EXPECT_EQ(Rules::findRowBySequence(grid(), QString()), -1);
    EXPECT_EQ(Rules::findRowBySequence(grid(), S("99999")), -1);
    EXPECT_TRUE(gridsAreConsistent(grids));
}

// A filled list has a comma at both ends and between references, so a whole reference can be told
// from part of one: 2-1 is not in ",2-10,2-11," and 2-10 is not in ",12-10,".
TEST(ProjectGridRulesLists, AttachmentListsAndReferences) {
    struct Case {
        const char* list;
        const char* reference;
        const char* added;
        const char* removed;
        bool contains;
    } cases[] = {
        {"", "2-10", ",2-10,", "", false},
        {",2-10,", "2-10", ",2-10,", ",", true},
        {",2-10,2-11,3-10,", "2-11", ",2-10,2-11,3-10,", ",2-10,3-10,", true},
        {",2-10,2-11,3-10,", "3-10", ",2-10,2-11,3-10,", ",2-10,2-11,", true},
        {",2-10,2-11,", "2-1", ",2-10,2-11,2-1,", ",2-10,2-11,", false}, // no partial match
        {",12-10,", "2-10", ",12-10,2-10,", ",12-10,", false},
    };
    for (const auto& c : cases) {
        const QString list = QString::fromLatin1(c.list);
        const QString reference = QString::fromLatin1(c.reference);
        // Adding a reference that is already there leaves the list as it was; a new one goes at
        // the end.
        EXPECT_EQ(Rules::addToList(list, reference), QString::fromLatin1(c.added)) << c.list;
        // Removing the only reference leaves a single comma, not an empty string, so both forms
        // mean an empty list.
        EXPECT_EQ(Rules::removeFromList(list, reference), QString::fromLatin1(c.removed)) << c.list;
        EXPECT_EQ(Rules::listContains(list, reference), c.contains) << c.list;
    }
}

TEST_F(ProjectGridRulesTest, AttachmentColumnsAndReferences) {
    platform::StringGrid& second = grids.grid(1);
    EXPECT_EQ(Rules::attachmentReference(second, 19), S("2-10"));
    EXPECT_EQ(Rules::attachmentReference(second, 20), S("2-11"));
    // With no attachment filled in, the exclusive end equals the first attachment column.
    EXPECT_EQ(Rules::attachmentColsEnd(second), 19);
    describeAttachment(second, 19, S("plattegrond"));
    describeAttachment(second, 20, S("gevels"));
    second.setCell(21, RowRevision, S("3-5-2024")); // rows 5 to 8: one is enough
    EXPECT_EQ(Rules::attachmentColsEnd(second), 22);
    EXPECT_TRUE(Rules::isAttachmentInUse(second, 19));
    // A revision alone moves the end past column 21 but does not put the attachment in use, so the
    // two answers are not interchangeable.
    EXPECT_FALSE(Rules::isAttachmentInUse(second, 21));
    EXPECT_FALSE(Rules::isAttachmentInUse(second, 6)); // no attachment column
    second.setCell(20, RowLapsed, S("vervallen"));
    EXPECT_TRUE(Rules::isLapsed(second, 20));
    // The row can hold a width as well as the lapsed mark, so a cell that is merely filled does
    // not mean lapsed.
    second.setCell(19, RowLapsed, S("140")); // a width the user gave the column
    EXPECT_FALSE(Rules::isLapsed(second, 19));
}

TEST(ProjectGridRulesCounters, EmptyOrUnreadableCountersCountAsZero) {
    platform::StringGrid grid(20, 12);
    EXPECT_EQ(Rules::counter(grid, 8), 0);
    grid.setCell(1, 8, S("zeven"));
    EXPECT_EQ(Rules::counter(grid, 8), 0);
    grid.setCell(1, 8, S(" 17 "));
    EXPECT_EQ(Rules::counter(grid, 8), 17);
}

TEST_F(ProjectGridRulesTest, ArrowsPassOverHiddenRows) {
    grids.setRowShown(12, false);
    grids.setRowShown(13, false);
    EXPECT_EQ(Rules::nextVisibleRow(grid(), 11, +1), 14);
    EXPECT_EQ(Rules::nextVisibleRow(grid(), 14, -1), 11);
    // With no visible row further on, the starting row comes back, so the arrows stay out of the
    // header and within the grid.
    EXPECT_EQ(Rules::nextVisibleRow(grid(), 10, -1), 10); // nothing above the data rows
    EXPECT_EQ(Rules::nextVisibleRow(grid(), grid().rowCount() - 1, +1), grid().rowCount() - 1);
    // Now 11 to 13 are hidden in one run, and going up from 14 reaches the work package.
    grids.setRowShown(11, false);
    EXPECT_EQ(Rules::nextVisibleRow(grid(), 14, -1), 10);
}

} // namespace
