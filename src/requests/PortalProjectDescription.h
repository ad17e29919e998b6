#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace platform {
class Database;
}
namespace project {
class ProjectGrids;
struct ProjectInfo;
} // namespace project

namespace requests {

// The project as subcontractors read it on the portal: the project's data and
// a description ("werkomschrijving") kept in `memo` of its `plivtor_projects`
// row, as RTF with every backslash written "~".
class PortalProjectDescription {
public:
    // The project row as the dialog shows it.
    struct Project {
        QString project_name, street, zip_code, city, tendertype, buildingtype, client, architect,
            constructor;
        QDate quotation_date;
        QString memo; // decoded: the RTF document, or empty
    };

    // The 16 bookmark names, in the list's order.
    static const QStringList& bookmarkNames();

    // The stored form and back. Our RTF never holds a literal "~" (it writes
    // \'7e), so every "~" read back stands for a backslash.
    static QString encode(const QString& rtf);
    static QString decode(const QString& stored);

    // Reads the open project's row (of this company). Throws
    // platform::DatabaseError; a missing row gives an empty Project.
    static Project load(platform::Database& db, const QString& projectKey,
                        const QString& contractorKeyno);
    // Stores the description. Throws platform::DatabaseError; false when the
    // row is not there (another company's, or deleted).
    static bool store(platform::Database& db, const QString& projectKey,
                      const QString& contractorKeyno, const QString& rtf);

    // The values of every bookmark but "[bijlagen]", as plain text.
    static QHash<QString, QString> values(const project::ProjectInfo& info, const QDate& today);
    // The attachment list of a work-package row, plain text with CRLF line
    // ends: per tab its marked attachment columns, lapsed ones included.
    static QString attachmentList(const project::ProjectGrids& grids, int row);

    // Replaces every bookmark of an RTF source by its value, in one pass from
    // the start, so that what a value brings in is never looked at again;
    // values are written as RTF text.
    static QString fill(const QString& rtf, const QHash<QString, QString>& values,
                        const QString& attachments);
};

} // namespace requests
