// Opening and saving a project when the network breaks off a reply or stops
// carrying anything, and when another user holds the project. The waits are
// timed, so these tests run in a process of their own, with short timeouts.
#include "AnotherUsersLock.h"
#include "DropReplyProxy.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "project/ProjectStore.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace project;
using platform::Database;
using platform::DatabaseError;
using platform::Query;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

constexpr int kTimeout = 2;
// Three timeouts (a test of the idle connection, the statement, a read run
// again) and a wide margin for a busy machine.
constexpr qint64 kBoundMs = 3 * kTimeout * 1000 + 8'000;

platform::DatabaseSettings quick(const platform::DatabaseSettings& settings) {
    return testsupport::withShortTimeouts(settings, kTimeout);
}

const QString kReadLost =
    S("De verbinding met de database is verbroken; de gegevens zijn niet gelezen.");

class ProjectStoreSilentServerTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();
    ProjectStore store{db, S("COMP000001"), S("1")};
    QString key;

    void SetUp() override {
        Query q(db);
        q << S("insert into plivtor_projects (contractor_keyno, project_name, grids) values "
               "(1, \"Brug\", \"\")");
        q.execute();
        key = QString::number(q.lastInsertId());
        store.save(saveOf(S("oude grids"), S("oude planning")));
    }

    // A save of the project as its user opened it now; a mirror of some
    // kilobytes makes the row read's reply long.
    ProjectSave saveOf(const QString& grids, const QString& planning) {
        ProjectSave p;
        p.projectKeyno = key;
        p.info.project_name = S("Brug");
        p.grids = grids;
        p.mirror = S("#v2`0~0~22.10.00`") + QString(20'000, u'm');
        p.planning.data = planning;
        p.version = store.version(key).value_or(QString());
        return p;
    }

    // The grids and the planning as stored, read on a connection of its own.
    QString stored() {
        Query q(db);
        q << S("select concat(p.grids, ' / ', c.data) from plivtor_projects p join cp_data c on "
               "c.project_keyveld=p.project_keyno and c.aannemer_id=\"COMP000001\" where "
               "p.project_keyno=") +
                 key;
        q.open();
        return q.field(0);
    }
};

// The reply to an open's read of the row breaks off, wherever it falls: the
// user gets the project, read again on a new connection, or, broken off
// there too, the connection message; never no project at all.
TEST_F(ProjectStoreSilentServerTest, AnOpenWhoseRowReadBreaksOffGivesTheProjectOrTheMessage) {
    for (const qint64 cut : {500, 1'000, 2'000, 4'000, 12'000}) {
        for (const int times : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "cut after " << cut << " bytes, " << times << "x");
            DropReplyProxy proxy(testDb.settings(), S("AS `naast_grids`"),
                                 DropReplyProxy::Drop::Cut, DropReplyProxy::Armed::Now, cut, times);
            Database connection(proxy.settings());
            ProjectStore user(connection, S("COMP000001"), S("1"));
            try {
                const std::optional<StoredProject> opened = user.load(key);
                ASSERT_TRUE(opened) << "a broken read was taken for a missing project";
                EXPECT_EQ(opened->grids, S("oude grids"));
                EXPECT_EQ(opened->mirror.size(), 20'000 + 17);
            } catch (const DatabaseError& e) {
                EXPECT_EQ(times, 2);
                EXPECT_TRUE(e.message().startsWith(kReadLost)) << e.message().toStdString();
            }
        }
    }
}

// An open from a server that stops answering ends in the connection
// message within the bound.
TEST_F(ProjectStoreSilentServerTest, AnOpenFromAServerThatStopsAnsweringEndsInTheMessage) {
    DropReplyProxy proxy(testDb.settings(), S("AS `naast_grids`"),
                         DropReplyProxy::Drop::StallAfter);
    Database connection(quick(proxy.settings()));
    ProjectStore user(connection, S("COMP000001"), S("1"));
    QElapsedTimer clock;
    clock.start();
    try {
        user.load(key);
        ADD_FAILURE() << "a server that stopped answering gave an answer";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(kReadLost)) << e.message().toStdString();
    }
    EXPECT_LT(clock.elapsed(), kBoundMs);
}

// A save to a server that stops answering, at every step: the user is told
// within the bound, and the project is stored wholly old or, its COMMIT
// having reached the server, wholly new.
TEST_F(ProjectStoreSilentServerTest, ASaveToAServerThatStopsAnsweringLeavesItWhollyOldOrNew) {
    const struct {
        const char* pattern;
        DropReplyProxy::Drop drop;
        const char* stored;
    } cases[] = {
        {"for update", DropReplyProxy::Drop::StallAfter, "oude grids / oude planning"},
        {"^UPDATE `plivtor_projects`", DropReplyProxy::Drop::StallBefore,
         "oude grids / oude planning"},
        {"^UPDATE `plivtor_projects`", DropReplyProxy::Drop::StallAfter,
         "oude grids / oude planning"},
        {"^UPDATE `cp_data`", DropReplyProxy::Drop::StallAfter, "oude grids / oude planning"},
        {"^COMMIT", DropReplyProxy::Drop::StallBefore, "oude grids / oude planning"},
        {"^COMMIT", DropReplyProxy::Drop::StallAfter, "nieuwe grids / nieuwe planning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.pattern
                     << (c.drop == DropReplyProxy::Drop::StallAfter ? " after" : " before"));
        ProjectSave p = saveOf(S("nieuwe grids"), S("nieuwe planning"));
        {
            DropReplyProxy proxy(testDb.settings(), S(c.pattern), c.drop);
            Database connection(quick(proxy.settings()));
            ProjectStore user(connection, S("COMP000001"), S("1"));
            QElapsedTimer clock;
            clock.start();
            try {
                user.save(p);
                ADD_FAILURE() << "a save to a server that stopped answering was told saved";
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(DatabaseError::isConnectionLoss(e.code())) << e.code();
                EXPECT_TRUE(e.message().startsWith(S("De verbinding met de database is verbroken")))
                    << e.message().toStdString();
            }
            EXPECT_LT(clock.elapsed(), kBoundMs);
            EXPECT_EQ(stored(), S(c.stored));
        }
        // Back as it was for the next case, once the stalled connection is gone.
        ProjectSave back = saveOf(S("oude grids"), S("oude planning"));
        store.save(back);
    }
}

// A save that waits for the project another user is saving is refused by
// the server before the connection's own wait runs out: told that another
// user works with the data, never that the server is gone.
TEST_F(ProjectStoreSilentServerTest, ASaveWaitingForAnotherUsersLockIsToldSo) {
    Database connection(quick(testDb.settings()));
    ProjectStore user(connection, S("COMP000001"), S("1"));
    const ProjectSave p = saveOf(S("nieuwe grids"), S("nieuwe planning"));
    {
        const testsupport::AnotherUsersLock saving(testDb.settings(), key);
        try {
            user.save(p);
            ADD_FAILURE() << "a save that waited for another's lock was told saved";
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(DatabaseError::isConnectionLoss(e.code())) << e.code();
            EXPECT_FALSE(e.outcomeUnknown());
            EXPECT_TRUE(e.message().startsWith(
                S("Een andere gebruiker werkt op dit moment met dezelfde gegevens; er is niets "
                  "opgeslagen.")))
                << e.message().toStdString();
        }
        EXPECT_EQ(stored(), S("oude grids / oude planning"));
    }
    EXPECT_NO_THROW(user.save(p));
    EXPECT_EQ(stored(), S("nieuwe grids / nieuwe planning"));
}

} // namespace
