// How long the server waits for the program inside a transaction, and the
// session a lost connection leaves on the server. The waits are timed, so
// these tests run in a process of their own, with short timeouts.
#include "DropReplyProxy.h"
#include "TestEnvironment.h"

#include "platform/Database.h"
#include "platform/LostReply.h"

#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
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

DatabaseSettings quick(const DatabaseSettings& settings) {
    return testsupport::withShortTimeouts(settings, kTimeout, 4 * kTimeout);
}

class DatabaseServerWaitTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();

    void SetUp() override {
        db.execute(QStringLiteral("CREATE TABLE kladblok (id INT AUTO_INCREMENT PRIMARY KEY, "
                                  "naam VARCHAR(40) NOT NULL)"));
    }
    int rows(const QString& naam) {
        Query q(db);
        q << QStringLiteral("select count(*) from kladblok where naam=") + Database::quote(naam);
        q.open();
        return q.field(0).toInt();
    }
};

// The defaults: the server waits for a silent program far longer than the
// program waits for a silent server, and another user waits at most about
// a minute for rows a silent program held.
TEST_F(DatabaseServerWaitTest, TheDefaultServerWaitIsFourReadTimeoutsAndAMinute) {
    const DatabaseSettings defaults;
    EXPECT_EQ(defaults.serverWaitSeconds, 60);
    EXPECT_GE(defaults.serverWaitSeconds,
              4 * std::max(defaults.readTimeoutSeconds, defaults.writeTimeoutSeconds));
}

// The connection bounds the server's wait for the program while a
// transaction is open, and leaves an idle connection the server's own wait,
// so that it stays open.
TEST_F(DatabaseServerWaitTest, TheServerWaitIsBoundedWhileATransactionIsOpen) {
    Database user(quick(testDb.settings()));
    Query q(user);
    q << QStringLiteral("select @@session.idle_transaction_timeout, @@session.net_write_timeout, "
                        "@@session.wait_timeout = @@global.wait_timeout");
    q.open();
    EXPECT_EQ(q.field(0).toInt(), quick({}).serverWaitSeconds);
    EXPECT_EQ(q.field(1).toInt(), quick({}).serverWaitSeconds);
    EXPECT_EQ(q.field(2), QStringLiteral("1"));
}

// An INSERT that reaches the server only after the program stopped waiting
// for its reply: the look-up that finds its outcome out reads once the old
// session is gone, so what the user is told holds afterwards, and trying
// again stores the row once.
TEST_F(DatabaseServerWaitTest, AnInsertThatArrivesLateIsFoundOutAsItEndsUp) {
    constexpr int kHeldMs = kTimeout * 1000 + 4'000;
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^INSERT INTO kladblok"),
                         DropReplyProxy::Drop::Held, DropReplyProxy::Armed::Now, 0, 1, kHeldMs);
    Database user(quick(proxy.settings()));
    const auto insert = [&user] {
        Query q(user);
        q << QStringLiteral("INSERT INTO kladblok (naam) VALUES ('Bouwbedrijf')");
        return platform::insertFindingOut(q, [&user] {
            return platform::readKeys(
                user, QStringLiteral("select id from kladblok where naam='Bouwbedrijf'"));
        });
    };
    QElapsedTimer clock;
    clock.start();
    bool made = true;
    try {
        insert();
    } catch (const DatabaseError& e) {
        EXPECT_FALSE(e.outcomeUnknown()) << e.message().toStdString();
        made = false;
    }
    QTest::qWait(static_cast<int>(std::max<qint64>(0, kHeldMs + 2'000 - clock.elapsed())));
    EXPECT_EQ(rows(QStringLiteral("Bouwbedrijf")), made ? 1 : 0);
    if (!made)
        insert();
    EXPECT_EQ(rows(QStringLiteral("Bouwbedrijf")), 1);
}

// A transaction whose connection is lost while the server still holds its
// session: before the next statement runs, that session is ended and gone
// from the server, and the rows it locked are free at once.
TEST_F(DatabaseServerWaitTest, TheSessionALostTransactionLeftIsGoneBeforeTheNextStatement) {
    db.execute(QStringLiteral("INSERT INTO kladblok (naam) VALUES ('oud')"));
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^UPDATE kladblok"),
                         DropReplyProxy::Drop::Silent);
    Database user(quick(proxy.settings()));
    const QString old = connectionId(user);
    const auto save = [&user] {
        platform::Transaction transaction(user);
        user.execute(QStringLiteral("select id from kladblok for update"));
        user.execute(QStringLiteral("UPDATE kladblok SET naam='nieuw'"));
        transaction.commit();
    };
    EXPECT_THROW(save(), DatabaseError);
    QElapsedTimer clock;
    clock.start();
    EXPECT_NE(connectionId(user), old);
    EXPECT_LT(clock.elapsed(), kTimeout * 1000);
    Query listed(db);
    listed << QStringLiteral("select count(*) from information_schema.processlist where id=") + old;
    listed.open();
    EXPECT_EQ(listed.field(0), QStringLiteral("0"));
    save();
    EXPECT_EQ(rows(QStringLiteral("nieuw")), 1);
}

} // namespace
