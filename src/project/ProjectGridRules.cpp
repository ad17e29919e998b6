/*
 * Answers questions about one grid by reading its cells; no state is kept between calls. The row
 * tests build on one another, from data row to row in use to the kind of row its code makes it,
 * and the functions that look for the end of a run step down until such a test fails. Ends are one
 * past the last row or column, so a caller can loop up to them. The attachment lists are handled
 * as plain text, apart from the grid.
 */
#include "project/ProjectGridRules.h"

#include "project/ProjectGridLayout.h"
#include "project/RowCodes.h"

#include <algorithm>

namespace project {

using namespace layout;

QString ProjectGridRules::code(const Grid& grid, int row) {
    return grid.cell(ColCode, row);
}

bool ProjectGridRules::isDataRow(const Grid& grid, int row) {
    return row >= FirstDataRow && row < grid.rowCount();
}

bool ProjectGridRules::isInUse(const Grid& grid, int row) {
    return isDataRow(grid, row) && !grid.cell(ColName, row).isEmpty();
}

bool ProjectGridRules::isWorkPackageRow(const Grid& grid, int row) {
    return isInUse(grid, row) && code(grid, row).isEmpty();
}

bool ProjectGridRules::isSubcontractorRow(const Grid& grid, int row) {
    return isInUse(grid, row) && RowCodes::isSubcontractor(code(grid, row));
}

bool ProjectGridRules::isEmailRow(const Grid& grid, int row) {
    return isInUse(grid, row) && RowCodes::isEmail(code(grid, row));
}

int ProjectGridRules::usedRowsEnd(const Grid& grid) {
    int row = FirstDataRow;
    while (isInUse(grid, row))
        ++row;
    // A grid with fewer rows than the header still gives FirstDataRow, so a loop from there to
    // this end runs zero times.
    return std::min(row, std::max(grid.rowCount(), FirstDataRow));
}

// The search does not stop at the end of the used rows: a row with an empty name but text in one
// of the two other columns is passed over, so that text is not overwritten.
int ProjectGridRules::firstFreeRow(const Grid& grid) {
    for (int row = FirstDataRow; row < grid.rowCount(); ++row)
        if (grid.cell(ColWpCode, row).isEmpty() && grid.cell(ColName, row).isEmpty() &&
            grid.cell(ColMailText, row).isEmpty())
            return row;
    return -1;
}

int ProjectGridRules::workPackageRowOf(const Grid& grid, int row) {
    // A row past the end starts at the last row, and a header row gives -1. A spare row has no
    // code either, so it is returned as its own work-package row.
    for (int r = std::min(row, grid.rowCount() - 1); r >= FirstDataRow; --r)
        if (code(grid, r).isEmpty())
            return r;
    return -1;
}

bool ProjectGridRules::hasSelections(const Grid& grid) {
    const int end = usedRowsEnd(grid);
    for (int row = FirstDataRow; row < end; ++row)
        if (grid.cell(ColMark, row) == Selected || grid.cell(ColSelect, row) == Selected)
            return true;
    return false;
}

int ProjectGridRules::groupEnd(const Grid& grid, int workPackageRow) {
    const QString number = grid.cell(ColGroup, workPackageRow);
    // With the work package in row 10 and coded rows of the same number in 11 and 12, the result
    // is 13; without such rows it is 11.
    int row = workPackageRow + 1;
    // The rows of a group all carry a code; the test on it also keeps a grid
    // whose column 0 was lost from running into the next work package.
    while (isInUse(grid, row) && !code(grid, row).isEmpty() && grid.cell(ColGroup, row) == number)
        ++row;
    return row;
}

int ProjectGridRules::blockEnd(const Grid& grid, int subcontractorRow) {
    const QString owner = code(grid, subcontractorRow);
    int row = subcontractorRow + 1;
    // An empty owner code takes in no rows: the result is then the row right after it.
    while (isInUse(grid, row) && !owner.isEmpty() &&
           RowCodes::subcontractorCode(code(grid, row)) == owner)
        ++row;
    return row;
}

std::vector<ProjectGridRules::Subcontractor> ProjectGridRules::subcontractors(const Grid& grid,
                                                                              int workPackageRow) {
    std::vector<Subcontractor> entries;
    // Column 0 is not compared here: the walk ends at the first row without a code or not in use.
    // Codes e12, aboe12 and e13 in rows 11 to 13 give e12 with rows 11 to 12 and e13 with row 13.
    for (int row = workPackageRow + 1; isInUse(grid, row) && !code(grid, row).isEmpty(); ++row) {
        const QString owner = RowCodes::subcontractorCode(code(grid, row));
        // Only neighbours are joined: a code that returns after another owner begins a second
        // entry.
        if (!entries.empty() && entries.back().code == owner && entries.back().last == row - 1)
            entries.back().last = row;
        else
            entries.push_back({owner, row, row});
    }
    return entries;
}

int ProjectGridRules::findRowBySequence(const Grid& grid, const QString& sequence) {
    // Rows without a number have an empty column 8, so an empty search text would match the first
    // of them.
    if (sequence.isEmpty())
        return -1;
    for (int row = FirstDataRow; row < grid.rowCount(); ++row)
        if (grid.cell(ColSequence, row) == sequence)
            return row;
    return -1;
}

qint64 ProjectGridRules::counter(const Grid& grid, int row) {
    bool ok = false;
    const qint64 value = grid.cell(1, row).trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

bool ProjectGridRules::isAttachmentCol(int col) {
    return col >= FirstAttachmentCol;
}

bool ProjectGridRules::isAttachmentInUse(const Grid& grid, int col) {
    return isAttachmentCol(col) && !grid.cell(col, RowDescription).isEmpty();
}

bool ProjectGridRules::isLapsed(const Grid& grid, int col) {
    return grid.cell(col, RowLapsed) == Lapsed;
}

// Gives the column count when every attachment column holds something. The inner loop leaves a
// column at its first filled cell.
int ProjectGridRules::attachmentColsEnd(const Grid& grid) {
    int col = FirstAttachmentCol;
    for (; col < grid.colCount(); ++col) {
        bool empty = true;
        for (int row = RowDrawing; row <= RowFileName && empty; ++row)
            empty = grid.cell(col, row).isEmpty();
        if (empty)
            break;
    }
    return col;
}

QString ProjectGridRules::attachmentReference(const Grid& grid, int col) {
    return grid.cell(1, RowGridNumber) + QLatin1Char('-') + grid.cell(col, RowAttachmentNumber);
}

bool ProjectGridRules::listContains(const QString& list, const QString& reference) {
    // The commas on both sides make the match whole: 2-1 is not found in ,2-10, although its text
    // occurs there.
    return list.contains(QLatin1Char(',') + reference + QLatin1Char(','));
}

QString ProjectGridRules::addToList(const QString& list, const QString& reference) {
    if (listContains(list, reference))
        return list;
    // An empty list first gets its opening comma: adding 2-10 gives ,2-10, and adding 2-11 then
    // gives ,2-10,2-11,
    return (list.isEmpty() ? QStringLiteral(",") : list) + reference + QLatin1Char(',');
}

// Taking 2-10 out of ,2-10,2-11, leaves ,2-11, and taking out the only reference leaves a single
// comma, on which addToList can build again.
QString ProjectGridRules::removeFromList(const QString& list, const QString& reference) {
    const QString item = QLatin1Char(',') + reference + QLatin1Char(',');
    const qsizetype at = list.indexOf(item);
    if (at < 0)
        return list;
    QString shortened = list;
    // The comma before the reference and the reference go; the comma after
    // it stays for the next one.
    shortened.remove(at, item.size() - 1);
    return shortened;
}

bool ProjectGridRules::isRowShown(const Grid& grid, int row) {
    return grid.isRowVisible(row);
}

int ProjectGridRules::nextVisibleRow(const Grid& grid, int row, int step) {
    // A step of zero would test the same row for ever if it were hidden.
    if (step == 0)
        return row;
    // The walk ends as soon as it is outside the data rows, so from a header row it finds
    // something only when the first step already lands on a data row.
    for (int r = row + step; r >= FirstDataRow && r < grid.rowCount(); r += step)
        if (isRowShown(grid, r))
            return r;
    return row;
}

} // namespace project
