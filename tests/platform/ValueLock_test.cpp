// The server's lock on values that no unique key guards: who waits for whom,
// for how long, and what a lost connection leaves behind. The waits are
// timed, so these tests run in a process of their own, with short timeouts.
#include "DropReplyProxy.h"
#include "TestEnvironment.h"

#include "platform/Database.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using platform::Database;
using platform::DatabaseSettings;
using platform::Query;
using platform::Transaction;
using platform::ValueLock;
using testsupport::DropReplyProxy;
using testsupport::TestDatabase;

namespace {

constexpr int kTimeout = 2;
const QString kWhat = QStringLiteral("proef");

DatabaseSettings quick(const DatabaseSettings& settings, int lockWaitSeconds = 1) {
    DatabaseSettings s = testsupport::withShortTimeouts(settings, kTimeout);
    s.lockWaitSeconds = lockWaitSeconds;
    return s;
}

int rows(Database& db) {
    Query q(db);
    q << QStringLiteral("select count(*) from kladblok");
    q.open();
    return q.field(0).toInt();
}

// What the second user saw: what its lock threw, how long it took, and the
// rows its transaction read once it held the lock.
struct Second {
    std::string failure;
    qint64 waitedMs = 0;
    int rowsSeen = -1;
};

class ValueLockTest : public testing::Test {
protected:
    TestDatabase testDb;

    void SetUp() override {
        testDb.db().execute(
            QStringLiteral("CREATE TABLE kladblok (id INT AUTO_INCREMENT PRIMARY KEY)"));
    }

