#pragma once

#include <QString>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
}

namespace requests {

// "Downloads aktualiseren": the e-mail rows whose download link was used
// turn "g" and show the date of the download, in every grid. Only the
// company's own registrations of the open project count.
class DownloadState {
public:
    DownloadState(project::ProjectGrids& grids, platform::Database& db) : grids_(grids), db_(db) {}

    // Gives the number of registrations applied. A database error throws
    // platform::DatabaseError; rows handled before it stay changed.
    int Downloadsaktualiseren1Click(const QString& projectKey, const QString& companyKey);

private:
    project::ProjectGrids& grids_;
    platform::Database& db_;
};

} // namespace requests
