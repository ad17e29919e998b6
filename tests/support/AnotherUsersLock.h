#pragma once

#include "platform/Database.h"

#include <QString>
#include <functional>
#include <string>

namespace testsupport {

// Another user of the company halfway through a save of one of its
// projects: a connection of its own, in a transaction that holds the row
// lock of that project until it goes.
class AnotherUsersLock {
public:
    AnotherUsersLock(const platform::DatabaseSettings& settings, const QString& projectKeyno);
    AnotherUsersLock(const AnotherUsersLock&) = delete;
    AnotherUsersLock& operator=(const AnotherUsersLock&) = delete;

private:
    platform::Database db_;
    platform::Transaction transaction_;
};

// Lets a statement on `db` wait at most a second for another's lock, so that
// a write that waits fails soon, with the server's own error.
void waitBrieflyForLocks(platform::Database& db);

// Adds `count` projects of twelve megabytes of grids each to the company,
// and has the server count the table again, as it does by itself once
// enough of it changed. A company of a few such projects is one the server
// may read by the company's index, seeing that its rows are large and few.
void addLargeProjects(platform::Database& db, const QString& contractorKeyno, int count);

// Runs `write` on a connection of its own whose ROLLBACK never reaches the
// server, so that whatever locks the write took before it was rolled back
// stay held; meanwhile another user of company 1 makes a new project, which
// goes at the end of the projects' key order. Gives what the write threw
// (empty when nothing) and what the other user's insert was told (empty when
// it went through).
struct NewProjectBeside {
    std::string written;
    std::string newProject;
};
NewProjectBeside newProjectBeside(const platform::DatabaseSettings& server,
                                  const std::function<void(platform::Database&)>& write);

// Another user halfway through a save: `write` runs on a connection of its
// own, in a transaction left open. Meanwhile this user's `save` runs on a
// second connection (made on a thread of its own); once it waits for one of
// the other's locks, the other's transaction is committed. Gives what the
// save threw (empty when nothing) and whether it waited at all.
struct SavedAfterWaiting {
    std::string saved;
    bool waited = false;
};
SavedAfterWaiting saveWaitingForAnother(const platform::DatabaseSettings& server,
                                        const std::function<void(platform::Database&)>& write,
                                        const std::function<void(platform::Database&)>& save);

} // namespace testsupport
