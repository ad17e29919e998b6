#include "AnotherUsersLock.h"

namespace testsupport {

AnotherUsersLock::AnotherUsersLock(const platform::DatabaseSettings& settings,
                                   const QString& projectKeyno)
    : db_(settings), transaction_(db_) {
    platform::Query lock(db_);
    lock << QStringLiteral("select `project_keyno` from `plivtor_projects` where project_keyno=") +
                platform::Database::quote(projectKeyno) + QStringLiteral(" for update");
    lock.open();
}

void waitBrieflyForLocks(platform::Database& db) {
    db.execute(QStringLiteral("set session innodb_lock_wait_timeout=1"));
}

void addLargeProjects(platform::Database& db, const QString& contractorKeyno, int count) {
    // Made by the server, so that the megabytes never travel.
    for (int n = 0; n < count; ++n)
        db.execute(QStringLiteral("insert into plivtor_projects (contractor_keyno, project_name, "
                                  "grids) values (") +
                   platform::Database::quote(contractorKeyno) + u',' +
                   platform::Database::quote(QStringLiteral("Groot project %1").arg(n + 1)) +
                   QStringLiteral(", concat('#v2\r\n', repeat('g0-1-3-x\r\n', 1200000)))"));
    db.execute(QStringLiteral("analyze table `plivtor_projects`"));
}

} // namespace testsupport
