/*
 * Checks how one work package or the whole tree is folded, by looking at row heights and at the
 * state cell of each work package. The fixture fills two grids with the same seven rows. A test
 * then folds through WorkPackageTree, and shown() turns the row heights into a pattern of plus and
 * minus signs while it compares all grids. Folding moves through three steps and ends where it
 * began.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/WorkPackageTree.h"

#include <gtest/gtest.h>

using namespace project;
using namespace project::layout;
using namespace testsupport::projectgrid;
using platform::StringGrid;
using testsupport::gridsAreConsistent;

namespace {

// Two work packages, each with one subcontractor that has two e-mail rows.
class WorkPackageTreeTest : public testing::Test {
protected:
    ProjectGrids grids{FullHd};
    // Row numbers as the add helpers returned them. shown() walks from wp1 to mail2, so its
    // pattern has seven characters: four for the first work package and its rows, three for the
    // second.
    int wp1 = 0, sub1 = 0, mail1 = 0, wp2 = 0, sub2 = 0, mail2 = 0;

    void SetUp() override {
        // Both grids exist before the first row is added, so shown() has more than one grid to
        // compare.
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        wp1 = addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
        sub1 = addSubcontractor(grids, wp1, S("e12"), S("Bakker - Delft"));
        mail1 = addEmail(grids, sub1, S("abv"));
        addEmail(grids, sub1, S("alo"));
        wp2 = addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
        sub2 = addSubcontractor(grids, wp2, S("i7"), S("Portaal - Ede"));
        mail2 = addEmail(grids, sub2, S("abo"));
        ASSERT_TRUE(gridsAreConsistent(grids));
    }

    // "+" shown, "-" hidden, for rows wp1 to mail2, the same in every grid.
    std::string shown() const {
        std::string pattern;
        for (int row = wp1; row <= mail2; ++row) {
            const bool visible = grids.first().rowHeight(row) > 0;
            // The first grid gives the expected visibility. A grid that differs fails the test,
            // but the pattern is still completed from the first one.
            grids.forEachGrid([&](const StringGrid& g) {
                EXPECT_EQ(g.rowHeight(row) > 0, visible) << "row " << row << " differs";
            });
            pattern += visible ? '+' : '-';
        }
        return pattern;
    }
    QString state(int row) const { return grids.grid(1).cell(ColState, row); }
};

// The state cell goes from empty to "1" (e-mail rows hidden), to "2" (subcontractor hidden too)
// and back to empty (all shown). The work package's own row stays visible throughout, and the
// second work package keeps its rows and its empty state.
TEST_F(WorkPackageTreeTest, CollapsingOneWorkPackageCyclesThroughItsThreeStates) {
    ASSERT_EQ(shown(), "++++"
                       "+++");
    WorkPackageTree::collapse(grids, grids.grid(1), wp1);
    EXPECT_EQ(shown(), "++--"
                       "+++");
    EXPECT_EQ(state(wp1), S("1"));
    WorkPackageTree::collapse(grids, grids.grid(1), wp1);
    EXPECT_EQ(shown(), "+---"
                       "+++");
    EXPECT_EQ(state(wp1), S("2"));
    WorkPackageTree::collapse(grids, grids.grid(1), wp1);
    EXPECT_EQ(shown(), "++++"
                       "+++");
    EXPECT_EQ(state(wp1), QString());
    EXPECT_EQ(state(wp2), QString());
    EXPECT_TRUE(gridsAreConsistent(grids));
}

TEST_F(WorkPackageTreeTest, OnlyWorkPackagesCollapse) {
    WorkPackageTree::collapse(grids, grids.first(), sub1);
    // mail2 + 1 lies just below the last filled row, so there is no work package there to fold.
    WorkPackageTree::collapse(grids, grids.first(), mail2 + 1); // a spare row
    EXPECT_EQ(shown(), "++++"
                       "+++");
}

TEST_F(WorkPackageTreeTest, ThreePressesOfTheTreeButtonAndThenACollapse) {
    // The tree state counts from 1 while the cells count from empty: tree state 1 leaves the cells
    // empty, 2 writes "1" and 3 writes "2". Mixing up the two numberings would fold one step too
    // far or too little.
    int treeState = 1;
    treeState = WorkPackageTree::nextTreeState(treeState);
    WorkPackageTree::applyTreeState(grids, treeState);
    EXPECT_EQ(shown(), "++--"
                       "++-");
    EXPECT_EQ(state(wp1), S("1"));
    EXPECT_EQ(state(wp2), S("1"));
    treeState = WorkPackageTree::nextTreeState(treeState);
    WorkPackageTree::applyTreeState(grids, treeState);
    EXPECT_EQ(shown(), "+---"
                       "+--");
    EXPECT_EQ(state(wp2), S("2"));
    treeState = WorkPackageTree::nextTreeState(treeState);
    EXPECT_EQ(treeState, 1);
    WorkPackageTree::applyTreeState(grids, treeState);
    EXPECT_EQ(shown(), "++++"
                       "+++");
    EXPECT_EQ(state(wp2), QString());
    EXPECT_TRUE(gridsAreConsistent(grids));

    // Every work package's state is empty again: the next collapse hides
    // its e-mail rows.
    WorkPackageTree::collapse(grids, grids.first(), wp2);
    EXPECT_EQ(shown(), "++++"
                       "++-");
}

TEST_F(WorkPackageTreeTest, RowsAddedUnderACollapsedWorkPackageFollowItsState) {
    // Folding comes first: the rows added next must take height 0 from a work package that is
    // already in state "2".
    WorkPackageTree::applyTreeState(grids, 3);
    const int sub = addSubcontractor(grids, wp1, S("e99"), S("Jansen - Breda"));
    const int mail = addEmail(grids, sub, S("alo"));
    grids.forEachGrid([&](const StringGrid& g) {
        EXPECT_EQ(g.rowHeight(sub), 0);
        EXPECT_EQ(g.rowHeight(mail), 0);
    });
    EXPECT_TRUE(gridsAreConsistent(grids));
    WorkPackageTree::applyTreeState(grids, 1);
    // A row that was added hidden has never had a visible height, so unfolding has to give it the
    // normal 22 and not merely leave it as it was.
    EXPECT_EQ(grids.first().rowHeight(mail), 22);
}

} // namespace
