/*
 * Reads and stores the description of a whole project, the `memo` of its row in
 * `plivtor_projects`, and fills the placeholders of that text. fill() takes the values from
 * values() and the plain-text list from attachmentList(), and escapes both for RTF. store()
 * encodes the result and load() decodes it; PortalPlacing uses the same encode and decode for its
 * request texts, so a change to the stored form affects both tables.
 */
#include "requests/PortalProjectDescription.h"

#include "platform/Database.h"
#include "platform/Placeholders.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectInfoStore.h"
#include "requests/RequestText.h"

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using platform::Database;

namespace {

// The list is built as plain text with these line ends; it becomes RTF only when fill() escapes
// it.
const QString Crlf = QStringLiteral("\r\n");

} // namespace

const QStringList& PortalProjectDescription::bookmarkNames() {
    // A request's bookmarks but the work package's own: the description
    // belongs to the whole project.
    static const QStringList names = [] {
        // Works on a copy, made once at the first call, so the list that RequestText hands out
        // keeps the two names.
        QStringList all = RequestText::placeholderNames();
        all.removeAll(QStringLiteral("aktiviteit"));
        all.removeAll(QStringLiteral("stabukode"));
        return all;
    }();
    return names;
}

// Swaps every backslash for "~", in two steps whose order matters. "a~b\par" first becomes
// "a\'7eb\par" and then "a~'7eb~par". The other way round, the "~" that stand for backslashes
// would be replaced as well.
QString PortalProjectDescription::encode(const QString& rtf) {
    QString stored = rtf;
    // A "~" that reached the text all the same must not turn into a backslash.
    stored.replace(u'~', QStringLiteral("\\'7e"));
    return stored.replace(u'\\', u'~');
}

// A "~" of the original text comes back as "\'7e", the RTF code for that character: the text reads
// the same, though the RTF source differs.
QString PortalProjectDescription::decode(const QString& stored) {
    QString rtf = stored;
    return rtf.replace(u'~', u'\\');
}

PortalProjectDescription::Project PortalProjectDescription::load(platform::Database& db,
                                                                 const QString& projectKey,
                                                                 const QString& contractorKeyno) {
    platform::Query query(db);
    query << QStringLiteral("select * from `plivtor_projects`")
          << project::ProjectInfoStore::projectRow(projectKey, contractorKeyno);
    query.open();
    Project p;
    // A missing row is no error: the caller gets a Project with its default values.
    if (query.isEmpty())
        return p;
    const auto f = [&](const char* name) {
        return query.field(QString::fromLatin1(name));
    };
    p.project_name = f("project_name");
    p.street = f("street");
    p.zip_code = f("zip_code");
    p.city = f("city");
    p.tendertype = f("tendertype");
    p.buildingtype = f("buildingtype");
    p.client = f("client");
    p.architect = f("architect");
    p.constructor = f("constructor");
    p.quotation_date = query.dateField(QStringLiteral("quotation_date"));
    p.memo = decode(f("memo"));
    return p;
}

bool PortalProjectDescription::store(platform::Database& db, const QString& projectKey,
                                     const QString& contractorKeyno, const QString& rtf) {
    platform::Query query(db);
    // The start of the statement comes from ProjectInfoStore and the `memo` assignment is added
    // straight behind it; projectRow() then limits the update to the same row that load() reads.
    query << project::ProjectInfoStore::updateProjectRow() + QStringLiteral("`memo`=") +
                 Database::quote(encode(rtf))
          << project::ProjectInfoStore::projectRow(projectKey, contractorKeyno);
    query.execute();
    // An unchanged text counts no changed row: ask whether the row is there.
    platform::Query check(db);
    check << QStringLiteral("select `project_keyno` from `plivtor_projects`")
          << project::ProjectInfoStore::projectRow(projectKey, contractorKeyno);
    check.open();
    return !check.isEmpty();
}

QHash<QString, QString> PortalProjectDescription::values(const project::ProjectInfo& info,
                                                         const QDate& today) {
    return RequestText::projectValues(info, today);
}

QString PortalProjectDescription::attachmentList(const project::ProjectGrids& grids, int row) {
    QString list;
    // Rows above the first data row hold headings, whose filled cells would otherwise count as
    // marks.
    if (row < FirstDataRow)
        return list;
    for (const platform::StringGrid* grid : grids.grids()) {
        QStringList lines;
        const int end = Rules::attachmentColsEnd(*grid);
        for (int col = FirstAttachmentCol; col < end; ++col) {
            if (grid->cell(col, row).isEmpty())
                continue;
            // Nine spaces, drawing, description and revision, without trimming: an empty drawing
            // number still leaves its space.
            lines << QString(9, u' ') + grid->cell(col, RowDrawing) + u' ' +
                         grid->cell(col, RowDescription) +
                         RequestText::revisionSuffix(grid->cell(col, RowRevision));
        }
        if (lines.isEmpty())
            continue;
        const QString tab = grid->cell(1, RowTabName);
        // The marked attachments are listed under both headings; a tab sent as one file only gets
        // the extra remark and one space less before the dash.
        if (grid->cell(SendMethodCol, SendMethodRow) == QStringLiteral("e"))
            list += QStringLiteral("  -") + tab + QStringLiteral(":  (") + tab +
                    QStringLiteral(" wordt als een bestand gedownload)") + Crlf;
        else
            list += QStringLiteral("   -") + tab + QStringLiteral(": ") + Crlf;
        list += lines.join(Crlf) + Crlf;
    }
    return list;
}

QString PortalProjectDescription::fill(const QString& rtf, const QHash<QString, QString>& values,
                                       const QString& attachments) {
    return platform::fillPlaceholders(rtf, [&](const QString& name) -> std::optional<QString> {
        // "aktiviteit" and "stabukode" are not in this list, so they get nullopt like an unknown
        // name.
        if (!bookmarkNames().contains(name))
            return std::nullopt;
        // The list comes in as plain text and is escaped like the other values, whereas
        // PortalPlacing::fillRtf receives its list as finished RTF. The "~" is replaced after
        // rtfEscape, which would otherwise escape the backslash of "\'7e" too.
        const QString value = name == QLatin1String("bijlagen") ? attachments : values.value(name);
        // "~" in a value would read back as a backslash.
        return RequestText::rtfEscape(value).replace(u'~', QStringLiteral("\\'7e"));
    });
}

} // namespace requests
