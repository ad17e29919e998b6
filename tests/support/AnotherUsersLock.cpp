/*
 * Plays a second user's database session beside the code under test, so that tests can see how row
 * locks work out between two connections. One helper holds a lock for as long as it lives. Two
 * others run the caller's functions with one side on a thread, and learn when to go on by asking
 * the server itself about locks or waits. What the thread threw is kept as text and read after the
 * join.
 */
#include "AnotherUsersLock.h"

#include "DropReplyProxy.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace testsupport {

AnotherUsersLock::AnotherUsersLock(const platform::DatabaseSettings& settings,
                                   const QString& projectKeyno)
    : db_(settings), transaction_(db_) {
    // The row lock belongs to the transaction, not to this query, so it outlasts `lock`. db_ must
    // stay declared before transaction_, which is built on it and destroyed first.
    platform::Query lock(db_);
    lock << QStringLiteral("select `project_keyno` from `plivtor_projects` where project_keyno=") +
                platform::Database::quote(projectKeyno) + QStringLiteral(" for update");
    lock.open();
}

void waitBrieflyForLocks(platform::Database& db) {
    // Session scope: other connections keep their own timeout.
    db.execute(QStringLiteral("set session innodb_lock_wait_timeout=1"));
}

// Each row's grids come to 5 + 10 * 1,200,000 = 12,000,005 bytes. A count of zero adds no rows but
// still analyzes the table.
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

NewProjectBeside newProjectBeside(const platform::DatabaseSettings& server,
                                  const std::function<void(platform::Database&)>& write) {
    NewProjectBeside told;
    DropReplyProxy proxy(server, QStringLiteral("^ROLLBACK"), DropReplyProxy::Drop::StallBefore);
    platform::DatabaseSettings stalled = proxy.settings();
    // Ends the write's wait for an answer to its ROLLBACK. Longer than the one second the insert
    // below may wait, so that a blocked insert is refused while the locks are still held.
    stalled.readTimeoutSeconds = 3;
    stalled.writeTimeoutSeconds = 3;
    stalled.lockWaitSeconds = 2;
    std::atomic<bool> done = false;
    std::thread user([&] {
        // A connection is used on the thread that made it.
        try {
            platform::Database connection(stalled);
            write(connection);
        } catch (const std::exception& e) {
            told.written = e.what();
        }
        // Set after the catch, so that a write that failed ends the loop below too.
        done = true;
    });
    platform::Database other(server);
    // Until the write has ended, or holds what it locked.
    const auto locksHeld = [&] {
        platform::Query q(other);
        q << QStringLiteral("select 1 from information_schema.innodb_trx where "
                            "trx_lock_structs > 0");
        q.open();
        return !q.isEmpty();
    };
    while (!done && !locksHeld())
        std::this_thread::yield();
    waitBrieflyForLocks(other);
    try {
        other.execute(QStringLiteral("insert into plivtor_projects (contractor_keyno, "
                                     "project_name) values (1, 'Nieuw ernaast')"));
    } catch (const std::exception& e) {
        told.newProject = e.what();
    }
    user.join();
    return told;
}

SavedAfterWaiting saveWaitingForAnother(const platform::DatabaseSettings& server,
                                        const std::function<void(platform::Database&)>& write,
                                        const std::function<void(platform::Database&)>& save) {
    SavedAfterWaiting told;
    platform::Database other(server);
    platform::Transaction halfway(other);
    write(other);
    std::atomic<bool> done = false;
    std::thread user([&] {
        // A connection is used on the thread that made it.
        try {
            platform::Database connection(server);
            save(connection);
        } catch (const std::exception& e) {
            told.saved = e.what();
        }
        done = true;
    });
    // A third connection, as `other` is inside the open transaction. That one sits idle, so the
    // filter on `command` passes it over; connection_id() leaves out the watcher itself.
    platform::Database watcher(server);
    // A statement of another connection that has been running for a while
    // waits for a lock: these saves take milliseconds otherwise. (The
    // server's own list of transactions does not show every waiting one.)
    const auto someoneWaits = [&] {
        platform::Query q(watcher);
        q << QStringLiteral(
            "select 1 from information_schema.processlist where "
            "`id`<>connection_id() and `db`=database() and `command` in ('Query','Execute') and "
            "`time_ms`>500");
        q.open();
        return !q.isEmpty();
    };
    while (!done && !told.waited) {
        told.waited = someoneWaits();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Must come before the join: a save that waits for this transaction's lock cannot go on until
    // it is released, and the join waits for the save.
    halfway.commit();
    user.join();
    return told;
}

} // namespace testsupport
