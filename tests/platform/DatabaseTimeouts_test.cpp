// A server that stops answering, and another user's lock, against the
// connection's timeouts. The waits are timed, so these tests run in a
// process of their own, with short timeouts and wide margins.
#include "DropReplyProxy.h"
#include "TestEnvironment.h"

#include "platform/Database.h"

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using platform::Database;
using platform::DatabaseError;
using platform::DatabaseSettings;
using platform::Query;
using testsupport::connectionId;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

constexpr int kTimeout = 2;

// The test server with timeouts short enough to wait for in a test.
DatabaseSettings quick(const DatabaseSettings& settings) {
    return testsupport::withShortTimeouts(settings, kTimeout);
}

// The longest a statement may keep the user waiting for the connection
// message: three timeouts (a test of the idle connection, the statement, a
// read run again), and a wide margin for a busy machine.
constexpr qint64 kBoundMs = 3 * kTimeout * 1000 + 8'000;

class DatabaseTimeoutsTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();

    void SetUp() override {
        db.execute(QStringLiteral("CREATE TABLE kladblok (id INT AUTO_INCREMENT PRIMARY KEY, "
                                  "tekst LONGTEXT NULL)"));
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('oud')"));
    }

    // What the table holds, read on a connection of its own.
    QString stored() {
        Query q(db);
        q << QStringLiteral("select group_concat(left(tekst, 20) order by id) from kladblok");
        q.open();
        return q.field(0);
    }
};

// What a user was told, and after how long.
struct Told {
    qint64 ms = 0;
    std::optional<DatabaseError> error;
};

Told timed(const std::function<void()>& action) {
    Told told;
    QElapsedTimer clock;
    clock.start();
    try {
        action();
    } catch (const DatabaseError& e) {
        told.error = e;
    }
    told.ms = clock.elapsed();
    return told;
}

// The defaults the program runs with: the server refuses a statement that
// waits for another's lock before the connection's own wait runs out, and a
// server that stops answering is told within a minute.
TEST_F(DatabaseTimeoutsTest, TheDefaultsBoundTheLockWaitBelowTheReadTimeoutAndTheUserUnderAMinute) {
    const DatabaseSettings defaults;
    EXPECT_LE(defaults.lockWaitSeconds + 3, defaults.readTimeoutSeconds);
    EXPECT_LE(defaults.writeTimeoutSeconds, defaults.readTimeoutSeconds);
    EXPECT_LE(3 * std::max(defaults.readTimeoutSeconds, defaults.writeTimeoutSeconds), 50);
    // The connection tells the server so.
    Query q(db);
    q << QStringLiteral("select @@session.innodb_lock_wait_timeout, @@session.lock_wait_timeout");
    q.open();
    EXPECT_EQ(q.field(0).toInt(), defaults.lockWaitSeconds);
    EXPECT_EQ(q.field(1).toInt(), defaults.lockWaitSeconds);
}

// A read whose server stops answering (the network keeps the sockets open
// and carries nothing, new connections included) ends in the connection
// message within the bound, having waited for the timeout, not at once.
TEST_F(DatabaseTimeoutsTest, AReadFromAServerThatStopsAnsweringEndsInTheConnectionMessage) {
    for (const auto drop : {DropReplyProxy::Drop::StallAfter, DropReplyProxy::Drop::StallBefore}) {
        SCOPED_TRACE(drop == DropReplyProxy::Drop::StallAfter ? "after" : "before");
        DropReplyProxy proxy(testDb.settings(), QStringLiteral("^select tekst"), drop);
        Database user(quick(proxy.settings()));
        const Told told = timed([&user] {
            Query q(user);
            q << QStringLiteral("select tekst from kladblok");
            q.open();
        });
        ASSERT_TRUE(told.error);
        EXPECT_TRUE(DatabaseError::isConnectionLoss(told.error->code())) << told.error->code();
        EXPECT_TRUE(told.error->message().startsWith(
            QStringLiteral("De verbinding met de database is verbroken; de gegevens zijn niet "
                           "gelezen.")))
            << told.error->message().toStdString();
        EXPECT_GE(told.ms, kTimeout * 1000 - 200);
        EXPECT_LT(told.ms, kBoundMs);
    }
}

