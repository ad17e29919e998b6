/*
 * Turns the marks in the project grids into rows of `plivtor_projectactivities`, and reads those
 * rows back or deletes them. One row index stands for the same work package in each tab: the first
 * tab gives its number, name and code, while the marks are looked up tab by tab. A request text
 * goes from the template through asEditorRtf, fillRtf and PortalProjectDescription::encode into
 * the table, and read() decodes it again. placeAll() runs that path for each row it is given, and
 * place() checks who owns the project before it writes. The methods share no changing state.
 */
#include "requests/PortalPlacing.h"

#include "core/RichTextCodec.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Placeholders.h"
#include "platform/Rtf.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "project/ProjectInfoStore.h"
#include "requests/PortalProjectDescription.h"
#include "requests/RequestText.h"

#include <QTextDocument>

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using platform::Database;

namespace {

// Calls f with the grid of each tab in tab order and skips a tab that has no grid. The texts built
// from it depend on that order; a `return` inside f only goes on to the next tab.
template <typename F> void forEachTab(const project::ProjectGrids& grids, F&& f) {
    for (int i = 0; i < grids.tabs().size(); ++i)
        if (const platform::StringGrid* grid = grids.gridOfTab(i))
            f(*grid);
}

// The rows of the portal table belong to a company through their project.
QString ownProject(const QString& companyKey) {
    // Starts with " and", so it can only follow a condition that is already in the where clause.
    return QStringLiteral(" and `project_keyno` in (select `project_keyno` from "
                          "`plivtor_projects` where `contractor_keyno`=") +
           Database::quote(companyKey) + u')';
}

// The select, update and delete of one work package all end in this clause. With a project of
// another company the subselect holds no such key, so the statement touches no row.
QString where(const QString& projectKey, const QString& companyKey, const QString& aktId) {
    return QStringLiteral(" where `project_keyno`=") + Database::quote(projectKey) +
           QStringLiteral(" and `akt_id`=") + Database::quote(aktId) + ownProject(companyKey);
}

// An INSERT has no where clause that could carry the ownership condition, so place() asks for it
// here beforehand.
bool isOwnProject(Database& db, const QString& projectKey, const QString& companyKey) {
    platform::Query query(db);
    query << QStringLiteral("select `project_keyno` from `plivtor_projects` where "
                            "`project_keyno`=") +
                 Database::quote(projectKey) + QStringLiteral(" and `contractor_keyno`=") +
                 Database::quote(companyKey);
    query.open();
    return !query.isEmpty();
}

// A text as the editor holds it: RTF stays RTF (as the editor writes it),
// anything else is taken as plain text.
QString asEditorRtf(const QString& text, QString* plain = nullptr) {
    // The detour through a document gives RTF and plain sources the same outcome: RTF as the
    // editor writes it. `plain` receives the visible text, which placeAll() needs to tell an empty
    // request from one that holds only RTF control words.
    QTextDocument document;
    if (!platform::readRtf(text, document))
        document.setPlainText(text);
    if (plain)
        *plain = document.toPlainText();
    return platform::writeRtf(document);
}

// One line of the attachment list.
QString attachmentLine(const platform::StringGrid& grid, int col, bool oneFile) {
    const auto rtf = [](const QString& s) {
        return RequestText::rtfEscape(s);
    };
    // A drawing number comes first with one space after it; without one the line starts directly
    // with what follows, so no stray space is left.
    const QString drawing = grid.cell(col, RowDrawing).trimmed();
    const QString prefix = drawing.isEmpty() ? QString() : rtf(drawing) + u' ';
    const QString description = grid.cell(col, RowDescription);
    const QString revision = grid.cell(col, RowRevision);
    // In a tab sent as one file the separate file names mean nothing to the receiver, so the line
    // leaves them out; attachmentListRtf() names the one file in the tab's heading.
    if (oneFile) {
        if (revision.isEmpty())
            return prefix + rtf(description.trimmed());
        return prefix + rtf(description + RequestText::revisionSuffix(revision));
    }
    const QString shown = grid.cell(col, RowFileName).trimmed();
    // The name brings its own spaces on both sides. Drawing "A1", file "x.pdf", description "Plan"
    // and revision "B" read as "A1  (x.pdf) Plan rev. B".
    const QString name = shown.isEmpty() ? QString() : rtf(QStringLiteral(" (") + shown + ") ");
    if (revision.isEmpty())
        return prefix + name + rtf(description.trimmed());
    // A revision that reads as a date gets "d.d." and puts the file name behind the description
    // instead of before it. This test has to come before the last return, which would write "rev."
    // in front of the date.
    if (platform::parseShortDate(revision).isValid())
        return prefix + rtf(description) + name + rtf(QStringLiteral(" d.d. ") + revision);
    // A revision such as "rev C" already carries the word, so it is added as it is; otherwise the
    // line would read "rev. rev C". The test is case-sensitive.
    if (revision.startsWith(QLatin1String("rev")))
        return prefix + name + rtf(description + u' ' + revision);
    return prefix + name + rtf(description + QStringLiteral(" rev. ") + revision);
}

} // namespace

