/*
 * Reads the choice lists and the project rows from the database, and makes and deletes a project's
 * row. Making one checks the name again under the company's lock, in the same transaction as the
 * insert, since an earlier projectNameTaken holds no lock. ownNewRow_ is shared between calls: it
 * remembers a row whose commit had an unknown outcome, so that a second try with the same name
 * goes on with that row instead of being refused. Statements on a single project end in
 * projectRow, which ties the key to its contractor.
 */
#include "project/ProjectInfoStore.h"

#include "platform/Dates.h"
#include "platform/LostReply.h"
#include "project/CompanyLock.h"
#include "project/TemplateStore.h"

#include <algorithm>

using platform::Database;
using platform::Query;

namespace project {

ProjectNameTaken::ProjectNameTaken()
    : std::runtime_error("er is al een project aanwezig met deze naam") {}

// Runs the statement as it stands, so callers quote the values they put into it. `field` has to be
// a column of the result; a result without rows gives an empty list.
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
    // `distinct *` drops only rows that are equal in every column: a place stored with two
    // different locations comes back twice.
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

// Gives keys rather than a yes or no, so that callers can tell this user's own row from another's.
// The database compares the name by its collation, whereas ownNewRow wants the exact same text.
QStringList ProjectInfoStore::projectsNamed(const QString& contractorKeyno, const QString& name) {
    return platform::readKeys(db_,
                              QStringLiteral("select `project_keyno` from `plivtor_projects` where "
                                             "`contractor_keyno`=") +
                                  Database::quote(contractorKeyno) +
                                  QStringLiteral(" and `project_name`=") + Database::quote(name));
}

// Both contractor and name have to match, so a remembered row never excuses another name. An empty
// result means there is no such row.
QString ProjectInfoStore::ownNewRow(const QString& contractorKeyno, const QString& name) const {
    if (ownNewRow_ && ownNewRow_->contractorKeyno == contractorKeyno && ownNewRow_->name == name)
        return ownNewRow_->projectKeyno;
    return {};
}

bool ProjectInfoStore::projectNameTaken(const QString& contractorKeyno, const QString& name) {
    // The row this user's own insert or first save may have stored into
    // does not take the name from this user.
    const QString own = ownNewRow(contractorKeyno, name);
    const QStringList named = projectsNamed(contractorKeyno, name);
    // With own key 12, the keys {12} leave the name free and {12, 15} do not. Without an own row,
    // any key found takes the name.
    return std::any_of(named.begin(), named.end(), [&](const QString& key) { return key != own; });
}

// One row is remembered at a time; a later call replaces the earlier one.
void ProjectInfoStore::keepNewProject(const QString& contractorKeyno, const QString& projectKeyno,
                                      const QString& name) {
    ownNewRow_ = NewRow{contractorKeyno, projectKeyno, name};
}

QString ProjectInfoStore::insertProject(const QString& contractorKeyno, const QString& name,
                                        const QDate& today) {
    const QString own = ownNewRow(contractorKeyno, name);
    // The company's account row is the lock of its projects' names.
    CompanyLock names(db_, CompanyLock::By::Keyno, contractorKeyno);
    // Declared after the lock object, so it is destroyed before it on every way out, the throws
    // included.
    platform::Transaction transaction(db_);
    // Must come before the names are read: a check made earlier could miss a row that another user
    // inserts in between.
    names.take();
    const QStringList named = projectsNamed(contractorKeyno, name);
    if (!named.isEmpty()) {
        // This user's own new row, still there and the only one of the name,
        // is the project to go on with.
        if (named == QStringList{own}) {
            // The row is taken up now and forgotten: a further insert of the same name is refused
            // like any other. Nothing was written here, so there is nothing to commit.
            ownNewRow_.reset();
            return own;
        }
        throw ProjectNameTaken();
    }
    // No row has the name, so an earlier insert remembered for it did not get through, and its key
    // must not be matched again.
    ownNewRow_.reset();
    Query q(db_);
    q << QStringLiteral("INSERT INTO `plivtor_projects`(`project_keyno`, `contractor_keyno`,"
                        "`project_name`, `project_directory`, `date`) VALUES (0,") +
             Database::quote(contractorKeyno) + u',' + Database::quote(name) + u',' +
             Database::quote(QStringLiteral("'")) + u',' +
             Database::quote(platform::formatStoredDate(today)) + u')';
    q.execute();
    // The insert gives 0 as key, for which MySQL hands out the next number; this reads that number
    // back, and the check after the commit needs it.
    const QString key = QString::number(q.lastInsertId());
    // A lost COMMIT reply: the row of this very key tells whether it was
    // made; another user's project of the name cannot be taken for it.
    try {
        platform::commitFindingOut(transaction, [&] {
            return !platform::readKeys(db_, QStringLiteral("select `project_keyno` from "
                                                           "`plivtor_projects`") +
                                                projectRow(key, contractorKeyno))
                        .isEmpty();
        });
    } catch (const platform::DatabaseError& failure) {
        // Only an unknown outcome is remembered, as the row may exist then. The error goes on to
        // the caller either way, and a next insertProject finds out whether the row is there.
        if (failure.outcomeUnknown())
            keepNewProject(contractorKeyno, key, name);
        throw;
    }
    return key;
}

// False means that no row was deleted: the key does not exist, belongs to another contractor, or
// its project already has grids. The condition is part of the delete itself, so no save can slip
// in between a check and the delete.
bool ProjectInfoStore::deleteProject(const QString& projectKeyno, const QString& contractorKeyno) {
    // A new row has no grids until a save stores into it.
    Query q(db_);
    q << deleteProjectRow() << projectRow(projectKeyno, contractorKeyno)
      << QStringLiteral(" and `grids` is null");
    return q.execute() > 0;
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

// Reads the row the query stands on, so the caller makes sure there is one, as load does. Columns
// are found by name through the two tables, so their order in the database does not matter.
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

// Starts with a space, so it can follow a statement directly, and more conditions can be added
// behind it with `and`.
QString ProjectInfoStore::projectRow(const QString& projectKeyno, const QString& contractorKeyno) {
    return QStringLiteral(" where `project_keyno`=") + Database::quote(projectKeyno) +
           QStringLiteral(" and `contractor_keyno`=") + Database::quote(contractorKeyno);
}

// Text columns come first, then the dates, each in table order; values listed beside these names
// have to keep that order. The list is built once, at the first call.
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
