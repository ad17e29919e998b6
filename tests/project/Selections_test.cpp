/*
 * Checks two rules of the project grid: which work package row a row belongs to, and which cells
 * count as selection marks. Both depend on where the list of rows begins and ends.
 */
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

#include <gtest/gtest.h>

using project::ProjectGridRules;

namespace {

// Work package rows 10 and 13, subcontractor and e-mail rows below them,
// the list ends at row 16.
void fillRows(platform::StringGrid& g) {
    const char* codes[] = {"", "e12", "albo", "", "e7", "i3"};
    for (int i = 0; i < 6; ++i) {
        g.setCell(1, 10 + i, QString::fromLatin1(codes[i]));
        g.setCell(6, 10 + i, QStringLiteral("regel %1").arg(10 + i));
    }
}

TEST(ProjectRows, TheWorkPackageRowOfARow) {
    platform::StringGrid g(20, 20);
    fillRows(g);
    struct Case {
        int row, aktrow;
    } cases[] = {{10, 10}, {11, 10}, {12, 10}, {13, 13}, {15, 13}, {9, 0}, {3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(std::max(0, ProjectGridRules::workPackageRowOf(g, c.row)), c.aktrow) << c.row;
    platform::StringGrid noPackage(20, 20);
    noPackage.setCell(1, 10, QStringLiteral("e1"));
    noPackage.setCell(1, 11, QStringLiteral("albo"));
    // Row 9 has an empty code too, so the climb must stop at row 10, where the list begins.
    EXPECT_EQ(std::max(0, ProjectGridRules::workPackageRowOf(noPackage, 11)), 0);
}

TEST(ProjectRows, SelectionsAreFoundAndRemoved) {
    project::ProjectGrids grids(QSize(1920, 1080));
    platform::StringGrid& g = grids.grid_aanmaken(QStringLiteral("bestek"));
    // Row 17, marked below, has to exist.
    g.setRowCount(std::max(g.rowCount(), 20));
    fillRows(g);
    EXPECT_FALSE(ProjectGridRules::hasSelections(g));
    // A mark below the end of the list does not count.
    g.setCell(2, 17, QStringLiteral("S"));
    EXPECT_FALSE(ProjectGridRules::hasSelections(g));

    // Row 12 is an e-mail row, where column 15 holds the mark; a work package row is marked in
    // column 2.
    g.setCell(15, 12, QStringLiteral("S"));
    EXPECT_TRUE(ProjectGridRules::hasSelections(g));
    g.setCell(2, 10, QStringLiteral("S"));
    g.setCell(15, 13, QStringLiteral("x")); // column 15 of a work package row stays
    grids.clearSelections();
    EXPECT_FALSE(ProjectGridRules::hasSelections(g));
    EXPECT_EQ(g.cell(2, 10), QString());
    EXPECT_EQ(g.cell(15, 12), QString());
    EXPECT_EQ(g.cell(15, 13), QStringLiteral("x"));
    EXPECT_EQ(g.cell(2, 17), QStringLiteral("S"));
}

} // namespace
