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

// A work package placed on the portal: one row of `plivtor_projectactivities`
// per project and work-package number (`akt_id`, column 0 of its row).
class PortalPlacing {
public:
    struct Request {
        QString kode;
        QString description;
        QString rtf; // the request text as the editor gives it
        QDate quotationDate;
        QString documents;
        QString bijlagen;
        QString contactName, contactPhone, contactEmail;
    };

    // The upload ids of a work package's documents, tab by tab in tab order:
    // a tab sent per file gives the id of each attachment marked on the row,
    // a tab sent as one file its own id, marked or not; each id followed by
    // ",".
    static QString documents(const project::ProjectGrids& grids, int row);
    // "," and then grid number "-" attachment number "," per marked
    // attachment of every tab; empty without marks.
    static QString bijlagen(const project::ProjectGrids& grids, int row);
    // Year, month and day without leading zeros: 2023-5-8.
    static QString dateText(const QDate& date);

    // Whether the work package stands on the portal. Throws
    // platform::DatabaseError.
    static bool isPlaced(platform::Database& db, const QString& projectKey, const QString& aktId);
    // Places the work package, or changes its row when it is placed already.
    // The text is stored in one form, placed or changed: the RTF with "~"
    // for every backslash. Throws platform::DatabaseError.
    static void place(platform::Database& db, const QString& projectKey, const QString& aktId,
                      const Request& request);
    // Takes the work package off the portal. Throws platform::DatabaseError.
    static void withdraw(platform::Database& db, const QString& projectKey, const QString& aktId);
};

} // namespace requests
