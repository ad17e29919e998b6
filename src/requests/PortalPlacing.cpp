#include "requests/PortalPlacing.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectGrids.h"
#include "requests/PortalProjectDescription.h"

namespace requests {

using namespace project::layout;
using Rules = project::ProjectGridRules;
using platform::Database;

namespace {

template <typename F> void forEachTab(const project::ProjectGrids& grids, F&& f) {
    for (int i = 0; i < grids.tabs().size(); ++i)
        if (const platform::StringGrid* grid = grids.gridOfTab(i))
            f(*grid);
}

QString where(const QString& projectKey, const QString& aktId) {
    return QStringLiteral(" where `project_keyno`=") + Database::quote(projectKey) +
           QStringLiteral(" and `akt_id`=") + Database::quote(aktId);
}

} // namespace

QString PortalPlacing::documents(const project::ProjectGrids& grids, int row) {
    QString out;
    forEachTab(grids, [&](const platform::StringGrid& grid) {
        if (grid.cell(SendMethodCol, SendMethodRow) == QStringLiteral("e")) {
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
        const int end = Rules::attachmentColsEnd(grid);
        for (int col = FirstAttachmentCol; col < end; ++col)
            if (!grid.cell(col, row).isEmpty())
                out +=
                    grid.cell(1, RowGridNumber) + u'-' + grid.cell(col, RowAttachmentNumber) + u',';
    });
    return out.isEmpty() ? out : u',' + out;
}

QString PortalPlacing::dateText(const QDate& date) {
    return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day());
}

bool PortalPlacing::isPlaced(platform::Database& db, const QString& projectKey,
                             const QString& aktId) {
    platform::Query query(db);
    query << QStringLiteral("select `akt_id` from `plivtor_projectactivities`") +
                 where(projectKey, aktId);
    query.open();
    return !query.isEmpty();
}

void PortalPlacing::place(platform::Database& db, const QString& projectKey, const QString& aktId,
                          const Request& r) {
    const QString text = PortalProjectDescription::encode(r.rtf);
    const QString date = r.quotationDate.isValid() ? Database::quote(dateText(r.quotationDate))
                                                   : QStringLiteral("NULL");
    platform::Query query(db);
    if (isPlaced(db, projectKey, aktId)) {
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
              << where(projectKey, aktId);
    } else {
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
}

void PortalPlacing::withdraw(platform::Database& db, const QString& projectKey,
                             const QString& aktId) {
    platform::Query query(db);
    query << QStringLiteral("DELETE FROM `plivtor_projectactivities`") + where(projectKey, aktId);
    query.execute();
}

} // namespace requests
