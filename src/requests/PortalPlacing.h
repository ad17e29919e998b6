#pragma once

#include "requests/RequestTemplates.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
struct ProjectInfo;
} // namespace project

namespace requests {

// A work package placed on the portal: one row of `plivtor_projectactivities`
// per project and work-package number (`akt_id`, column 0 of its row). The
// rows belong to the company through their project: every statement asks for
// a project of the company's own.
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

    // A work package of the first tab, as the list of the portal window shows
    // it.
    struct Activity {
        int row = -1;        // its row in the project grids
        QString aktId;       // column 0
        QString description; // trimmed
        QString code;        // trimmed
        bool marked = false; // an attachment marked in any tab
    };

    // The work packages of the first tab, in row order.
    static std::vector<Activity> activities(const project::ProjectGrids& grids);
    // Whether the row has an attachment marked in any tab.
    static bool hasMarks(const project::ProjectGrids& grids, int row);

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

    // The attachment list of a work package as the portal's request text
    // shows it ("[bijlagen]"), RTF, tab by tab in tab order.
    static QString attachmentListRtf(const project::ProjectGrids& grids, int row);
    // The values of the placeholders but "[bijlagen]" for a work-package row,
    // as plain text.
    static QHash<QString, QString> values(const project::ProjectGrids& grids, int row,
                                          const project::ProjectInfo& info, const QDate& today);
    // Fills the placeholders of an RTF source once each, values written as
    // RTF text; an empty value stays empty.
    static QString fillRtf(const QString& rtf, const QHash<QString, QString>& values,
                           const QString& attachmentsRtf);
    // Why a request cannot be placed (its plain text, the work package's
    // code); empty when it can.
    static QString refusal(const QString& plainText, const QString& code);
    // The request of a work-package row with this text; the rest from the
    // grids.
    static Request request(const project::ProjectGrids& grids, int row, const QString& rtf,
                           const QDate& quotationDate, const QString& contactName,
                           const QString& contactPhone, const QString& contactEmail);

    // The `akt_id`s of the project's rows on the portal. Throws
    // platform::DatabaseError.
    static QSet<QString> placedIds(platform::Database& db, const QString& projectKey,
                                   const QString& companyKey);
    // Whether the work package stands on the portal. Throws
    // platform::DatabaseError.
    static bool isPlaced(platform::Database& db, const QString& projectKey,
                         const QString& companyKey, const QString& aktId);
    // The row of the work package as placed, its text decoded; nothing when
    // it is not placed. Throws platform::DatabaseError.
    static std::optional<Request> read(platform::Database& db, const QString& projectKey,
                                       const QString& companyKey, const QString& aktId);
    // Places the work package, or changes its row when it is placed already.
    // The text is stored in one form, placed or changed: the RTF with "~"
    // for every backslash. False when the project is not the company's (or
    // gone). Throws platform::DatabaseError.
    static bool place(platform::Database& db, const QString& projectKey, const QString& companyKey,
                      const QString& aktId, const Request& request);
    // Takes the work package off the portal. Throws platform::DatabaseError.
    static void withdraw(platform::Database& db, const QString& projectKey,
                         const QString& companyKey, const QString& aktId);

    // --- placing several work packages at once --------------------------------
    struct Batch {
        QString projectKey, companyKey;
        project::ProjectInfo const* info = nullptr;
        QDate today = QDate::currentDate();
        // The chosen templates, as listed (with and without "[bijlagen]").
        QString templateWith, templateWithout;
    };
    struct Refused {
        QString description;
        QString reason;
    };
    // Places the rows one after the other, each from the chosen template for
    // a work package with or without marks, filled with its values. A row
    // whose request is refused (no text, no code, no template file) is
    // skipped and the next goes on; the refused ones are given back. A
    // database failure ends the batch (platform::DatabaseError).
    static std::vector<Refused> placeAll(platform::Database& db, const project::ProjectGrids& grids,
                                         const RequestTemplates& templates, const Batch& batch,
                                         const std::vector<Activity>& rows);
    // The request text of a template for a row, as the request window shows
    // it after choosing that template: the stored text restored and filled.
    static QString templateText(const project::ProjectGrids& grids, int row,
                                const RequestTemplates& templates, const QString& templateName,
                                const project::ProjectInfo& info, const QDate& today);
};

} // namespace requests
