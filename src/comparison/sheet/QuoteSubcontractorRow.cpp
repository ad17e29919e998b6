/*
 * Finds a subcontractor's row in two scans over one running index: the first stops at the work
 * package, the second goes on from there.
 */
#include "comparison/sheet/QuoteSubcontractorRow.h"

#include "platform/StringGrid.h"
#include "project/ProjectGridLayout.h"

namespace comparison {

using namespace project::layout;

int quoteSubcontractorRow(const platform::StringGrid& grid, const QString& activity,
                          const QString& key) {
    const QString wanted = activity.trimmed();
    if (wanted.isEmpty() || key.isEmpty())
        return -1;
    int row = FirstDataRow;
    while (row < grid.rowCount() &&
           !(grid.cell(ColCode, row).isEmpty() && grid.cell(ColName, row).trimmed() == wanted))
        ++row;
    // Starts on the package row itself, whose empty code cannot equal the non-empty key.
    for (; row < grid.rowCount() && !grid.cell(ColName, row).isEmpty(); ++row)
        if (grid.cell(ColCode, row) == key)
            return row;
    return -1;
}

} // namespace comparison
