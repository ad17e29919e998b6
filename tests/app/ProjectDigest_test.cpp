/*
 * Checks that a digest changes with each tried change to what a grid stores and holds still for
 * colours, widths, a hidden row and the current cell. A fresh sample grid is changed and its
 * digest compared with that of the untouched one. The last test feeds several texts or grids into
 * one digest, where the borders between the parts have to count as well.
 */
#include "QtPrinters.h"

#include "app/ProjectDigest.h"
#include "platform/StringGrid.h"

#include <QColor>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using app::ProjectDigest;
using platform::StringGrid;

namespace {

// Cells are given as column, then row: with 6 columns and 5 rows, (5, 2) lies in the last column
// and (4, 4) in the last row.
StringGrid sample() {
    StringGrid grid(6, 5);
    grid.setCell(1, 3, S("bestek"));
    grid.setCell(5, 2, S("21.11.00"));
    grid.setCell(2, 2, S("metselwerk"));
    grid.setCell(4, 4, S("regel 1\nregel 2"));
    return grid;
}

QByteArray digestOf(const StringGrid& grid) {
    ProjectDigest digest;
    return digest.add(grid).result();
}

TEST(ProjectDigest, EveryChangeOfWhatIsStoredGivesAnotherDigest) {
    const QByteArray base = digestOf(sample());
    struct Change {
        const char* what;
        std::function<void(StringGrid&)> make;
    };
    const std::vector<Change> changes = {
        {"a text",
         [](StringGrid& g) {
             g.setCell(2, 2, S("metselwerk "));
         }},
        {"a text emptied",
         [](StringGrid& g) {
             g.setCell(2, 2, QString());
         }},
        {"a text more",
         [](StringGrid& g) {
             g.setCell(0, 0, S("x"));
         }},
        {"a text moved a column",
         [](StringGrid& g) {
             g.setCell(2, 2, QString());
             g.setCell(3, 2, S("metselwerk"));
         }},
        {"a text moved a row",
         [](StringGrid& g) {
             g.setCell(2, 2, QString());
             g.setCell(2, 1, S("metselwerk"));
         }},
        {"part of a text in the next cell",
         [](StringGrid& g) {
             // Joined, the two cells still read "metselwerk"; only the border between them
             // differs.
             g.setCell(2, 2, S("metsel"));
             g.setCell(3, 2, S("werk"));
         }},
        {"an empty row more",
         [](StringGrid& g) {
             // No text changes here, so the size of the grid itself has to count.
             g.setRowCount(g.rowCount() + 1);
         }},
        {"an empty column more",
         [](StringGrid& g) {
             g.setColCount(g.colCount() + 1);
         }},
        {"a line break",
         [](StringGrid& g) {
             g.setCell(4, 4, S("regel 1\r\nregel 2"));
         }},
    };
    for (const Change& change : changes) {
        // A new sample for each change, so that changes do not pile up.
        StringGrid grid = sample();
        change.make(grid);
        EXPECT_NE(digestOf(grid), base) << change.what;
    }
}

TEST(ProjectDigest, WhatIsNotStoredLeavesTheDigest) {
    StringGrid grid = sample();
    grid.setCellColor(2, 2, Qt::yellow);
    grid.setColWidth(2, 300);
    grid.hideRow(3);
    grid.setCurrentCell(4, 4);
    // Another text and then the old one again: what counts is the final content, not the edits.
    grid.setCell(2, 2, S("iets anders"));
    grid.setCell(2, 2, S("metselwerk"));
    EXPECT_EQ(digestOf(grid), digestOf(sample()));
}

TEST(ProjectDigest, TextsAndGridsDoNotRunIntoOneAnother) {
    const auto texts = [](std::initializer_list<const char*> parts) {
        ProjectDigest digest;
        for (const char* part : parts)
            digest.add(S(part));
        return digest.result();
    };
    EXPECT_NE(texts({"ab", "c"}), texts({"a", "bc"}));
    // Both sides join to "abc"; only the place of the empty text tells them apart.
    EXPECT_NE(texts({"abc", ""}), texts({"", "abc"}));
    EXPECT_EQ(texts({"ab", "c"}), texts({"ab", "c"}));

    // The same cells in one grid or split over two.
    StringGrid one(3, 3);
    one.setCell(1, 1, S("a"));
    one.setCell(2, 2, S("b"));
    StringGrid first(3, 3);
    first.setCell(1, 1, S("a"));
    StringGrid second(3, 3);
    second.setCell(2, 2, S("b"));
    ProjectDigest together;
    // The empty second grid gives both sides two grids of 3 by 3, so only the grid that holds "b"
    // differs.
    together.add(one).add(StringGrid(3, 3));
    ProjectDigest apart;
    apart.add(first).add(second);
    EXPECT_NE(together.result(), apart.result());

    // A long text (past what is gathered before hashing) counts whole.
    QString longText(100'000, u'x');
    ProjectDigest a;
    a.add(longText);
    // The last of the 100,000 characters.
    longText[99'999] = u'y';
    ProjectDigest b;
    b.add(longText);
    EXPECT_NE(a.result(), b.result());
}

} // namespace
