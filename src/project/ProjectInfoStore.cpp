#include "project/ProjectInfoStore.h"

#include "platform/Dates.h"
#include "platform/LostReply.h"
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

QStringList ProjectInfoStore::projectsNamed(const QString& contractorKeyno, const QString& name,
                                            Rows rows) {
    // A new row has no grids until its first save.
    return platform::readKeys(
        db_, QStringLiteral("select `project_keyno` from `plivtor_projects` where "
                            "`contractor_keyno`=") +
                 Database::quote(contractorKeyno) + QStringLiteral(" and `project_name`=") +
                 Database::quote(name) +
                 (rows == Rows::New ? QStringLiteral(" and `grids` is null") : QString()));
}

bool ProjectInfoStore::unconfirmed(const QString& contractorKeyno, const QString& name) const {
    return unconfirmedInsert_ && unconfirmedInsert_->contractorKeyno == contractorKeyno &&
           unconfirmedInsert_->name == name;
}

bool ProjectInfoStore::projectNameTaken(const QString& contractorKeyno, const QString& name) {
    const QStringList named = projectsNamed(contractorKeyno, name, Rows::All);
    // The row this user's own insert may have made does not take the name
    // from this user.
    if (named.size() == 1 && unconfirmed(contractorKeyno, name) &&
        projectsNamed(contractorKeyno, name, Rows::New) == named)
        return false;
    return !named.isEmpty();
}

QString ProjectInfoStore::insertProject(const QString& contractorKeyno, const QString& name,
                                        const QDate& today) {
    // The name was free before the insert, and a new row has no grids until
    // its first save: such a row of the name is the one the insert made.
    const auto made = [&] {
        return projectsNamed(contractorKeyno, name, Rows::New);
    };
    if (unconfirmed(contractorKeyno, name)) {
        const QStringList keys = made();
        unconfirmedInsert_.reset();
        if (keys.size() == 1)
            return keys.first();
    }
    Query q(db_);
    q << QStringLiteral("INSERT INTO `plivtor_projects`(`project_keyno`, `contractor_keyno`,"
                        "`project_name`, `project_directory`, `date`) VALUES (0,") +
             Database::quote(contractorKeyno) + u',' + Database::quote(name) + u',' +
             Database::quote(QStringLiteral("'")) + u',' +
             Database::quote(platform::formatStoredDate(today)) + u')';
    try {
        return platform::insertFindingOut(q, made);
    } catch (const platform::DatabaseError& failure) {
        if (failure.outcomeUnknown())
            unconfirmedInsert_ = UnconfirmedInsert{contractorKeyno, name};
        throw;
    }
}

void ProjectInfoStore::deleteProject(const QString& projectKeyno, const QString& contractorKeyno) {
    Query q(db_);
    q << deleteProjectRow() << projectRow(projectKeyno, contractorKeyno);
    q.execute();
}

std::optional<ProjectInfo> ProjectInfoStore::load(const QString& projectKeyno,
                                                  const QString& contractorKeyno) {
    Query q(db_);
    q << QStringLiteral("select * from `plivtor_projects`")
      << projectRow(projectKeyno, contractorKeyno);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return fromRow(q);
}

ProjectInfo ProjectInfoStore::fromRow(const Query& q) {
    ProjectInfo info;
    for (const ProjectInfoText& column : kProjectInfoTexts)
        info.*column.field = q.field(QString::fromLatin1(column.column));
    for (const ProjectInfoDate& column : kProjectInfoDates)
        info.*column.field = q.dateField(QString::fromLatin1(column.column));
    return info;
}

const QString& ProjectInfoStore::updateProjectRow() {
    static const QString start =
        QStringLiteral("UPDATE `plivtor_projects` FORCE INDEX (PRIMARY) SET ");
    return start;
}

const QString& ProjectInfoStore::deleteProjectRow() {
    // The form that names the table beside its rows, the only one that
    // takes an index hint.
    static const QString start =
        QStringLiteral("DELETE `plivtor_projects` FROM `plivtor_projects` FORCE INDEX (PRIMARY)");
    return start;
}

QString ProjectInfoStore::projectRow(const QString& projectKeyno, const QString& contractorKeyno) {
    return QStringLiteral(" where `project_keyno`=") + Database::quote(projectKeyno) +
           QStringLiteral(" and `contractor_keyno`=") + Database::quote(contractorKeyno);
}

const QString& ProjectInfoStore::rowColumns() {
    static const QString columns = [] {
        QStringList names;
        for (const ProjectInfoText& column : kProjectInfoTexts)
            names << Database::quoteName(QString::fromLatin1(column.column));
        for (const ProjectInfoDate& column : kProjectInfoDates)
            names << Database::quoteName(QString::fromLatin1(column.column));
        return names.join(QLatin1Char(','));
    }();
    return columns;
}

} // namespace project
