#pragma once

#include "platform/StringGrid.h"

#include <QString>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
}

namespace requests {

// Which work packages of the open project stand on the portal
// (`plivtor_projectactivities`), shown by "internet" in column 3 of their
// rows, and their withdrawal when their attachments changed.
class PortalWorkPackages {
public:
    using Grid = platform::StringGrid;

    PortalWorkPackages(project::ProjectGrids& grids, platform::Database& db);

    // `get_website_offerteaanvragen`: tidies the names of column 6 and marks
    // the work packages of the project that stand on the portal, in every
    // grid. The marks are first cleared, so that a work package that left
    // the portal no longer reads as placed. Only a project of the company's
    // own (`companyKey`) is read or changed.
    void get_website_offerteaanvragen(const QString& projectKey, const QString& companyKey);

    // `controleer_staat_webaanvragen`, on one grid: every work package on the
    // portal that has an attachment marked no longer matches its copy there,
    // which is withdrawn (of this project only) and the mark cleared in every
    // grid. Gives whether anything was withdrawn; the caller saves the
    // project and, when so, tells the user withdrawnMessage().
    bool controleer_staat_webaanvragen(const Grid& grid, const QString& projectKey,
                                       const QString& companyKey);
    static QString withdrawnMessage();

private:
    project::ProjectGrids& grids_;
    platform::Database& db_;
};

} // namespace requests
