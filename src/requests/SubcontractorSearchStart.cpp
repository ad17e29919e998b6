/*
 * Decides whether the address-book search may open, and for which work package. oa_toevoegen tests
 * the database first, then gathers the selected work package from the current grid into a request
 * and hands that to the caller's callback. Each failed check returns its refusal text before the
 * callback is reached.
 */
#include "requests/SubcontractorSearchStart.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"

namespace requests {

using namespace project::layout;

// Only a DatabaseError becomes the refusal text; another exception passes on to the caller.
QString SubcontractorSearchStart::connectionRefusal(platform::Database& db) {
    try {
        platform::Query probe(db);
        probe << QStringLiteral("select 1 as verbonden");
        probe.open();
        return {};
    } catch (const platform::DatabaseError&) {
        return QStringLiteral("er kon geen verbinding gemaakt worden met de server,\n\r"
                              "controleer de internetverbinding");
    }
}

QString SubcontractorSearchStart::oa_toevoegen(int mode, bool projectOpen,
                                               const project::ProjectGrids& grids,
                                               platform::Database& db, const Open& open) {
    if (QString refusal = connectionRefusal(db); !refusal.isEmpty())
        return refusal;
    SubcontractorSearchRequest request;
    request.mode = mode;
    if (projectOpen && mode != 2) {
        const platform::StringGrid* grid = grids.get_tempgrid();
        if (grids.isEmpty() || !grid)
            return QStringLiteral("er zijn nog geen bijlagentabs aanwezig");
        if (grid->cell(ColName, FirstDataRow).isEmpty())
            return QStringLiteral("er zijn nog geen activiteiten ingevoerd");
        // A selection above the data rows counts as the first data row, which the check above
        // found filled.
        const int current = std::max(grid->currentRow(), FirstDataRow);
        if (grid->cell(ColName, current).isEmpty())
            return QStringLiteral("U heeft geen activiteit geselecteerd");
        // A row inside a work package leads back to the package's own row; a negative result means
        // there is none.
        const int row = project::ProjectGridRules::workPackageRowOf(*grid, current);
        if (row < 0)
            return QStringLiteral("U heeft geen activiteit geselecteerd");
        request.navigation = true;
        request.workPackageRow = row;
        request.workPackage = grid->cell(ColName, row);
        request.code = grid->cell(ColWpCode, row);
    }
    // An empty callback is skipped, and the result is still the empty text of success.
    if (open)
        open(request);
    return {};
}

} // namespace requests
