#include "TestEnvironment.h"

#include "platform/Database.h"

#include <gtest/gtest.h>

using platform::Database;
using platform::DatabaseError;
using platform::Query;
using testsupport::TestDatabase;

namespace {

class DatabaseTest : public testing::Test {
protected:
    TestDatabase testDb;
    Database& db = testDb.db();

    void SetUp() override {
        db.execute(QStringLiteral("CREATE TABLE kladblok (id INT AUTO_INCREMENT PRIMARY KEY, "
                                  "tekst LONGTEXT NULL, datum DATE NULL)"));
    }
};

TEST_F(DatabaseTest, ValuesWithQuotesAndSpecialCharactersComeBackUnchanged) {
    const QString values[] = {
        QStringLiteral("dubbel \" enkel ' schuin \\ einde"),
        QStringLiteral("€ 1.234,50 café naïef"),
        QStringLiteral("regel 1\nregel 2\r\nregel 3"),
        QStringLiteral("\\\" ; DROP TABLE kladblok; -- "),
        QStringLiteral("tab\tnul") + QChar(0) + QStringLiteral("ctrl-z") + QChar(0x1A),
        QStringLiteral("~ | !13 ` @# @3@"),
        QString(),
    };
    for (const QString& value : values) {
        Query insert(db);
        insert << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (") +
                      Database::quote(value) + QStringLiteral(")");
        insert.execute();
        const qint64 id = insert.lastInsertId();

        Query select(db);
        select << QStringLiteral("select `tekst` from `kladblok` where `id`=") +
                      Database::quote(id);
        select.open();
        ASSERT_EQ(select.recordCount(), 1);
        EXPECT_EQ(select.field(QStringLiteral("tekst")), value);
    }
}

TEST_F(DatabaseTest, FieldsAreReadByNameWithoutRegardToCaseAndNullReadsEmpty) {
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst, datum) VALUES (NULL, '2024-3-5')"));
    Query q(db);
    q << QStringLiteral("select * from kladblok");
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(QStringLiteral("TEKST")), QString());
    EXPECT_TRUE(q.isNull(QStringLiteral("tekst")));
    EXPECT_EQ(q.dateField(QStringLiteral("datum")), QDate(2024, 3, 5));
    EXPECT_EQ(q.field(QStringLiteral("datum")), QStringLiteral("5-3-2024"));
    q.next();
    EXPECT_TRUE(q.eof());
}

TEST_F(DatabaseTest, AFailingStatementCarriesTheServersMessage) {
    Query q(db);
    q << QStringLiteral("select * from bestaat_niet");
    try {
        q.open();
        FAIL() << "no exception";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bestaat_niet")))
            << e.message().toStdString();
        EXPECT_EQ(e.code(), 1146);
    }
    // The next statement starts afresh and works.
    Query next(db);
    next << QStringLiteral("select count(*) as n from kladblok");
    next.open();
    EXPECT_EQ(next.field(QStringLiteral("n")), QStringLiteral("0"));
}

TEST_F(DatabaseTest, ATransactionNotCommittedLeavesNothingBehind) {
    {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('half')"));
        // leaves the scope without commit, as a save does when a step throws
    }
    {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('heel')"));
        transaction.commit();
    }
    Query q(db);
    q << QStringLiteral("select tekst from kladblok");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(QStringLiteral("tekst")), QStringLiteral("heel"));
}

TEST_F(DatabaseTest, AKilledConnectionIsReopenedForTheNextStatement) {
    Query id(db);
    id << QStringLiteral("select connection_id() as id");
    id.open();
    const QString connectionId = id.field(QStringLiteral("id"));

    Database other(TestDatabase::serverSettings());
    other.execute(QStringLiteral("KILL ") + connectionId);

    // The first statement on the dead connection may fail (the user sees the
    // message); the one after it must work again.
    Query q(db);
    q << QStringLiteral("select 1 as een");
    try {
        q.open();
    } catch (const DatabaseError&) {
        q.open();
    }
    EXPECT_EQ(q.field(QStringLiteral("een")), QStringLiteral("1"));
}

TEST(DatabaseQuote, QuotesAsAMySqlLiteralInDoubleQuotes) {
    EXPECT_EQ(Database::quote(QStringLiteral("a\"b'c\\d")), QStringLiteral("\"a\\\"b\\'c\\\\d\""));
    EXPECT_EQ(Database::quote(42), QStringLiteral("\"42\""));
    EXPECT_EQ(Database::quoteName(QStringLiteral("verschil€")), QStringLiteral("`verschil€`"));
}

TEST(DatabaseConnect, AnUnreachableServerGivesAnErrorNotACrash) {
    platform::DatabaseSettings s = TestDatabase::serverSettings();
    s.port = 1; // nothing listens there
    s.connectTimeoutSeconds = 2;
    Database db(s);
    EXPECT_THROW(db.execute(QStringLiteral("select 1")), DatabaseError);
}

} // namespace
