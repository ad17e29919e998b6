/*
 * Ties portal rows to address-book records through the grid's address-key column, resting on the
 * layout in which a row with an empty code cell is a work package and the coded rows below it
 * belong to it.
 */
#include "addressbook/PortalLink.h"

#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace addressbook::portal_link {

using namespace project::layout;
using project::RowCodes;

bool isUnlinked(const platform::StringGrid& grid, int row) {
    return row >= FirstDataRow && row < grid.rowCount() && grid.cell(ColAddressKey, row) == Unknown;
}

int workPackageRowOf(const platform::StringGrid& grid, int row) {
    // A row past the end starts the walk at the last row instead.
    int r = std::min(row, grid.rowCount() - 1);
    while (r >= FirstDataRow && !grid.cell(ColCode, r).isEmpty())
        --r;
    return r < FirstDataRow ? 0 : r;
}

int link(project::ProjectGrids& grids, const platform::StringGrid& current, int row,
         const QString& subcontractorId) {
    if (row < FirstDataRow || row >= current.rowCount() || subcontractorId.isEmpty())
        return 0;
    const QString shown = current.cell(ColName, row).trimmed();
    int linked = 0;
    QString code;
    // The first empty name ends the list, even when the grid has more rows.
    for (int r = FirstDataRow; r < current.rowCount() && !current.cell(ColName, r).isEmpty(); ++r) {
        const QString rowCode = current.cell(ColCode, r);
        if (rowCode.isEmpty()) {
            code = current.cell(ColWpCode, r);
            continue;
        }
        // Only portal rows: an address-book row with the same text keeps
        // its own key.
        if (!RowCodes::isPortal(rowCode) || current.cell(ColName, r).trimmed() != shown)
            continue;
        // The code is padded to eight characters: "21.10" and id "57" give "21.10", three blanks,
        // then "i57". A longer code is not cut.
        grids.setCell(ColAddressKey, r,
                      code.leftJustified(8, u' ') + QChar(RowCodes::Portal) + subcontractorId);
        ++linked;
    }
    return linked;
}

} // namespace addressbook::portal_link