    // The first user stores a row under the lock of `first` and commits
    // after `holdMs`; meanwhile the second takes the lock of `second` in a
    // transaction of its own, waiting at most `lockWaitSeconds`, and reads.
    Second secondWhileFirstHolds(const QStringList& first, const QStringList& second,
                                 int lockWaitSeconds, int holdMs) {
        Second seen;
        Database a(quick(testDb.settings()));
        {
            Transaction stored(a);
            std::optional<ValueLock> held;
            held.emplace(a, kWhat, first);
            a.execute(QStringLiteral("INSERT INTO kladblok VALUES ()"));
            std::thread user([&] {
                Database b(quick(testDb.settings(), lockWaitSeconds));
                b.execute(QStringLiteral("DO 0"));
                QElapsedTimer waited;
                waited.start();
                try {
                    Transaction reading(b);
                    const ValueLock lock(b, kWhat, second);
                    seen.waitedMs = waited.elapsed();
                    seen.rowsSeen = rows(b);
                } catch (const std::exception& e) {
                    seen.waitedMs = waited.elapsed();
                    seen.failure = e.what();
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            stored.commit();
            held.reset();
            user.join();
        }
        return seen;
    }
};

// The same values, however typed as the schema's texts compare them, make
// the second user wait for the first's COMMIT, and what it reads then holds
// what the first stored. Other values wait for nothing.
TEST_F(ValueLockTest, TheSameValuesWaitForTheFirstUsersCommitAndSeeItsRow) {
    const struct {
        const char* what;
        QStringList first;
        QStringList second;
        bool waits;
    } cases[] = {
        {"the same", {"Dak BV", "Amsterdam"}, {"Dak BV", "Amsterdam"}, true},
        {"case and trailing blanks", {"Dak BV", "Amsterdam"}, {"dak bv  ", "AMSTERDAM"}, true},
        {"accents, and %1 in a value", {"Café %1", "Zeist"}, {"CAFE %1", "zeist"}, true},
        {"another place", {"Dak BV", "Amsterdam"}, {"Dak BV", "Utrecht"}, false},
        {"the same words split otherwise", {"Dak BV", "Amsterdam"}, {"Dak", "BV Amsterdam"}, false},
        {"a value of more than the name takes",
         {QString(300, u'x'), "a"},
         {QString(300, u'x'), "b"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testDb.db().execute(QStringLiteral("DELETE FROM kladblok"));
        const Second seen = secondWhileFirstHolds(c.first, c.second, 5, 1000);
        EXPECT_EQ(seen.failure, std::string());
        if (c.waits) {
            EXPECT_GE(seen.waitedMs, 900);
            EXPECT_EQ(seen.rowsSeen, 1);
        } else {
            EXPECT_LT(seen.waitedMs, 900);
            EXPECT_EQ(seen.rowsSeen, 0);
        }
    }
}

// Values take one lock exactly when the schema's texts hold them equal, as
// the server compares them in a row of the schema (here the login column):
// case, accents and "ß" as "ss" do not count, nor does every blank at the
// end that the collation pads, the no-break and the wide ones among them,
// nor a character that weighs nothing; a blank in front or between, or a
// tab at the end, does. Told by a lock that a second user, who waits for
// nothing, cannot take while the first holds it.
TEST_F(ValueLockTest, ValuesTakeOneLockExactlyWhenTheSchemaHoldsThemEqual) {
    const struct {
        const char* what;
        QStringList first;
        QStringList second;
        bool equal; // what the server is expected to say
    } cases[] = {
        {"a trailing blank", {"u@bouw.nl"}, {"u@bouw.nl "}, true},
        {"a trailing no-break space", {"u@bouw.nl"}, {"u@bouw.nl\u00A0"}, true},
        {"a trailing en space", {"u@bouw.nl"}, {"u@bouw.nl\u2002"}, true},
        {"a trailing ideographic space", {"u@bouw.nl"}, {"u@bouw.nl\u3000"}, true},
        {"blanks of every kind mixed",
         {"u@bouw.nl \u3000"},
         {"u@bouw.nl\u00A0 \u2002\u00A0  "},
         true},
        {"case", {"u@bouw.nl"}, {"U@Bouw.NL"}, true},
        {"accents", {"cafe@bouw.nl"}, {"Café@bouw.nl"}, true},
        {"sharp s", {"strasse@bouw.nl"}, {"straße@bouw.nl"}, true},
        {"a no-break space between", {"u @bouw.nl"}, {"u\u00A0@bouw.nl"}, true},
        {"a blank between", {"u@bouw.nl"}, {"u @bouw.nl"}, false},
        {"a blank in front", {"u@bouw.nl"}, {" u@bouw.nl"}, false},
        {"a no-break space in front", {"u@bouw.nl"}, {"\u00A0u@bouw.nl"}, false},
        {"a trailing tab", {"u@bouw.nl"}, {"u@bouw.nl\t"}, false},
        {"empty and blanks only", {""}, {" \u00A0\u3000"}, true},
        {"a zero-width space", {"u@bouw.nl"}, {"u@\u200Bbouw.nl\u200B"}, true},
        {"a zero-width space before a blank", {"u@bouw.nl"}, {"u@bouw.nl\u200B\u00A0"}, true},
        {"another letter", {"u@bouw.nl"}, {"v@bouw.nl"}, false},
        {"a name and its place", {"Dak BV\u00A0", "Zeist"}, {"dak bv", "ZEIST\u3000"}, true},
        {"a blank moved to the place", {"Dak BV", "Zeist"}, {"Dak BV ", " Zeist"}, false},
    };
    Database first(quick(testDb.settings()));
    Database second(quick(testDb.settings(), 0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool equal = true;
        for (qsizetype i = 0; i < c.first.size(); ++i) {
            testDb.db().execute(QStringLiteral("DELETE FROM plivtor_contractors"));
            testDb.db().execute(
                QStringLiteral("INSERT INTO plivtor_contractors (account_email) VALUES (%1)")
                    .arg(Database::quote(c.first[i])));
            Query same(testDb.db());
            same << QStringLiteral(
                        "SELECT COUNT(*) FROM plivtor_contractors WHERE account_email=") +
                        Database::quote(c.second[i]);
            same.open();
            equal = equal && same.field(0) == QLatin1String("1");
        }
        EXPECT_EQ(equal, c.equal);

        Transaction holding(first);
        const ValueLock held(first, kWhat, c.first);
        std::string refused;
        try {
            Transaction taking(second);
            const ValueLock lock(second, kWhat, c.second);
        } catch (const platform::DatabaseError& e) {
            refused = e.what();
        }
        EXPECT_EQ(refused, equal ? "Een andere gebruiker werkt op dit moment met dezelfde "
                                   "gegevens; er is niets opgeslagen. Probeer het zo opnieuw."
                                 : "");
    }
}

// A wait is bounded by the connection's lock wait, and told as another
// user's work, as a wait for another's rows is.
TEST_F(ValueLockTest, AWaitLongerThanTheLockWaitIsToldAsAnotherUsersWork) {
    const Second seen = secondWhileFirstHolds({QStringLiteral("nieuw@bouw.nl")},
                                              {QStringLiteral("Nieuw@Bouw.nl")}, 1, 2500);
    EXPECT_EQ(QString::fromStdString(seen.failure),
              QStringLiteral("Een andere gebruiker werkt op dit moment met dezelfde gegevens; er "
                             "is niets opgeslagen. Probeer het zo opnieuw."));
    EXPECT_GE(seen.waitedMs, 900);
    EXPECT_LT(seen.waitedMs, 2000);
}

// A connection lost while the lock is held leaves it to a session the
// server may keep for a long time: the user's retry, and then another
// user, take it without waiting, whether the link went silent in the middle
// of the save or while the lock was let go after the COMMIT.
TEST_F(ValueLockTest, ALockOfALostConnectionKeepsNobodyWaiting) {
    const QStringList values{QStringLiteral("Dak BV"), QStringLiteral("Amsterdam")};
    const auto takesAtOnce = [&](Database& db) {
        QElapsedTimer waited;
        waited.start();
        Transaction transaction(db);
        const ValueLock lock(db, kWhat, values);
        EXPECT_LT(waited.elapsed(), 900);
    };
    for (const char* pattern : {"^INSERT INTO kladblok", "^DO RELEASE_LOCK"}) {
        SCOPED_TRACE(pattern);
        DropReplyProxy proxy(testDb.settings(), QString::fromLatin1(pattern),
                             DropReplyProxy::Drop::Silent);
        Database user(quick(proxy.settings()));
        try {
            Transaction transaction(user);
            const ValueLock lock(user, kWhat, values);
            user.execute(QStringLiteral("INSERT INTO kladblok VALUES ()"));
            transaction.commit();
        } catch (const platform::DatabaseError&) {
            // The silent insert: nothing stored, and said so.
        }
        Database other(quick(testDb.settings()));
        if (QString::fromLatin1(pattern).contains(QLatin1String("RELEASE"))) {
            // The save ended with its COMMIT done; its lock is gone with it.
            EXPECT_EQ(rows(other), 1);
            takesAtOnce(other);
        } else {
            takesAtOnce(user);
            takesAtOnce(other);
        }
        testDb.db().execute(QStringLiteral("DELETE FROM kladblok"));
    }
}

} // namespace
