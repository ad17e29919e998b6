/*
 * Copies the download dates registered in the database to the e-mail rows of the project grids.
 * The query runs first; each registration is then matched to a row by its sequence, and that row
 * is changed in all grids within one update block.
 */
#include "requests/DownloadState.h"

#include "platform/Database.h"
#include "platform/Dates.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace requests {

using namespace project::layout;
using project::RowCodes;

int DownloadState::Downloadsaktualiseren1Click(const QString& projectKey,
                                               const QString& companyKey) {
    const platform::StringGrid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid || projectKey.isEmpty())
        return 0;
    platform::Query q(db_);
    q << QStringLiteral("select contractor_id, row_id, downloaded from `plivtor_documents` where "
                        "`project_key`=") +
             platform::Database::quote(projectKey) + QStringLiteral(" and `contractor_id`=") +
             platform::Database::quote(companyKey) + QStringLiteral(" order by `document_key`");
    q.open();
    int applied = 0;
    const project::ProjectGrids::UpdateBlock block(grids_);
    // Rows are handled in document_key order, so when two registrations with a date name the same
    // row, the later one's date stays.
    for (q.first(); !q.eof(); q.next()) {
        if (q.isNull(QStringLiteral("downloaded")))
            continue;
        const int row =
            project::ProjectGridRules::findRowBySequence(*grid, q.field(QStringLiteral("row_id")));
        // A registration whose row is no longer in the grid is passed over and not counted.
        if (row < 0)
            continue;
        const QString code = grid->cell(ColCode, row);
        if (!RowCodes::isEmail(code))
            continue;
        const QDateTime downloaded = q.dateTimeField(QStringLiteral("downloaded"));
        grids_.forEachGrid([&](platform::StringGrid& g) { g.removeImage(ColName, row); });
        grids_.setCell(ColCode, row, RowCodes::withState(code, RowCodes::Downloaded));
        grids_.setCell(ColWpCode, row,
                       QStringLiteral("     ") + platform::formatShortDate(downloaded.date()));
        ++applied;
    }
    return applied;
}

} // namespace requests
