#include "project/ProjectInfoStore.h"

#include "platform/Dates.h"
#include "project/TemplateStore.h"

using platform::Database;
using platform::Query;

namespace project {

QStringList ProjectInfoStore::column(const QString& statement, const QString& field) {
    Query q(db_);
    q << statement;
    q.open();
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values << q.field(field);
    return values;
}

std::vector<Place> ProjectInfoStore::places() {
    Query q(db_);
    q << QStringLiteral("select distinct * from `murvelin_plaatsen` order by plaats");
    q.open();
    std::vector<Place> result;
    result.reserve(size_t(q.recordCount()));
    for (q.first(); !q.eof(); q.next())
        result.push_back({q.field(QStringLiteral("plaats")),
                          q.field(QStringLiteral("location_lat")),
                          q.field(QStringLiteral("location_lng"))});
    return result;
}

QStringList ProjectInfoStore::buildingTypes() {
    return column(QStringLiteral("select * from `plivtor_buildingtypes`"),
                  QStringLiteral("buildingtypes"));
}

QStringList ProjectInfoStore::tenderTypes() {
    return column(QStringLiteral("select * from `plivtor_tendertypes`"),
                  QStringLiteral("tendertype"));
}

QStringList ProjectInfoStore::templateNames(const QString& contractorId) {
    return TemplateStore(db_, contractorId).names();
}

QStringList ProjectInfoStore::projectNames(const QString& contractorKeyno) {
    return column(
        QStringLiteral("select `project_name` from `plivtor_projects` where contractor_keyno=") +
            Database::quote(contractorKeyno),
        QStringLiteral("project_name"));
}

bool ProjectInfoStore::projectNameTaken(const QString& contractorKeyno, const QString& name) {
    Query q(db_);
    q << QStringLiteral(
             "select `project_keyno` from `plivtor_projects` where `contractor_keyno`=") +
             Database::quote(contractorKeyno)
      << QStringLiteral("and `project_name`=") + Database::quote(name);
    q.open();
    return !q.isEmpty();
}

QString ProjectInfoStore::insertProject(const QString& contractorKeyno, const QString& name,
                                        const QDate& today) {
    Query q(db_);
    q << QStringLiteral("INSERT INTO `plivtor_projects`(`project_keyno`, `contractor_keyno`,"
                        "`project_name`, `project_directory`, `date`) VALUES (0,") +
             Database::quote(contractorKeyno) + u',' + Database::quote(name) + u',' +
             Database::quote(QStringLiteral("'")) + u',' +
             Database::quote(platform::formatStoredDate(today)) + u')';
    q.execute();
    // The key the server gave this very insert: a second row of the same
    // name, made meanwhile elsewhere, cannot be taken for it.
    return QString::number(q.lastInsertId());
}

void ProjectInfoStore::deleteProject(const QString& projectKeyno, const QString& contractorKeyno) {
    Query q(db_);
    q << QStringLiteral("delete from `plivtor_projects` where `project_keyno`=") +
             Database::quote(projectKeyno)
      << QStringLiteral("and `contractor_keyno`=") + Database::quote(contractorKeyno);
    q.execute();
}

std::optional<ProjectInfo> ProjectInfoStore::load(const QString& projectKeyno,
                                                  const QString& contractorKeyno) {
    Query q(db_);
    q << QStringLiteral("select * from `plivtor_projects` where `project_keyno`=") +
             Database::quote(projectKeyno)
      << QStringLiteral("and `contractor_keyno`=") + Database::quote(contractorKeyno);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return fromRow(q);
}

ProjectInfo ProjectInfoStore::fromRow(const Query& q) {
    const auto f = [&q](const char* name) {
        return q.field(QString::fromLatin1(name));
    };
    ProjectInfo info;
    info.project_name = f("project_name");
    info.projectno = f("projectno");
    info.buildingtype = f("buildingtype");
    info.tendertype = f("tendertype");
    info.contact_name = f("contact_name");
    info.contact_par = f("contact_par");
    info.contact_telephone = f("contact_telephone");
    info.contact_email = f("contact_email");
    info.street = f("street");
    info.zip_code = f("zip_code");
    info.city = f("city");
    info.client = f("client");
    info.architect = f("architect");
    info.constructor = f("constructor");
    info.quotation_date = q.dateField(QStringLiteral("quotation_date"));
    info.tender_date = q.dateField(QStringLiteral("tender_date"));
    return info;
}

} // namespace project
