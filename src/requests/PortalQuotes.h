#pragma once

#include <QDate>
#include <QString>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
}

namespace requests {

// The quotes that subcontractors announced through the portal
// (`plivtor_internet_quotations`, one row per download of a work package),
// brought into the project grids as portal subcontractor rows ("i" + keyveld)
// and resolved against the address book.
class PortalQuotes {
public:
    PortalQuotes(project::ProjectGrids& grids, platform::Database& db);

    struct Outcome {
        int inserted = 0; // portal rows new in the grids
        int resolved = 0; // rows whose address-book key was looked up
    };

    // `check_server_op_downloads`: inserts each download of the project once,
    // after its work package's group, skipping work packages that are no
    // longer in the project; appends a spare row per download found; then
    // resolves every unresolved portal row to code + "i" + subcontractor_id,
    // or "onbekend". Throws platform::DatabaseError; rows inserted before a
    // failure stay.
    Outcome check_server_op_downloads(const QString& projectKey);

    // What a subcontractor leaves when downloading a work package.
    struct Download {
        QString subcontractor_name, street, zip_code, city, contact_person_name,
            contact_person_telephone, contact_person_email;
    };
    // The simulated download: one portal row for the work package `kode` of
    // the open project, with its documents, attachment list and request text
    // as placed (empty when it is not placed) and today's date as year,
    // month and day. Gives the new keyveld. Throws platform::DatabaseError.
    static QString simulateDownload(platform::Database& db, const QString& projectKey,
                                    const QString& actId, const QString& kode,
                                    const Download& download, const QDate& today);

    // The unresolved form of column 11: "t" + code + "`" + name + "`" + zip.
    static QString unresolved(const QString& code, const QString& name, const QString& zip);

private:
    project::ProjectGrids& grids_;
    platform::Database& db_;
};

} // namespace requests