std::vector<PortalPlacing::Activity> PortalPlacing::activities(const project::ProjectGrids& grids) {
    std::vector<Activity> list;
    // Without grids there is no first() to read from.
    if (grids.isEmpty())
        return list;
    const platform::StringGrid& first = grids.first();
    const int end = Rules::usedRowsEnd(first);
    for (int row = FirstDataRow; row < end; ++row) {
        // A work package is a row with a name and an empty ColCode cell; a row with a code there
        // is of another kind, and a row without a name is unused.
        if (first.cell(ColName, row).isEmpty() || !first.cell(ColCode, row).isEmpty())
            continue;
        // The row index is kept because the marks of this work package stand at the same index in
        // the other tabs. `marked` is a snapshot: marks set later do not change it.
        list.push_back({row, first.cell(ColGroup, row), first.cell(ColName, row).trimmed(),
                        first.cell(ColWpCode, row).trimmed(), hasMarks(grids, row)});
    }
    return list;
}

bool PortalPlacing::hasMarks(const project::ProjectGrids& grids, int row) {
    for (const platform::StringGrid* grid : grids.grids()) {
        // Each tab has its own number of attachment columns, so the end is computed per grid. A
        // cell counts as marked as soon as it is not empty, whatever it holds.
        const int end = Rules::attachmentColsEnd(*grid);
        for (int col = FirstAttachmentCol; col < end; ++col)
            if (!grid->cell(col, row).isEmpty())
                return true;
    }
    return false;
}

QString PortalPlacing::documents(const project::ProjectGrids& grids, int row) {
    QString out;
    forEachTab(grids, [&](const platform::StringGrid& grid) {
        // A tab sent as one file adds its own id without a look at the marks. With ids 12 and 15
        // marked in a per-file tab, followed by a one-file tab with id 40, the result is
        // "12,15,40,".
        if (grid.cell(SendMethodCol, SendMethodRow) == OneFileTab) {
            out += grid.cell(TabUploadCol, TabUploadRow).trimmed() + u',';
            return;
        }
        const int end = Rules::attachmentColsEnd(grid);
        for (int col = FirstAttachmentCol; col < end; ++col)
            if (!grid.cell(col, row).isEmpty())
                out += grid.cell(col, RowUploadId).trimmed() + u',';
    });
    return out;
}

QString PortalPlacing::bijlagen(const project::ProjectGrids& grids, int row) {
    QString out;
    forEachTab(grids, [&](const platform::StringGrid& grid) {
        // The send method plays no part here: a one-file tab also gives only its marked
        // attachments, unlike in documents().
        const int end = Rules::attachmentColsEnd(grid);
        for (int col = FirstAttachmentCol; col < end; ++col)
            if (!grid.cell(col, row).isEmpty())
                out +=
                    grid.cell(1, RowGridNumber) + u'-' + grid.cell(col, RowAttachmentNumber) + u',';
    });
    // Attachments 3 and 7 of grid 1 give ",1-3,1-7,". With a comma on both sides of each entry, a
    // search for ",1-3," cannot hit "11-3" or "1-31".
    return out.isEmpty() ? out : u',' + out;
}