// Writes to a server that stops answering: a write alone may or may not have
// been done and is told so; a transaction that loses its server is stored
// wholly old (before its COMMIT) or, its COMMIT having reached the server,
// wholly new, and either is told within the bound. What is stored is read
// on a connection of its own.
TEST_F(DatabaseTimeoutsTest, AWriteToAServerThatStopsAnsweringIsStoredWhollyOldOrWhollyNew) {
    const auto alone = [](Database& user) {
        user.execute(QStringLiteral("UPDATE kladblok SET tekst='nieuw'"));
    };
    const auto inTransaction = [](Database& user) {
        platform::Transaction transaction(user);
        user.execute(QStringLiteral("UPDATE kladblok SET tekst='nieuw'"));
        user.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('erbij')"));
        transaction.commit();
    };
    const struct {
        const char* name;
        const char* pattern;
        DropReplyProxy::Drop drop;
        std::function<void(Database&)> write;
        bool unknown; // the outcome is told unknown
        const char* stored;
    } cases[] = {
        {"alone, done", "^UPDATE", DropReplyProxy::Drop::StallAfter, alone, true, "nieuw"},
        {"alone, not done", "^UPDATE", DropReplyProxy::Drop::StallBefore, alone, true, "oud"},
        {"halfway a transaction", "^INSERT", DropReplyProxy::Drop::StallAfter, inTransaction, false,
         "oud"},
        {"a COMMIT done", "^COMMIT", DropReplyProxy::Drop::StallAfter, inTransaction, true,
         "nieuw,erbij"},
        {"a COMMIT not done", "^COMMIT", DropReplyProxy::Drop::StallBefore, inTransaction, true,
         "oud"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("DELETE FROM kladblok"));
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('oud')"));
        DropReplyProxy proxy(testDb.settings(), QString::fromLatin1(c.pattern), c.drop);
        Database user(quick(proxy.settings()));
        const Told told = timed([&] { c.write(user); });
        ASSERT_TRUE(told.error);
        EXPECT_TRUE(DatabaseError::isConnectionLoss(told.error->code())) << told.error->code();
        EXPECT_EQ(told.error->outcomeUnknown(), c.unknown) << told.error->message().toStdString();
        EXPECT_GE(told.ms, kTimeout * 1000 - 200);
        EXPECT_LT(told.ms, kBoundMs);
        EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
    }
}

// A value sent ahead in pieces to a server that stops taking them: the
// sender's wait for room in the sockets' buffers runs out as a read's does,
// and nothing is stored.
TEST_F(DatabaseTimeoutsTest, ALargeValueToAServerThatStopsTakingItEndsWithinTheBound) {
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^UPDATE kladblok"),
                         DropReplyProxy::Drop::StallBefore);
    Database user(quick(proxy.settings()));
    const QByteArray large(64 * 1024 * 1024, 'g'); // more than the sockets' buffers hold
    const Told told = timed([&] {
        Query q(user);
        q << QStringLiteral("UPDATE kladblok SET tekst = CONVERT(? USING utf8mb4)");
        q.bind(large);
        q.execute();
    });
    ASSERT_TRUE(told.error);
    EXPECT_TRUE(DatabaseError::isConnectionLoss(told.error->code())) << told.error->code();
    EXPECT_GE(told.ms, kTimeout * 1000 - 200);
    EXPECT_LT(told.ms, kBoundMs);
    EXPECT_EQ(stored(), QStringLiteral("oud"));
}

// A save that waits for rows another user holds is refused by the server
// before the connection's own wait runs out, with the defaults the program
// runs with: told that another user works with the data, never that the
// server is gone; the connection stays, and once the other is done the save
// goes through.
TEST_F(DatabaseTimeoutsTest, ASaveWaitingForAnotherUsersLockIsToldAnotherUserHoldsTheData) {
    Database other(testDb.settings());
    Database user(testDb.settings());
    const QString connection = connectionId(user);
    const auto save = [&user] {
        platform::Transaction transaction(user);
        user.execute(QStringLiteral("select id from kladblok for update"));
        user.execute(QStringLiteral("UPDATE kladblok SET tekst='nieuw'"));
        transaction.commit();
    };
    {
        platform::Transaction holding(other);
        other.execute(QStringLiteral("select id from kladblok for update"));
        const Told told = timed(save);
        ASSERT_TRUE(told.error);
        EXPECT_EQ(told.error->code(), 1205);
        EXPECT_FALSE(DatabaseError::isConnectionLoss(told.error->code()));
        EXPECT_FALSE(told.error->outcomeUnknown());
        EXPECT_TRUE(told.error->message().startsWith(
            QStringLiteral("Een andere gebruiker werkt op dit moment met dezelfde gegevens; er is "
                           "niets opgeslagen.")))
            << told.error->message().toStdString();
        EXPECT_LT(told.ms, DatabaseSettings().readTimeoutSeconds * 1000);
    }
    EXPECT_EQ(connectionId(user), connection);
    save();
    EXPECT_EQ(stored(), QStringLiteral("nieuw"));
}

} // namespace
