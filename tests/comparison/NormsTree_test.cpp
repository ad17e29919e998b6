/*
 * Checks the foldable tree of norms: which rows show after a double-click, how a view is turned
 * into text and restored, and when a norm may be chosen. The trees are loaded from the seeded
 * database, so the row numbers depend on that seed.
 */
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "comparison/prices/NormsTree.h"

#include <gtest/gtest.h>

using namespace comparison;

namespace {

// The seeded norms: row 1 "Metselwerk", 2 "Schoon metselwerk" (3-5 its
// norms), 6 "Binnenspouwbladen" (7-9), 10 "Betonwerk", ...
class NormsTreeTest : public testing::Test {
protected:
    testsupport::TestDatabase database{testsupport::TestDatabase::Seed::Yes};
    // Declared after the database because load() reads from it.
    NormsTree tree{NormsTree::load(database.db())};

    // The shown rows' numbers, counted from 1.
    QString shown() const {
        // These numbers count from 1, while doubleClick, select and rows() count from 0:
        // doubleClick(5) works on row 6.
        QStringList out;
        for (size_t i = 0; i < tree.rows().size(); ++i)
            if (tree.rows()[i].visible)
                out << QString::number(i + 1);
        return out.join(u',');
    }
};

TEST_F(NormsTreeTest, OpensOneMainGroupAndOneSubgroupAtATime) {
    ASSERT_GE(tree.rows().size(), 30u);
    EXPECT_EQ(shown(), S("1,10,20,27"));
    EXPECT_EQ(tree.doubleClick(0), NormsTree::Click::Toggled);
    EXPECT_EQ(shown(), S("1,2,6,10,20,27"));
    EXPECT_EQ(tree.doubleClick(1), NormsTree::Click::Toggled);
    EXPECT_EQ(shown(), S("1,2,3,4,5,6,10,20,27"));
    // Another subgroup closes the first.
    tree.doubleClick(5);
    EXPECT_EQ(shown(), S("1,2,6,7,8,9,10,20,27"));
    tree.doubleClick(5);
    EXPECT_EQ(shown(), S("1,2,6,10,20,27"));
    tree.doubleClick(1);
    // Another main group closes the first with everything under it.
    tree.doubleClick(9);
    EXPECT_EQ(shown(), S("1,10,11,14,17,20,27"));
    EXPECT_FALSE(tree.rows()[1].open);
    tree.doubleClick(9);
    EXPECT_EQ(shown(), S("1,10,20,27"));
    EXPECT_EQ(tree.doubleClick(-1), NormsTree::Click::Nothing);
}

TEST_F(NormsTreeTest, AKeptViewComesBackAsItWasLeft) {
    tree.doubleClick(0);
    tree.doubleClick(5);
    EXPECT_EQ(tree.doubleClick(7), NormsTree::Click::Choose);
    const QString view = tree.viewText();
    // Three parts split by #: the shown rows below the main groups, the open groups and the
    // selected row, all counted from 1.
    EXPECT_EQ(view, S("2@6@7@8@9@#1@6@#8"));
    EXPECT_EQ(tree.chooseRefusal(S("m2")), S(""));
    EXPECT_EQ(tree.rows()[7].norm, S("0,30"));

    NormsTree again(NormsTree::load(database.db()));
    again.restore(view);
    EXPECT_EQ(again.viewText(), view);
    EXPECT_EQ(again.selected(), 7);
    // A view of rows that are no longer there is passed over.
    again.restore(S("2@999@x@#0@#500"));
    // Only row 2 of that text is usable; no group is open and the selection ends up on row 1.
    EXPECT_EQ(again.viewText(), S("2@##1"));
}

TEST_F(NormsTreeTest, OnlyANormLineOfTheLinesUnitCanBeChosen) {
    // A main group has no norm to give. Units are compared with their case, so M2 does not fit m2,
    // and an empty text means that the choice is allowed.
    tree.select(0);
    EXPECT_EQ(tree.chooseRefusal(S("m2")), S("U heeft nog geen norm geselecteerd"));
    tree.select(2); // m2
    EXPECT_EQ(tree.chooseRefusal(S("M2")),
              S("de eenheid in het scherm \"eigen loonkosten invoeren\" komt niet overeen met "
                "deze eenheid"));
    EXPECT_EQ(tree.chooseRefusal(S("m2")), S(""));
}

} // namespace
