#include "app/ProjectRows.h"

#include <QHash>
#include <QPair>
#include <gtest/gtest.h>

namespace {

// Cells by column and row, as a project grid keeps them.
struct Cells {
    QHash<QPair<int, int>, QString> cells;
    QString cell(int col, int row) const { return cells.value({col, row}); }
    void setCell(int col, int row, const QString& text) { cells[{col, row}] = text; }
};

// Work package rows 10 and 13, subcontractor and e-mail rows below them,
// the list ends at row 16.
Cells projectGrid() {
    Cells g;
    const char* codes[] = {"", "e12", "albo", "", "e7", "i3"};
    for (int i = 0; i < 6; ++i) {
        g.setCell(1, 10 + i, QString::fromLatin1(codes[i]));
        g.setCell(6, 10 + i, QStringLiteral("regel %1").arg(10 + i));
    }
    return g;
}

TEST(ProjectRows, TheWorkPackageRowOfARow) {
    const Cells g = projectGrid();
    struct Case {
        int row, aktrow;
    } cases[] = {{10, 10}, {11, 10}, {12, 10}, {13, 13}, {15, 13}, {9, 0}, {3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(app::project_rows::aktrow(g, c.row), c.aktrow) << c.row;
    Cells noPackage;
    noPackage.setCell(1, 10, QStringLiteral("e1"));
    noPackage.setCell(1, 11, QStringLiteral("albo"));
    EXPECT_EQ(app::project_rows::aktrow(noPackage, 11), 0);
}

TEST(ProjectRows, SelectionsAreFoundAndRemoved) {
    Cells g = projectGrid();
    EXPECT_FALSE(app::project_rows::hasSelections(g));
    // A mark below the end of the list does not count.
    g.setCell(2, 17, QStringLiteral("S"));
    EXPECT_FALSE(app::project_rows::hasSelections(g));

    g.setCell(15, 12, QStringLiteral("S"));
    EXPECT_TRUE(app::project_rows::hasSelections(g));
    g.setCell(2, 10, QStringLiteral("S"));
    g.setCell(15, 13, QStringLiteral("x")); // column 15 of a work package row stays
    app::project_rows::clearSelections(g);
    EXPECT_FALSE(app::project_rows::hasSelections(g));
    EXPECT_EQ(g.cell(2, 10), QString());
    EXPECT_EQ(g.cell(15, 12), QString());
    EXPECT_EQ(g.cell(15, 13), QStringLiteral("x"));
    EXPECT_EQ(g.cell(2, 17), QStringLiteral("S"));
}

} // namespace
