/*
 * Checks that the grids and the portal's table of placed work packages are kept in step, and that
 * this stays within one project and one company. Rows are put in the table by hand, then
 * PortalWorkPackages either refreshes the "on portal" marks in the grids from that table or
 * withdraws packages whose attachments are marked as changed. The same calls are made first as the
 * wrong company and then as the right one, with the table and the grids compared after them.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/PortalWorkPackages.h"

#include <gtest/gtest.h>

using namespace project::layout;
using namespace testsupport::projectgrid;

namespace {

void place(platform::Database& db, const QString& project, const QString& akt) {
    platform::Query insert(db);
    insert << QStringLiteral("INSERT INTO `plivtor_projectactivities` (`project_keyno`, `akt_id`)")
           << QStringLiteral("VALUES (") + platform::Database::quote(project) +
                  QStringLiteral(", ") + platform::Database::quote(akt) + QStringLiteral(")");
    insert.execute();
}

// Sorted in the query, so a result such as "7/id" before "8/id" can be compared as a plain list.
QStringList placed(platform::Database& db) {
    platform::Query q(db);
    q << QStringLiteral("SELECT `project_keyno`, `akt_id` FROM `plivtor_projectactivities`")
      << QStringLiteral("ORDER BY `project_keyno`, `akt_id`");
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next())
        rows << q.field(QStringLiteral("project_keyno")) + QStringLiteral("/") +
                    q.field(QStringLiteral("akt_id"));
    return rows;
}

} // namespace

TEST(PortalWorkPackages, MarksPlacedWorkPackagesAndWithdrawsChangedOnesOfThisProjectOnly) {
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    db.execute(QStringLiteral("INSERT INTO `plivtor_projects` (`project_keyno`, "
                              "`contractor_keyno`, `project_name`) VALUES (7, '5', 'Brug'), "
                              "(8, '5', 'School')"));
    project::ProjectGrids grids(QSize(600, 400));
    // Both references are used after more tabs and rows are added, so ProjectGrids must keep its
    // grids in place while it grows.
    platform::StringGrid& bestek = grids.grid_aanmaken(QStringLiteral("bestek"));
    platform::StringGrid& tek = grids.grid_aanmaken(QStringLiteral("tek"));
    const int wp1 = addWorkPackage(grids, QStringLiteral("22.10.00"), QStringLiteral("metselwerk"));
    const int sub =
        addSubcontractor(grids, wp1, QStringLiteral("e12"), QStringLiteral("Stenen BV"));
    const int wp2 = addWorkPackage(grids, QStringLiteral("24.10.00"), QStringLiteral("timmerwerk"));
    const QString id1 = bestek.cell(ColGroup, wp1);
    const QString id2 = bestek.cell(ColGroup, wp2);
    place(db, QStringLiteral("7"), id1);
    place(db, QStringLiteral("7"), id2);
    place(db, QStringLiteral("8"), id1); // another project's work package, same number
    // A work package that left the portal no longer reads as placed.
    grids.setCell(ColAddressee, wp2, OnPortal);
    platform::Query leave(db);
    leave << QStringLiteral(
                 "DELETE FROM `plivtor_projectactivities` WHERE `project_keyno`=7 AND `akt_id`=") +
                 platform::Database::quote(id2);
    leave.execute();

    requests::PortalWorkPackages portal(grids, db);
    // Another company sees nothing of the project, and changes nothing.
    portal.get_website_offerteaanvragen(QStringLiteral("7"), QStringLiteral("6"));
    EXPECT_TRUE(grids.first().cell(ColAddressee, wp1).isEmpty());
    // The package reads as placed and has a changed attachment, so the company number, 6 instead
    // of 5, is all that holds the withdrawal back.
    grids.setCell(ColAddressee, wp1, OnPortal);
    tek.setCell(19, wp1, Marked);
    portal.controleer_staat_webaanvragen(tek, QStringLiteral("7"), QStringLiteral("6"));
    // Still 7/id1 and 8/id1.
    EXPECT_EQ(placed(db).size(), 2);
    tek.setCell(19, wp1, QString());
    portal.get_website_offerteaanvragen(QStringLiteral("7"), QStringLiteral("5"));
    for (platform::StringGrid* grid : grids.grids()) {
        // The placed package reads as on the portal, the stale mark is gone and the
        // subcontractor's row under the first package is untouched, in both tabs.
        EXPECT_EQ(grid->cell(ColAddressee, wp1), OnPortal);
        EXPECT_TRUE(grid->cell(ColAddressee, wp2).isEmpty());
        EXPECT_EQ(grid->cell(ColName, sub), QStringLiteral("      Stenen BV"));
    }

    // No marks: nothing changes on the portal.
    EXPECT_FALSE(
        portal.controleer_staat_webaanvragen(tek, QStringLiteral("7"), QStringLiteral("5")));
    // One mark in one attachment column of one tab is enough to withdraw the whole package, and
    // its addressee is then cleared in both tabs.
    tek.setCell(19, wp1, Marked);
    EXPECT_TRUE(
        portal.controleer_staat_webaanvragen(tek, QStringLiteral("7"), QStringLiteral("5")));
    // Project 8 has a package with the same number, so a delete that left out the project would
    // empty the table.
    EXPECT_EQ(placed(db), QStringList{QStringLiteral("8/") + id1});
    for (platform::StringGrid* grid : grids.grids())
        EXPECT_TRUE(grid->cell(ColAddressee, wp1).isEmpty());
    EXPECT_TRUE(testsupport::gridsAreConsistent(grids));
}