QString PortalPlacing::dateText(const QDate& date) {
    // An invalid date would come out as "0-0-0", so the caller has to test isValid() first, as
    // place() does.
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// Builds the lines of a tab first and its heading afterwards, since only the lines tell whether
// the tab appears at all. A one-file tab without marks is therefore absent here, although
// documents() still gives its id. The result is a fragment of RTF, already escaped, and must not
// be escaped again.
QString PortalPlacing::attachmentListRtf(const project::ProjectGrids& grids, int row) {
    const QString indent(8, u' ');
    QString list;
    forEachTab(grids, [&](const platform::StringGrid& grid) {
        const bool oneFile = grid.cell(SendMethodCol, SendMethodRow) == OneFileTab;
        QString lines;
        const int end = Rules::attachmentColsEnd(grid);
        for (int col = FirstAttachmentCol; col < end; ++col) {
            if (grid.cell(col, row).isEmpty())
                continue;
            // "\par " ends the control word with its space; the indent follows.
            lines += (lines.isEmpty() ? indent : QStringLiteral("\\par ") + indent) +
                     attachmentLine(grid, col, oneFile);
        }
        // A tab with nothing marked on this work package is left out, as in
        // the lists of the mails.
        if (lines.isEmpty())
            return;
        // Closes the last line, so that the heading of the next tab starts on a line of its own.
        lines += QStringLiteral("\\par ");
        const QString tab = grid.cell(1, RowTabName);
        // The first heading has two spaces before the dash and a trimmed name, later ones three
        // spaces and the name as it stands: "  -Tekeningen: ", then "   -Details: ".
        list += list.isEmpty() ? QStringLiteral("  -") + RequestText::rtfEscape(tab.trimmed())
                               : QStringLiteral("   -") + RequestText::rtfEscape(tab);
        list += QStringLiteral(": ");
        if (oneFile) {
            const QString revision = grid.cell(TabFileCol, 6);
            list += RequestText::rtfEscape(
                QStringLiteral(" (") + tab + QStringLiteral(" wordt als één bestand nl. \"") +
                RequestText::fileNameOf(grid.cell(TabFileCol, TabFileRow)) +
                QStringLiteral("\" gedownload)") +
                (revision.trimmed().isEmpty() ? QString() : RequestText::revisionSuffix(revision)));
        }
        list += QStringLiteral("\\par ") + lines;
    });
    return list;
}

QHash<QString, QString> PortalPlacing::values(const project::ProjectGrids& grids, int row,
                                              const project::ProjectInfo& info,
                                              const QDate& today) {
    // The general values come first; the two inserts after it replace whatever was set under those
    // names with the trimmed cells of this row.
    QHash<QString, QString> v = RequestText::values(grids.first(), row, info, today);
    v.insert(QStringLiteral("aktiviteit"), grids.first().cell(ColName, row).trimmed());
    v.insert(QStringLiteral("stabukode"), grids.first().cell(ColWpCode, row).trimmed());
    return v;
}

QString PortalPlacing::fillRtf(const QString& rtf, const QHash<QString, QString>& values,
                               const QString& attachmentsRtf) {
    return platform::fillPlaceholders(rtf, [&](const QString& name) -> std::optional<QString> {
        // Has to be tested before the general case: the list is RTF already, and rtfEscape would
        // turn its "\par" into visible text.
        if (name == QLatin1String("bijlagen"))
            return attachmentsRtf;
        if (!RequestText::placeholderNames().contains(name))
            return std::nullopt;
        // A known name without a value gives an empty string here, not nullopt, which is kept for
        // names that are no placeholder.
        return RequestText::rtfEscape(values.value(name));
    });
}

QString PortalPlacing::refusal(const QString& plainText, const QString& code) {
    // The text is tested before the code, so a row that lacks both reports the missing text. Only
    // spaces count as nothing in either.
    if (plainText.trimmed().isEmpty())
        return QStringLiteral("U heeft nog geen aanvraag omschrijving ingevoerd");
    if (code.trimmed().isEmpty())
        return QStringLiteral("er is geen aktiviteitskode opgegeven");
    return {};
}

PortalPlacing::Request PortalPlacing::request(const project::ProjectGrids& grids, int row,
                                              const QString& rtf, const QDate& quotationDate,
                                              const QString& contactName,
                                              const QString& contactPhone,
                                              const QString& contactEmail) {
    const platform::StringGrid& first = grids.first();
    // The order follows the fields of Request, as this is an aggregate; a field added or moved
    // there must be changed here and in read() too.
    return {first.cell(ColWpCode, row),
            first.cell(ColName, row),
            rtf,
            quotationDate,
            documents(grids, row),
            bijlagen(grids, row),
            contactName,
            contactPhone,
            contactEmail};
}

QSet<QString> PortalPlacing::placedIds(platform::Database& db, const QString& projectKey,
                                       const QString& companyKey) {
    platform::Query query(db);
    query << QStringLiteral("select `akt_id` from `plivtor_projectactivities` where "
                            "`project_keyno`=") +
                 Database::quote(projectKey) + ownProject(companyKey);
    query.open();
    QSet<QString> ids;
    // A project without placed rows leaves the set empty.
    for (query.first(); !query.eof(); query.next())
        ids.insert(query.field(0));
    return ids;
}

bool PortalPlacing::isPlaced(platform::Database& db, const QString& projectKey,
                             const QString& companyKey, const QString& aktId) {
    platform::Query query(db);
    query << QStringLiteral("select `akt_id` from `plivtor_projectactivities`") +
                 where(projectKey, companyKey, aktId);
    query.open();
    return !query.isEmpty();
}

std::optional<PortalPlacing::Request> PortalPlacing::read(platform::Database& db,
                                                          const QString& projectKey,
                                                          const QString& companyKey,
                                                          const QString& aktId) {
    platform::Query query(db);
    query << QStringLiteral("select * from `plivtor_projectactivities`") +
                 where(projectKey, companyKey, aktId);
    query.open();
    if (query.isEmpty())
        return std::nullopt;
    const auto f = [&](const char* name) {
        return query.field(QString::fromLatin1(name));
    };
    // The text is decoded here, so a Request holds real RTF whether it was read or built from the
    // grids, and can go back to place() unchanged.
    return Request{f("kode"),
                   f("description"),
                   PortalProjectDescription::decode(f("quotation_text")),
                   query.dateField(QStringLiteral("quotation_date")),
                   f("documents"),
                   f("bijlagen"),
                   f("contact_name"),
                   f("contact_phone"),
                   f("contact_email")};
}

bool PortalPlacing::place(platform::Database& db, const QString& projectKey,
                          const QString& companyKey, const QString& aktId, const Request& r) {
    // Comes before the choice between update and insert, so a project of another company gets no
    // new row either.
    if (!isOwnProject(db, projectKey, companyKey))
        return false;
    const QString text = PortalProjectDescription::encode(r.rtf);
    // `date` is finished SQL, either a quoted date or the bare word NULL, and goes into both
    // statements without further quoting.
    const QString date = r.quotationDate.isValid() ? Database::quote(dateText(r.quotationDate))
                                                   : QStringLiteral("NULL");
    platform::Query query(db);
    // One row per project and `akt_id`: an existing row is changed, and only a missing one is
    // inserted.
    if (isPlaced(db, projectKey, companyKey, aktId)) {
        query << QStringLiteral("UPDATE `plivtor_projectactivities` SET `kode`=") +
                     Database::quote(r.kode) + u','
              << QStringLiteral(" `description`=") + Database::quote(r.description.trimmed()) + u','
              << QStringLiteral(" `quotation_text`=") + Database::quote(text) + u','
              << QStringLiteral(" `quotation_date`=") + date + u','
              << QStringLiteral(" `documents`=") + Database::quote(r.documents) + u','
              << QStringLiteral(" `bijlagen`=") + Database::quote(r.bijlagen) + u','
              << QStringLiteral(" `contact_name`=") + Database::quote(r.contactName) + u','
              << QStringLiteral(" `contact_phone`=") + Database::quote(r.contactPhone) + u','
              << QStringLiteral(" `contact_email`=") + Database::quote(r.contactEmail)
              << where(projectKey, companyKey, aktId);
    } else {
        // The eleven values stand in the order of the eleven columns; a new column needs its value
        // at the same place in the list.
        query << QStringLiteral(
                     "INSERT INTO `plivtor_projectactivities`(`project_keyno`,`akt_id`,`kode`,"
                     "`description`,`quotation_text`,`quotation_date`,`documents`,`bijlagen`,"
                     "`contact_name`,`contact_phone`,`contact_email`)")
              << QStringLiteral(" VALUES (") +
                     QStringList{Database::quote(projectKey),    Database::quote(aktId),
                                 Database::quote(r.kode),        Database::quote(r.description),
                                 Database::quote(text),          date,
                                 Database::quote(r.documents),   Database::quote(r.bijlagen),
                                 Database::quote(r.contactName), Database::quote(r.contactPhone),
                                 Database::quote(r.contactEmail)}
                         .join(u',') +
                     u')';
    }
    query.execute();
    return true;
}

void PortalPlacing::withdraw(platform::Database& db, const QString& projectKey,
                             const QString& companyKey, const QString& aktId) {
    platform::Query query(db);
    // A work package that is not placed, or a project of another company, matches no row, and
    // nothing is deleted.
    query << QStringLiteral("DELETE FROM `plivtor_projectactivities`") +
                 where(projectKey, companyKey, aktId);
    query.execute();
}

QString PortalPlacing::templateText(const project::ProjectGrids& grids, int row,
                                    const RequestTemplates& templates, const QString& templateName,
                                    const project::ProjectInfo& info, const QDate& today) {
    // The source must be RTF before it is filled: the values are put in as escaped RTF, and in a
    // plain-text template their escapes would show up as text.
    const QString source = asEditorRtf(templates.read(templateName));
    return fillRtf(source, values(grids, row, info, today), attachmentListRtf(grids, row));
}

std::vector<PortalPlacing::Refused> PortalPlacing::placeAll(platform::Database& db,
                                                            const project::ProjectGrids& grids,
                                                            const RequestTemplates& templates,
                                                            const Batch& batch,
                                                            const std::vector<Activity>& rows) {
    // Static, so the reference below stays valid when the batch brings no project info.
    static const project::ProjectInfo noInfo;
    const project::ProjectInfo& info = batch.info ? *batch.info : noInfo;
    // The project's own quotation date goes first; without a valid one the rows get the batch's
    // day.
    const QDate date = info.quotation_date.isValid() ? info.quotation_date : batch.today;
    std::vector<Refused> refused;
    for (const Activity& a : rows) {
        QString reason;
        QString rtf;
        QString plain;
        try {
            const QString name = a.marked ? batch.templateWith : batch.templateWithout;
            // The filled text passes through the editor form once more, which also yields the
            // plain text that refusal() judges after the placeholders are replaced.
            rtf =
                asEditorRtf(templateText(grids, a.row, templates, name, info, batch.today), &plain);
        } catch (const TemplateError& e) {
            // Only template errors are caught, per row; a database error from place() is not, and
            // leaves the loop.
            reason = e.message();
        }
        if (reason.isEmpty())
            reason = refusal(plain, grids.first().cell(ColWpCode, a.row));
        // `reason` steers the chain: each step runs only while it is empty, so the first obstacle
        // is the one reported and place() is reached only by a request that was not refused.
        if (reason.isEmpty() && !place(db, batch.projectKey, batch.companyKey, a.aktId,
                                       request(grids, a.row, rtf, date, info.contact_name,
                                               info.contact_telephone, info.contact_email)))
            reason = QStringLiteral("het project bestaat niet (meer) in de database");
        if (!reason.isEmpty())
            refused.push_back({a.description, reason});
    }
    return refused;
}

} // namespace requests
