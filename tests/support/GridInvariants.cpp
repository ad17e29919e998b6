/*
 * Checks a project's grids against each other and against their own counters, and gathers each
 * breach as a line of text instead of stopping at the first. gridInvariantViolations() runs
 * checkOneGrid() on each grid by itself, then compares the later grids with the first one, which
 * serves as the reference, and finally matches tabs with grids. A fault in the first grid alone
 * can therefore show up as a difference in each of the others. The grids are only read.
 */
#include "GridInvariants.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/RowCodes.h"

#include <QSet>
#include <optional>

namespace testsupport {

using namespace project::layout;
using project::ProjectGridRules;
using project::RowCodes;
using Grid = platform::StringGrid;

namespace {

QString at(int col, int row) {
    return QStringLiteral("(%1,%2)").arg(col).arg(row);
}

// A cell that every grid must hold alike; the grid's own cells give nothing.
std::optional<QString> sharedCell(const Grid& grid, int col, int row) {
    // These two columns may differ from grid to grid, and nullopt takes them out of the
    // comparison.
    if (col == ColMark || col == ColSelect)
        return std::nullopt;
    const QString code = grid.cell(ColCode, row);
    if (code.isEmpty() && col == ColSequence)
        return std::nullopt;
    const QString text = grid.cell(col, row);
    // An empty text, not nullopt: a work package marked in one grid equals an unmarked one in
    // another, while any other text in this column still counts as a difference.
    if (code.isEmpty() && col == ColAttachments && text == AllOfTab)
        return QString();
    return text;
}

void checkOneGrid(const Grid& grid, const QString& name, QStringList& problems) {
    const auto problem = [&](const QString& text) {
        problems << name + QStringLiteral(": ") + text;
    };
    if (grid.cell(0, RowColumnCounter) != QLatin1String("uniek kolno"))
        problem(QStringLiteral("(0,1) is not \"uniek kolno\""));
    if (grid.cell(0, RowUniqueCounter) != QLatin1String("uniek rowno"))
        problem(QStringLiteral("(0,2) is not \"uniek rowno\""));
    if (grid.fixedRows() != FixedRows || grid.fixedCols() != FixedCols)
        problem(QStringLiteral("fixed rows or columns changed"));
    if (grid.mergeAt(HeaderBlockCol, HeaderBlockRow) !=
        platform::CellRect{HeaderBlockCol, HeaderBlockRow, HeaderBlockCols, HeaderBlockRows})
        problem(QStringLiteral("the header block is not merged"));

    // The counters are upper bounds that may themselves be in use: with (1,2) at 12, a row
    // numbered 12 passes and one numbered 13 is reported.
    const qint64 uniqueCounter = ProjectGridRules::counter(grid, RowUniqueCounter);
    const qint64 sequenceCounter = ProjectGridRules::counter(grid, RowSequenceCounter);
    const int end = ProjectGridRules::usedRowsEnd(grid);

    QSet<QString> numbers;
    QSet<QString> sequences;
    for (int row = FirstDataRow; row < grid.rowCount(); ++row) {
        const QString code = grid.cell(ColCode, row);
        const QString group = grid.cell(ColGroup, row);
        const bool inUse = row < end;
        // A name below the first spare row means that the run of used rows has a gap. With end at
        // 14, a name in row 16 is reported.
        if (!inUse && !grid.cell(ColName, row).isEmpty())
            problem(
                QStringLiteral("row %1 is in use after the first spare row %2").arg(row).arg(end));
        // Work packages and spare rows both lack a code and draw their column 0 from one series of
        // numbers, so they share one set. Rows with a code repeat their work package's number
        // there and must stay out of it.
        if (code.isEmpty()) {
            bool ok = false;
            const qint64 number = group.toLongLong(&ok);
            if (!ok || number > uniqueCounter)
                problem(QStringLiteral("column 0 of row %1 is \"%2\", (1,2) is %3")
                            .arg(row)
                            .arg(group)
                            .arg(uniqueCounter));
            if (numbers.contains(group))
                problem(QStringLiteral("work-package or spare number %1 twice").arg(group));
            // The text goes in even when it failed the check above, so two empty cells are
            // reported as a duplicate as well.
            numbers.insert(group);
        } else {
            if (!inUse)
                problem(QStringLiteral("spare row %1 has code %2").arg(row).arg(code));
            const QString sequence = grid.cell(ColSequence, row);
            bool ok = false;
            const qint64 value = sequence.toLongLong(&ok);
            if (!ok || value > sequenceCounter)
                problem(QStringLiteral("column 8 of row %1 is \"%2\", (1,8) is %3")
                            .arg(row)
                            .arg(sequence)
                            .arg(sequenceCounter));
            if (sequences.contains(sequence))
                problem(QStringLiteral("sequence number %1 twice").arg(sequence));
            sequences.insert(sequence);
            // Too short a code is reported even when its kind is known: an e-mail code needs at
            // least 5 characters, any other at least 2.
            if (RowCodes::kind(code) == RowCodes::Kind::Other ||
                (RowCodes::isEmail(code) && code.size() < 5) || code.size() < 2)
                problem(QStringLiteral("row %1 has the code \"%2\"").arg(row).arg(code));
        }
        // Spare rows with a code were reported above and belong to no group, so only used rows are
        // held against the work package above them.
        if (inUse && !code.isEmpty()) {
            const int wp = ProjectGridRules::workPackageRowOf(grid, row);
            if (wp < 0)
                problem(QStringLiteral("row %1 has no work package above it").arg(row));
            else if (grid.cell(ColGroup, wp) != group)
                problem(QStringLiteral("row %1 carries %2 in column 0, its work package %3")
                            .arg(row)
                            .arg(group)
                            .arg(grid.cell(ColGroup, wp)));
            if (RowCodes::isEmail(code)) {
                // The row above may be the subcontractor itself or an earlier e-mail row of it;
                // comparing the subcontractor part of both codes accepts either.
                const QString before = grid.cell(ColCode, row - 1);
                if (RowCodes::subcontractorCode(before) != RowCodes::subcontractorCode(code))
                    problem(QStringLiteral("e-mail row %1 (%2) does not follow its subcontractor")
                                .arg(row)
                                .arg(code));
            }
        }
        for (int col = FirstAttachmentCol; col < grid.colCount(); ++col) {
            const QString mark = grid.cell(col, row);
            if (mark.isEmpty())
                continue;
            // A misplaced mark is reported for its place only; its text is judged just on
            // work-package rows in use.
            if (!inUse || !code.isEmpty())
                problem(QStringLiteral("mark \"%1\" at %2 on a row that is no work package")
                            .arg(mark, at(col, row)));
            else if (mark != Marked && mark != MarkedWhenLapsed)
                problem(QStringLiteral("attachment cell %1 holds \"%2\"").arg(at(col, row), mark));
        }
    }

    // The set lives for one call, so attachment numbers must differ within a grid but may recur in
    // another grid.
    QSet<QString> attachmentNumbers;
    const qint64 columnCounter = ProjectGridRules::counter(grid, RowColumnCounter);
    for (int col = FirstAttachmentCol; col < grid.colCount(); ++col) {
        const QString number = grid.cell(col, RowAttachmentNumber);
        bool ok = false;
        const qint64 value = number.toLongLong(&ok);
        if (!ok || value > columnCounter || attachmentNumbers.contains(number))
            problem(QStringLiteral("attachment number \"%1\" in column %2, (1,1) is %3")
                        .arg(number)
                        .arg(col)
                        .arg(columnCounter));
        attachmentNumbers.insert(number);
    }
}

} // namespace

QStringList gridInvariantViolations(const project::ProjectGrids& grids) {
    QStringList problems;
    // Without grids there is no first grid to compare with, so leftover tabs are the one thing to
    // check before returning.
    if (grids.isEmpty()) {
        if (!grids.tabs().isEmpty())
            problems << QStringLiteral("tabs without grids");
        return problems;
    }
    const Grid& first = grids.first();
    QSet<QString> tabNames;
    QSet<QString> gridNumbers;
    for (int i = 0; i < grids.count(); ++i) {
        const Grid& grid = grids.grid(i);
        const QString name = grids.componentName(grid) + QLatin1Char('[') +
                             grid.cell(1, RowTabName) + QLatin1Char(']');
        checkOneGrid(grid, name, problems);
        const QString tab = grid.cell(1, RowTabName);
        if (tabNames.contains(tab))
            problems << QStringLiteral("two grids carry the tab name %1").arg(tab);
        tabNames.insert(tab);
        // Catches both a grid without a tab (count 0) and a tab name that stands there more than
        // once.
        if (grids.tabs().count(tab) != 1)
            problems << QStringLiteral("grid %1 has %2 tabs").arg(tab).arg(grids.tabs().count(tab));
        const QString number = grid.cell(1, RowGridNumber);
        if (gridNumbers.contains(number))
            problems << QStringLiteral("grid number %1 twice").arg(number);
        gridNumbers.insert(number);
        if (i == 0)
            continue;
        // The comparison below uses the same row index in both grids. With 42 rows here and 40 in
        // the first grid, rows 40 and 41 would have no counterpart, so this grid's comparison ends
        // here.
        if (grid.rowCount() != first.rowCount()) {
            problems << QStringLiteral("%1 has %2 rows, the first grid %3")
                            .arg(name)
                            .arg(grid.rowCount())
                            .arg(first.rowCount());
            continue;
        }
        // The column counter (1,1) is left out: it bounds the attachment numbers, which are
        // checked per grid.
        for (int counterRow : {RowUniqueCounter, RowSequenceCounter})
            if (ProjectGridRules::counter(grid, counterRow) !=
                ProjectGridRules::counter(first, counterRow))
                problems << QStringLiteral("%1: counter (1,%2) differs from the first grid")
                                .arg(name)
                                .arg(counterRow);
        for (int row = FirstDataRow; row < grid.rowCount(); ++row) {
            if (grid.rowHeight(row) != first.rowHeight(row))
                problems << QStringLiteral("%1: row %2 is %3 high, in the first grid %4")
                                .arg(name)
                                .arg(row)
                                .arg(grid.rowHeight(row))
                                .arg(first.rowHeight(row));
            // Only the fixed columns are shared; the attachment columns are not compared between
            // grids.
            for (int col = 0; col < FixedCols; ++col) {
                const auto mine = sharedCell(grid, col, row);
                const auto theirs = sharedCell(first, col, row);
                // Both sides must give a value. Column 8 is thus skipped when either grid has no
                // code in this row.
                if (mine && theirs && *mine != *theirs)
                    problems << QStringLiteral("%1: %2 is \"%3\", in the first grid \"%4\"")
                                    .arg(name, at(col, row), *mine, *theirs);
            }
        }
    }
    // The reverse of the check in the loop; it has to wait until tabNames holds the names of all
    // grids.
    for (const QString& tab : grids.tabs())
        if (!tabNames.contains(tab))
            problems << QStringLiteral("tab %1 has no grid").arg(tab);
    // With three tabs the valid indexes are 0 to 2; having grids but no tabs at all is reported
    // here too.
    if (grids.currentTab() < 0 || grids.currentTab() >= grids.tabs().size())
        problems << QStringLiteral("no current tab");
    return problems;
}

testing::AssertionResult gridsAreConsistent(const project::ProjectGrids& grids) {
    // An assertion message has one text, so the violations are joined, one to a line.
    const QStringList problems = gridInvariantViolations(grids);
    if (problems.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace testsupport
