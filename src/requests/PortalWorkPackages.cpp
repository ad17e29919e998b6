/*
 * Keeps the ColAddressee marks of the work package rows in step with the portal's table of
 * activities. One method goes from the table to the grid: it clears the old marks, reads the ids
 * of the project and marks the rows whose ColGroup matches. The other goes from the grid to the
 * table: it deletes the record of a marked row that has text in an attachment column, and clears
 * the mark. Both read their rows from one grid but write through grids_, and both statements carry
 * the ownProject condition.
 */
#include "requests/PortalWorkPackages.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using project::RowCodes;

namespace {

// The portal's rows belong to a company through their project.
QString ownProject(const QString& companyKey) {
    // The fragment opens with AND, so it has to follow a WHERE condition in the statement it is
    // added to.
    return QStringLiteral("AND `project_keyno` IN (SELECT `project_keyno` FROM "
                          "`plivtor_projects` WHERE `contractor_keyno`=") +
           platform::Database::quote(companyKey) + u')';
}

} // namespace

PortalWorkPackages::PortalWorkPackages(project::ProjectGrids& grids, platform::Database& db)
    : grids_(grids), db_(db) {}

void PortalWorkPackages::get_website_offerteaanvragen(const QString& projectKey,
                                                      const QString& companyKey) {
    if (grids_.isEmpty())
        return;
    Grid& first = grids_.first();
    const int end = Rules::usedRowsEnd(first);
    for (int row = FirstDataRow; row < end; ++row) {
        // Trimming comes first because the last loop puts spaces in front again; without it each
        // call would indent the names further.
        grids_.setCell(ColName, row, first.cell(ColName, row).trimmed());
        if (Rules::isWorkPackageRow(first, row) && first.cell(ColAddressee, row) == OnPortal)
            grids_.setCell(ColAddressee, row, QString());
    }

    platform::Query query(db_);
    query << QStringLiteral("SELECT `akt_id` FROM `plivtor_projectactivities`")
          << QStringLiteral("WHERE `project_keyno`=") + platform::Database::quote(projectKey)
          << ownProject(companyKey);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString id = query.field(QStringLiteral("akt_id"));
        // The id goes to the first work package row whose ColGroup equals it; an id without such a
        // row is passed over.
        for (int row = FirstDataRow; row < end; ++row)
            if (Rules::isWorkPackageRow(first, row) && first.cell(ColGroup, row) == id) {
                grids_.setCell(ColAddressee, row, OnPortal);
                break;
            }
    }

    // Runs after the trimming, so the name read here has no indent left: 15 spaces go before an
    // e-mail row's name, 6 before a subcontractor's, and other rows stay flush left.
    for (int row = FirstDataRow; row < end; ++row) {
        const QString code = Rules::code(first, row);
        const QString name = first.cell(ColName, row);
        if (RowCodes::isEmail(code))
            grids_.setCell(ColName, row, QString(15, u' ') + name);
        else if (RowCodes::isSubcontractor(code))
            grids_.setCell(ColName, row, QString(6, u' ') + name);
    }
}

bool PortalWorkPackages::controleer_staat_webaanvragen(const Grid& grid, const QString& projectKey,
                                                       const QString& companyKey) {
    bool withdrawn = false;
    const int end = Rules::usedRowsEnd(grid);
    for (int row = FirstDataRow; row < end; ++row) {
        // A row counts only when it is a work package, has a code in ColWpCode and bears the
        // portal mark, so one withdrawn earlier is not deleted again.
        if (!Rules::isWorkPackageRow(grid, row) || grid.cell(ColWpCode, row).isEmpty() ||
            grid.cell(ColAddressee, row) != OnPortal)
            continue;
        // One non-empty cell from FirstAttachmentCol on is enough, and the search stops there;
        // what the cell says does not matter.
        bool marked = false;
        for (int col = FirstAttachmentCol; col < grid.colCount() && !marked; ++col)
            marked = !grid.cell(col, row).isEmpty();
        if (!marked)
            continue;
        platform::Query remove(db_);
        remove << QStringLiteral("DELETE FROM `plivtor_projectactivities`")
               << QStringLiteral("WHERE `project_keyno`=") + platform::Database::quote(projectKey)
               << QStringLiteral("AND `akt_id`=") +
                      platform::Database::quote(grid.cell(ColGroup, row))
               << ownProject(companyKey);
        remove.execute();
        grids_.setCell(ColAddressee, row, QString());
        withdrawn = true;
    }
    return withdrawn;
}

QString PortalWorkPackages::withdrawnMessage() {
    return QStringLiteral("er zijn wijzigingen optstaan in een of meer aanragen op de website") +
           QStringLiteral("\n\r") + QStringLiteral("deze moeten opnieuw aangemaakt worden");
}

} // namespace requests
