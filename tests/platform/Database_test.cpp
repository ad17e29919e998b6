#include "DropReplyProxy.h"
#include "TestEnvironment.h"

#include "platform/Database.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using platform::Database;
using platform::DatabaseError;
using platform::Query;
using testsupport::connectionId;
using testsupport::DropReplyProxy;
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

// Texts that bend a string literal or its encoding.
const QString kSpecialValues[] = {
    QStringLiteral("dubbel \" enkel ' schuin \\ einde"),
    QStringLiteral("€ 1.234,50 café naïef"),
    QStringLiteral("regel 1\nregel 2\r\nregel 3"),
    QStringLiteral("\\\" ; DROP TABLE kladblok; -- "),
    QStringLiteral("tab\tnul") + QChar(0) + QStringLiteral("ctrl-z") + QChar(0x1A),
    QStringLiteral("~ | !13 ` @# @3@"),
    QStringLiteral("vraag? ?, '?' \"?\" :naam \U0001F3D7 buiten het basisvlak"),
    QString(),
};

// The first row, each value's bytes kept as the views showed them.
std::optional<std::vector<std::optional<QByteArray>>> firstRow(Database& db,
                                                               const QString& statement) {
    std::vector<std::optional<QByteArray>> row;
    const bool found = db.readFirstRow(statement, [&row](const Database::RowView& values) {
        row.clear();
        for (const std::optional<QByteArrayView>& value : values)
            row.push_back(value ? std::optional(value->toByteArray()) : std::nullopt);
    });
    if (!found)
        return std::nullopt;
    return row;
}

TEST_F(DatabaseTest, ValuesWithQuotesAndSpecialCharactersComeBackUnchanged) {
    for (const QString& value : kSpecialValues) {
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

// The stored bytes of a row and whether its text is NULL.
QString storedForm(Database& db, qint64 id) {
    Query select(db);
    select << QStringLiteral("select HEX(`tekst`) as h, `tekst` is null as n from `kladblok` "
                             "where `id`=") +
                  Database::quote(id);
    select.open();
    return select.field(QStringLiteral("h")) + u'/' + select.field(QStringLiteral("n"));
}

TEST_F(DatabaseTest, ABoundTextIsStoredAsTheSameBytesAsTheQuotedText) {
    for (const QString& value : kSpecialValues) {
        Query quoted(db);
        quoted << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (") +
                      Database::quote(value) + u')';
        quoted.execute();
        // A "?" inside a literal of the statement is text, not a marker.
        const QString expected = storedForm(db, quoted.lastInsertId());
        Query bound(db);
        bound << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (CONCAT(?, '?'))");
        bound.bind(value);
        bound.execute();
        EXPECT_EQ(storedForm(db, bound.lastInsertId()),
                  QString(expected).replace(QStringLiteral("/"), QStringLiteral("3F/")))
            << value.toStdString();
        Query utf8(db);
        utf8 << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (CONVERT(? USING utf8mb4))");
        utf8.bind(value.toUtf8());
        utf8.execute();
        EXPECT_EQ(storedForm(db, utf8.lastInsertId()), expected) << value.toStdString();
    }
}

// Bytes, given or written, are UTF-8 text: a column of another character set
// gets the text, as from a quoted value, whether the value goes whole or in
// pieces, and whether or not the statement names them UTF-8.
TEST_F(DatabaseTest, UtfEightBytesReachAColumnOfAnotherCharacterSetAsText) {
    db.execute(QStringLiteral("ALTER TABLE kladblok MODIFY tekst LONGTEXT CHARACTER SET latin1"));
    const QString shortText = QStringLiteral("café € naïef");
    const QString longText = shortText.repeated(40000); // more than a piece
    for (const QString& value : {shortText, longText}) {
        Query quoted(db);
        quoted << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (") +
                      Database::quote(value) + u')';
        quoted.execute();
        const QString expected = storedForm(db, quoted.lastInsertId());
        for (const char* marker : {"?", "CONVERT(? USING utf8mb4)"}) {
            for (const bool written : {false, true}) {
                SCOPED_TRACE(std::string(marker) + (written ? ", written" : ", given") + ", " +
                             std::to_string(value.size()) + " characters");
                Query utf8(db);
                utf8 << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (%1)")
                            .arg(QLatin1String(marker));
                const QByteArray bytes = value.toUtf8();
                if (written)
                    utf8.bind(
                        [bytes](const std::function<void(QByteArrayView)>& put) { put(bytes); });
                else
                    utf8.bind(bytes);
                utf8.execute();
                EXPECT_EQ(storedForm(db, utf8.lastInsertId()), expected);
                Query select(db);
                select << QStringLiteral("select `tekst` from `kladblok` where `id`=") +
                              Database::quote(utf8.lastInsertId());
                select.open();
                EXPECT_EQ(select.field(QStringLiteral("tekst")), value);
            }
        }
    }
}

// Every value of the first row as the bytes of its text: text in UTF-8, a
// date or a number written out, NULL as none; no row as none at all.
TEST_F(DatabaseTest, TheFirstRowComesAsTheBytesOfEachValuesText) {
    const QString large = QStringLiteral("€ café\r\n").repeated(200000); // beyond a piece
    for (const QString& value : kSpecialValues) {
        Query insert(db);
        insert << QStringLiteral("INSERT INTO `kladblok`(`tekst`, `datum`) VALUES (") +
                      Database::quote(value) + QStringLiteral(", '2024-3-5')");
        insert.execute();
    }
    Query insert(db);
    insert << QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (?)");
    insert.bind(large);
    insert.execute();
    for (qsizetype n = 0; n < qsizetype(std::size(kSpecialValues)); ++n) {
        const QString& value = kSpecialValues[n];
        const auto row = firstRow(
            db, QStringLiteral("select `tekst`, `datum`, `id`, `id` * 2.5, '' from `kladblok` "
                               "order by `id` limit 1 offset ") +
                    QString::number(n));
        ASSERT_TRUE(row);
        ASSERT_EQ(row->size(), 5u);
        EXPECT_EQ((*row)[0], value.toUtf8()); // a null text is stored as an empty one
        EXPECT_EQ((*row)[1], QByteArray("2024-03-05"));
        EXPECT_EQ((*row)[2], QByteArray::number(n + 1));
        EXPECT_EQ((*row)[3], QByteArray::number((n + 1) * 2.5, 'f', 1));
        EXPECT_EQ((*row)[4], QByteArray(""));
    }
    const auto last =
        firstRow(db, QStringLiteral("select `tekst`, `datum` from `kladblok` order by `id` desc"));
    ASSERT_TRUE(last);
    EXPECT_EQ((*last)[0], large.toUtf8());
    EXPECT_FALSE((*last)[1]);
    EXPECT_FALSE(firstRow(db, QStringLiteral("select `tekst` from `kladblok` where `id`=0")));
}

// A first row its taker refuses leaves no reply half read: the connection
// goes on with the next statement, the same connection, also when more rows
// were on their way.
TEST_F(DatabaseTest, ARowItsTakerRefusesLeavesTheConnectionReady) {
    db.execute(QStringLiteral(
        "INSERT INTO `kladblok`(`tekst`) VALUES ('een'), (REPEAT('x', 300000)), ('drie')"));
    const auto connection = [this] {
        return connectionId(db);
    };
    const QString before = connection();
    EXPECT_THROW(
        db.readFirstRow(QStringLiteral("select `tekst` from `kladblok` order by `id`"),
                        [](const Database::RowView&) { throw std::runtime_error("beschadigd"); }),
        std::runtime_error);
    Query count(db);
    count << QStringLiteral("select count(*) from `kladblok`");
    count.open();
    EXPECT_EQ(count.field(0), QStringLiteral("3"));
    EXPECT_EQ(connection(), before);
}

// Lets the event loop run for `ms`, as the program does between a user's
// actions.
void idle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The connection's receive buffer grows to the largest row read and keeps
// that room: while statements keep coming it stays, so that the next large
// read finds it ready; once the connection has been idle for a while after a
// row of megabytes it is let go, but not in the middle of a transaction,
// which would be lost with it; once that ends and it has been idle again.
TEST_F(DatabaseTest, AfterALargeRowTheConnectionGoesOnceIdleAndNoTransactionNeedsIt) {
    constexpr int kKeep = 1000;
    db.execute(QStringLiteral("INSERT INTO `kladblok`(`tekst`) VALUES (REPEAT('x', 6000000))"));
    platform::DatabaseSettings settings = testDb.settings();
    settings.keepLargeRowRoomMs = kKeep;
    Database user(settings);
    const auto connection = [&user] {
        return connectionId(user);
    };
    const QString large = QStringLiteral("select `tekst` from `kladblok`");
    const QString first = connection();
    idle(kKeep + 500);
    EXPECT_EQ(connection(), first); // a small row keeps it
    firstRow(user, large);
    for (int n = 0; n < 4; ++n) { // longer than kKeep in all, never idle that long
        idle(kKeep / 4);
        EXPECT_EQ(connection(), first);
    }
    idle(kKeep + 500);
    const QString second = connection();
    EXPECT_NE(second, first);
    {
        platform::Transaction transaction(user);
        Query q(user);
        q << large;
        q.open();
        idle(kKeep + 500);
        EXPECT_EQ(connection(), second);
        transaction.commit();
    }
    EXPECT_EQ(connection(), second);
    idle(kKeep + 500);
    EXPECT_NE(connection(), second);
}

TEST_F(DatabaseTest, AFailingBoundStatementCarriesTheServersMessageNotTheText) {
    Query q(db);
    q << QStringLiteral("INSERT INTO `bestaat_niet`(`tekst`) VALUES (?)");
    q.bind(QStringLiteral("een lange tekst"));
    try {
        q.execute();
        FAIL() << "no exception";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 1146);
        EXPECT_TRUE(e.message().contains(QStringLiteral("bestaat_niet")))
            << e.message().toStdString();
        EXPECT_FALSE(e.statement().contains(QStringLiteral("een lange tekst")));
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

TEST_F(DatabaseTest, DatesReadInTheShortDatePatternConfiguredWhenTheResultWasRead) {
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst, datum) VALUES ('a', '2024-3-5'), "
                              "('b', '2024-11-23')"));
    const QByteArray old = qgetenv("VORPLANDO_SHORT_DATE");
    const bool had = qEnvironmentVariableIsSet("VORPLANDO_SHORT_DATE");
    const auto dates = [this] {
        Query q(db);
        q << QStringLiteral("select `datum`, `tekst` from kladblok order by `id`");
        q.open();
        QStringList texts;
        for (; !q.eof(); q.next())
            texts << q.field(QStringLiteral("datum")) << q.field(0);
        return texts;
    };
    qputenv("VORPLANDO_SHORT_DATE", "dd/MM/yy");
    EXPECT_EQ(dates(), QStringList({"05/03/24", "05/03/24", "23/11/24", "23/11/24"}));
    // A setting changed between two statements holds for the second.
    qputenv("VORPLANDO_SHORT_DATE", "yyyy.M.d");
    EXPECT_EQ(dates(), QStringList({"2024.3.5", "2024.3.5", "2024.11.23", "2024.11.23"}));
    // And for the same query opened again.
    Query q(db);
    q << QStringLiteral("select `datum` from kladblok order by `id`");
    q.open();
    EXPECT_EQ(q.field(0), QStringLiteral("2024.3.5"));
    qunsetenv("VORPLANDO_SHORT_DATE");
    q.open();
    EXPECT_EQ(q.field(0), QStringLiteral("5-3-2024"));
    if (had)
        qputenv("VORPLANDO_SHORT_DATE", old);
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

TEST_F(DatabaseTest, AStatementOnAConnectionTheServerDroppedRunsOnANewOne) {
    const QString before = connectionId(db);
    Database other(TestDatabase::serverSettings());
    other.execute(QStringLiteral("KILL ") + before);

    // Outside a transaction the user notices nothing: no failure at all.
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('na de onderbreking')"));
    Query q(db);
    q << QStringLiteral("select count(*) as n from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("1")); // written once, not twice
    EXPECT_NE(connectionId(db), before);
}

TEST_F(DatabaseTest, ABoundStatementOnAConnectionTheServerDroppedRunsOnANewOne) {
    const QString before = connectionId(db);
    Database other(TestDatabase::serverSettings());
    other.execute(QStringLiteral("KILL ") + before);

    Query insert(db);
    insert << QStringLiteral("INSERT INTO kladblok (tekst) VALUES (?)");
    insert.bind(QStringLiteral("na de onderbreking"));
    insert.execute();
    Query q(db);
    q << QStringLiteral("select count(*) as n from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("1"));
}

// A text of many megabytes made of what bends a literal or its encoding:
// escapes, a NUL, CR LF, characters of two, three and four bytes. A round is
// 15 bytes of UTF-8, so wherever the value is cut at a power of two past
// sixteen, the cut falls inside a character.
QString largeText(int rounds) {
    const QString round = QStringLiteral("é€\"'\\") + QChar(0) + QStringLiteral("\r\n\U0001D11E");
    return round.repeated(rounds);
}

// How many pieces of values the connection sent ahead of statements so far.
qint64 piecesSent(Database& db) {
    Query status(db);
    status << QStringLiteral("SHOW SESSION STATUS LIKE 'Com_stmt_send_long_data'");
    status.open();
    return status.field(1).toLongLong();
}

// What the server holds for a row: its length in bytes and their checksum.
QString serverDigest(Database& db, qint64 id) {
    Query select(db);
    select << QStringLiteral("select concat(length(`tekst`), '/', sha2(`tekst`, 256)) as d from "
                             "`kladblok` where `id`=") +
                  Database::quote(id);
    select.open();
    return select.field(QStringLiteral("d"));
}

QString digestOf(const QByteArray& bytes) {
    return QString::number(bytes.size()) + u'/' +
           QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

TEST_F(DatabaseTest, AValueOfManyMegabytesArrivesAsItsBytesAndTheSmallValuesBesideIt) {
    db.execute(QStringLiteral("ALTER TABLE kladblok ADD COLUMN klein TEXT NULL"));
    // Over a megabyte (of characters, for the text) and several megabytes,
    // as text and as bytes.
    for (const int rounds : {150'000, 400'000}) {
        const QString value = largeText(rounds);
        const QByteArray utf8 = value.toUtf8();
        for (const bool asBytes : {false, true}) {
            SCOPED_TRACE(testing::Message() << utf8.size() << (asBytes ? " bytes" : " text"));
            const qint64 piecesBefore = piecesSent(db);
            Query insert(db);
            insert << (asBytes ? QStringLiteral("INSERT INTO `kladblok`(`klein`, `tekst`, `datum`) "
                                                "VALUES (?, CONVERT(? USING utf8mb4), ?)")
                               : QStringLiteral("INSERT INTO `kladblok`(`klein`, `tekst`, `datum`) "
                                                "VALUES (?, ?, ?)"));
            if (asBytes)
                insert.bind(QByteArray("kort € \"?\"")).bind(utf8).bind(QByteArray("2024-3-5"));
            else
                insert.bind(QStringLiteral("kort € \"?\""))
                    .bind(value)
                    .bind(QStringLiteral("2024-3-5"));
            EXPECT_EQ(insert.execute(), 1);
            const qint64 id = insert.lastInsertId();
            ASSERT_GT(id, 0);
            // Sent ahead in pieces, not in one message with the statement.
            EXPECT_GE(piecesSent(db) - piecesBefore, 2);
            EXPECT_EQ(serverDigest(db, id), digestOf(utf8));

            Query select(db);
            select << QStringLiteral(
                          "select `klein`, `tekst`, `datum` from `kladblok` where `id`=") +
                          Database::quote(id);
            select.open();
            EXPECT_EQ(select.field(QStringLiteral("klein")), QStringLiteral("kort € \"?\""));
            EXPECT_TRUE(select.field(QStringLiteral("tekst")) == value);
            EXPECT_EQ(select.field(QStringLiteral("datum")), QStringLiteral("5-3-2024"));
        }
    }
    // An update through the same way says how many rows it changed.
    Query update(db);
    update << QStringLiteral("UPDATE `kladblok` SET `tekst` = CONVERT(? USING utf8mb4)");
    update.bind(largeText(100'000).toUtf8());
    EXPECT_EQ(update.execute(), 4);
}

TEST_F(DatabaseTest, AFailingStatementWithALargeValueCarriesTheServersMessageNotTheValue) {
    db.execute(QStringLiteral("CREATE TABLE kort (naam TEXT NOT NULL)"));
    const QString value = largeText(150'000);
    const struct {
        const char* statement;
        int code;
        const char* serverSays;
    } cases[] = {
        // refused before the value is sent
        {"INSERT INTO `bestaat_niet`(`tekst`) VALUES (?)", 1146, "bestaat_niet"},
        // refused once the value is there: more than the column holds
        {"INSERT INTO `kort`(`naam`) VALUES (?)", 1406, "Data too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        Query q(db);
        q << QString::fromLatin1(c.statement);
        q.bind(value);
        try {
            q.execute();
            ADD_FAILURE() << "no exception";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), c.code);
            EXPECT_TRUE(e.serverText().contains(QString::fromLatin1(c.serverSays)))
                << e.serverText().toStdString();
            EXPECT_TRUE(
                e.message().endsWith(QStringLiteral("Melding van de server: ") + e.serverText()));
            EXPECT_LT(e.message().size(), 1000);
            EXPECT_FALSE(e.statement().contains(value.left(20)));
        }
    }
    // The connection is in order for the next statement.
    Query count(db);
    count << QStringLiteral("select count(*) as n from kort");
    count.open();
    EXPECT_EQ(count.field(QStringLiteral("n")), QStringLiteral("0"));
}

TEST_F(DatabaseTest, ALargeValueOnAConnectionTheServerDroppedRunsOnANewOne) {
    const QByteArray utf8 = largeText(150'000).toUtf8();
    const QString before = connectionId(db);
    Database other(TestDatabase::serverSettings());
    other.execute(QStringLiteral("KILL ") + before);

    Query insert(db);
    insert << QStringLiteral("INSERT INTO kladblok (tekst) VALUES (CONVERT(? USING utf8mb4))");
    insert.bind(utf8);
    EXPECT_EQ(insert.execute(), 1);
    EXPECT_EQ(serverDigest(db, insert.lastInsertId()), digestOf(utf8));
    Query q(db);
    q << QStringLiteral("select count(*) as n from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("1")); // written once, not twice
}

TEST_F(DatabaseTest, ALargeValueIsPartOfTheTransactionItIsSentIn) {
    const QByteArray utf8 = largeText(150'000).toUtf8();
    const auto insertLarge = [&] {
        Query insert(db);
        insert << QStringLiteral("INSERT INTO kladblok (tekst) VALUES (CONVERT(? USING utf8mb4))");
        insert.bind(utf8);
        insert.execute();
    };
    const auto rows = [&] {
        Query q(db);
        q << QStringLiteral("select count(*) as n from kladblok");
        q.open();
        return q.field(QStringLiteral("n"));
    };
    {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('klein')"));
        insertLarge();
        // left without commit: both go
    }
    EXPECT_EQ(rows(), QStringLiteral("0"));

    // A transaction that lost its connection is not finished on a new one.
    Database other(TestDatabase::serverSettings());
    try {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('eerste helft')"));
        other.execute(QStringLiteral("KILL ") + connectionId(db));
        insertLarge();
        transaction.commit();
        FAIL() << "the lost transaction was not reported";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(DatabaseError::isConnectionLoss(e.code())) << e.code();
    }
    EXPECT_EQ(rows(), QStringLiteral("0"));

    {
        platform::Transaction transaction(db);
        insertLarge();
        transaction.commit();
    }
    EXPECT_EQ(rows(), QStringLiteral("1"));
}

// A writer that hands out `bytes` in pieces of the given sizes, in turn.
platform::ValueWriter writerOf(const QByteArray& bytes, std::vector<qsizetype> sizes) {
    return [bytes, sizes](const std::function<void(QByteArrayView)>& put) {
        qsizetype at = 0;
        for (size_t turn = 0; at < bytes.size(); ++turn) {
            const qsizetype size = std::min(sizes[turn % sizes.size()], bytes.size() - at);
            put(QByteArrayView(bytes).sliced(at, size));
            at += size;
        }
    };
}

TEST_F(DatabaseTest, AWrittenValueArrivesAsItsBytesWhateverItsPieces) {
    const QByteArray large = largeText(100'000).toUtf8(); // 1.5 MB
    const QByteArray small = QStringLiteral("kort € \"?\" \U0001D11E").toUtf8();
    const struct {
        const char* name;
        QByteArray bytes;
        std::vector<qsizetype> sizes;
    } cases[] = {
        {"none at all", QByteArray(), {1}},
        {"one small piece", small, {1'000}},
        {"a byte at a time", small, {1}},
        {"many small pieces, more than a piece together", large, {7, 1'000, 13}},
        {"one piece of many sent pieces", large, {large.size()}},
        {"pieces across the sent ones' ends", large, {100'000, 300'000, 262'143, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Query insert(db);
        insert << QStringLiteral("INSERT INTO kladblok (tekst, datum) VALUES "
                                 "(CONVERT(? USING utf8mb4), ?)");
        insert.bind(writerOf(c.bytes, c.sizes)).bind(QStringLiteral("2024-3-5"));
        EXPECT_EQ(insert.execute(), 1);
        const qint64 id = insert.lastInsertId();
        EXPECT_EQ(serverDigest(db, id), digestOf(c.bytes));
        Query select(db);
        select << QStringLiteral("select tekst is null as n, datum from kladblok where id=") +
                      Database::quote(id);
        select.open();
        // An empty value is an empty text, not NULL.
        EXPECT_EQ(select.field(QStringLiteral("n")), QStringLiteral("0"));
        EXPECT_EQ(select.field(QStringLiteral("datum")), QStringLiteral("5-3-2024"));
        // A statement that reads rows takes it too.
        Query same(db);
        same << QStringLiteral("select concat(length(v), '/', sha2(v, 256)) as d from "
                               "(select CONVERT(? USING utf8mb4) as v) as bound");
        same.bind(writerOf(c.bytes, c.sizes));
        same.open();
        EXPECT_EQ(same.field(QStringLiteral("d")), digestOf(c.bytes));
    }
}

TEST_F(DatabaseTest, AWriterThatFailsHalfwayLeavesTheRowAsItWasAndTheConnectionInOrder) {
    const QByteArray before = largeText(20'000).toUtf8();
    Query insert(db);
    insert << QStringLiteral("INSERT INTO kladblok (tekst) VALUES (CONVERT(? USING utf8mb4))");
    insert.bind(before);
    insert.execute();
    const qint64 id = insert.lastInsertId();
    const QString connection = connectionId(db);
    const QByteArray after = largeText(100'000).toUtf8();
    const auto failingHalfway = [&](const std::function<void(QByteArrayView)>& put) {
        put(QByteArrayView(after).first(after.size() / 2));
        throw std::runtime_error("het schrijven ging mis");
    };
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "alone");
        const auto update = [&] {
            Query q(db);
            q << QStringLiteral("UPDATE kladblok SET tekst = CONVERT(? USING utf8mb4) WHERE id=") +
                     Database::quote(id);
            q.bind(failingHalfway);
            q.execute();
        };
        try {
            if (inTransaction) {
                platform::Transaction transaction(db);
                db.execute(QStringLiteral("UPDATE kladblok SET datum = '2024-3-5'"));
                update();
                transaction.commit();
            } else {
                update();
            }
            ADD_FAILURE() << "the failure was not passed on";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "het schrijven ging mis");
        }
        EXPECT_EQ(serverDigest(db, id), digestOf(before));
        Query q(db);
        q << QStringLiteral("select datum is null as n from kladblok");
        q.open();
        EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("1"));
        // The same connection, in order for what comes next.
        EXPECT_EQ(connectionId(db), connection);
        Query again(db);
        again << QStringLiteral("UPDATE kladblok SET tekst = CONVERT(? USING utf8mb4) WHERE id=") +
                     Database::quote(id);
        again.bind(writerOf(before, {1'000}));
        EXPECT_EQ(again.execute(), 0); // the same text: nothing changed
        EXPECT_EQ(serverDigest(db, id), digestOf(before));
    }
}

TEST_F(DatabaseTest, AWrittenValueOnAConnectionDroppedWhileItIsSentIsWrittenAgainOnANewOne) {
    const QByteArray utf8 = largeText(100'000).toUtf8();
    Database other(TestDatabase::serverSettings());
    int writes = 0;
    Query insert(db);
    insert << QStringLiteral("INSERT INTO kladblok (tekst) VALUES (CONVERT(? USING utf8mb4))");
    const QString connectionIdOnServer = connectionId(db);
    insert.bind([&](const std::function<void(QByteArrayView)>& put) {
        ++writes;
        const QByteArrayView all(utf8);
        put(all.first(300'000));
        // The server drops the connection halfway through the first sending.
        if (writes == 1)
            other.execute(QStringLiteral("KILL ") + connectionIdOnServer);
        put(all.sliced(300'000));
    });
    EXPECT_EQ(insert.execute(), 1);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(serverDigest(db, insert.lastInsertId()), digestOf(utf8));
    EXPECT_NE(connectionId(db), connectionIdOnServer);
    Query q(db);
    q << QStringLiteral("select count(*) as n from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("1")); // written once, not twice
}

TEST_F(DatabaseTest, ATransactionThatLostItsConnectionFailsOnceAndTheNextActionWorks) {
    Database other(TestDatabase::serverSettings());
    try {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('eerste helft')"));
        other.execute(QStringLiteral("KILL ") + connectionId(db));
        // The first half is gone with the connection: the second half must
        // not be stored on a new one as if it were the whole.
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('tweede helft')"));
        transaction.commit();
        FAIL() << "the lost transaction was not reported";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(DatabaseError::isConnectionLoss(e.code())) << e.code();
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("De verbinding met de database is verbroken; de opdracht is niet "
                           "uitgevoerd en er is niets half opgeslagen.")))
            << e.message().toStdString();
    }
    // The next action works, on a new connection, and finds nothing half done.
    {
        platform::Transaction transaction(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('heel')"));
        transaction.commit();
    }
    Query q(db);
    q << QStringLiteral("select group_concat(tekst) as t from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("t")), QStringLiteral("heel"));
}

int rowsIn(Database& db, const QString& table) {
    Query q(db);
    q << QStringLiteral("select count(*) as n from ") + table;
    q.open();
    return q.field(QStringLiteral("n")).toInt();
}

// The server ran the write, and the connection broke before its reply came
// back (a proxy closes both ends once the server has answered): the write
// must not run a second time, and the user is told that its outcome is not
// known. The next statement works on a new connection. Each way a statement
// goes to the server: quoted into its text, with bound values, and with a
// value sent ahead in pieces.
TEST_F(DatabaseTest, AWriteWhoseReplyWasLostIsNeverRunAgainAndItsOutcomeIsToldUnknown) {
    const QByteArray large = largeText(100'000).toUtf8();
    const struct {
        const char* name;
        std::function<void(Database&)> write;
    } cases[] = {
        {"quoted",
         [](Database& user) {
             user.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('een keer')"));
         }},
        {"bound",
         [](Database& user) {
             Query insert(user);
             insert << QStringLiteral("INSERT INTO kladblok (tekst) VALUES (?)");
             insert.bind(QStringLiteral("een keer"));
             insert.execute();
         }},
        {"in pieces",
         [&large](Database& user) {
             Query insert(user);
             insert << QStringLiteral(
                 "INSERT INTO kladblok (tekst) VALUES (CONVERT(? USING utf8mb4))");
             insert.bind(large);
             insert.execute();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.execute(QStringLiteral("DELETE FROM kladblok"));
        DropReplyProxy proxy(testDb.settings(), QStringLiteral("^INSERT INTO kladblok"),
                             DropReplyProxy::Drop::After);
        Database user(proxy.settings());
        try {
            c.write(user);
            ADD_FAILURE() << "a lost reply was taken for a success";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.outcomeUnknown());
            EXPECT_TRUE(e.message().startsWith(QStringLiteral(
                "De verbinding met de database is verbroken terwijl de opdracht werd "
                "uitgevoerd; het is niet bekend of die is uitgevoerd.")))
                << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("Probeer het opnieuw")));
        }
        EXPECT_EQ(rowsIn(db, QStringLiteral("kladblok")), 1); // once, not twice
        user.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('daarna')"));
        EXPECT_EQ(rowsIn(db, QStringLiteral("kladblok")), 2);
    }
}

TEST_F(DatabaseTest, AReadWhoseReplyWasLostRunsAgainUnnoticed) {
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('gelezen')"));
    DropReplyProxy proxy(testDb.settings(), QStringLiteral("^select tekst"),
                         DropReplyProxy::Drop::After);
    Database user(proxy.settings());
    Query q(user);
    q << QStringLiteral("select tekst from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("tekst")), QStringLiteral("gelezen"));
}

// A read whose reply breaks off partway (the connection cut after so many
// bytes of it, wherever that falls) is a lost connection, never an answer
// without rows: it runs again on a new connection and gives its rows; broken
// off there too, it fails with the connection message. Reads of many rows,
// a lookup by name and a version check of one short value, with a value
// bound, and a first row read straight from the reply.
TEST_F(DatabaseTest, AReadWhoseReplyBreaksOffIsNeverAnAnswerWithoutRows) {
    for (int n = 0; n < 30; ++n)
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES (CONCAT('regel %1 ', "
                                  "REPEAT('x', 200)))")
                       .arg(n));
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('gezocht')"));
    const auto opened = [](Database& user, const QString& statement) {
        Query q(user);
        q << statement;
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.field(0);
        return rows.join(u',');
    };
    const struct {
        const char* name;
        const char* pattern;
        int step; // between the cut points tried
        std::function<QString(Database&)> read;
    } cases[] = {
        {"many rows", "^select tekst from kladblok order", 1900,
         [&](Database& user) {
             return opened(user, QStringLiteral("select tekst from kladblok order by id"));
         }},
        {"a lookup by name", "^select id from kladblok where", 7,
         [&](Database& user) {
             return opened(user, QStringLiteral("select id from kladblok where tekst='gezocht'"));
         }},
        {"a version check", "^select sha2", 11,
         [&](Database& user) {
             return opened(user,
                           QStringLiteral("select sha2(tekst, 256) from kladblok where id=1"));
         }},
        {"a bound value", "^select id from kladblok where", 9,
         [](Database& user) {
             Query q(user);
             q << QStringLiteral("select id from kladblok where tekst=?");
             q.bind(QStringLiteral("gezocht"));
             q.open();
             return q.isEmpty() ? QString() : q.field(0);
         }},
        {"a first row straight from the reply", "^select tekst from kladblok where", 13,
         [](Database& user) {
             QString text = QStringLiteral("<geen rij>");
             user.readFirstRow(QStringLiteral("select tekst from kladblok where id=31"),
                               [&text](const Database::RowView& row) {
                                   text = QString::fromUtf8(row[0].value_or(QByteArrayView()));
                               });
             return text;
         }},
    };
    for (const auto& c : cases) {
        const QString whole = c.read(db);
        ASSERT_FALSE(whole.isEmpty());
        // Cut at ever later points until the whole reply passes: no cut
        // point leaves the read without its rows.
        for (qint64 cut = 1;; cut += c.step) {
            SCOPED_TRACE(testing::Message() << c.name << ", cut after " << cut << " bytes");
            DropReplyProxy once(testDb.settings(), QString::fromLatin1(c.pattern),
                                DropReplyProxy::Drop::Cut, DropReplyProxy::Armed::Now, cut);
            Database user(once.settings());
            EXPECT_EQ(c.read(user), whole);
            DropReplyProxy twice(testDb.settings(), QString::fromLatin1(c.pattern),
                                 DropReplyProxy::Drop::Cut, DropReplyProxy::Armed::Now, cut, 2);
            Database again(twice.settings());
            try {
                const QString answer = c.read(again);
                EXPECT_EQ(answer, whole); // the whole reply came before the cut
                break;
            } catch (const DatabaseError& e) {
                EXPECT_TRUE(DatabaseError::isConnectionLoss(e.code())) << e.code();
                EXPECT_FALSE(e.outcomeUnknown());
                EXPECT_TRUE(e.message().startsWith(
                    QStringLiteral("De verbinding met de database is verbroken;")))
                    << e.message().toStdString();
            }
            ASSERT_LT(cut, 100'000) << "the reply never passed whole";
        }
    }
}

// A read that lost its connection, and could not run again, says so
// without a word about saving: nothing was being saved. (A save that lost
// its connection keeps saying that nothing of it was half saved.)
TEST_F(DatabaseTest, AReadThatLostItsConnectionSaysNothingAboutSaving) {
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('gelezen')"));
    const std::function<void(Database&)> reads[] = {
        [](Database& user) {
            Query q(user);
            q << QStringLiteral("select tekst from kladblok");
            q.open();
        },
        [](Database& user) {
            user.readFirstRow(QStringLiteral("select tekst from kladblok"),
                              [](const Database::RowView&) {});
        },
    };
    for (const auto& read : reads) {
        DropReplyProxy proxy(testDb.settings(), QStringLiteral("^select tekst"),
                             DropReplyProxy::Drop::Before, DropReplyProxy::Armed::Now, 0, 2);
        Database user(proxy.settings());
        try {
            read(user);
            ADD_FAILURE() << "a read that never reached the server was told read";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(DatabaseError::isConnectionLoss(e.code())) << e.code();
            EXPECT_EQ(e.message().split(u'\n').first(),
                      QStringLiteral("De verbinding met de database is verbroken; de gegevens zijn "
                                     "niet gelezen. Probeer het opnieuw."));
            EXPECT_FALSE(e.message().contains(QStringLiteral("opgeslagen")))
                << e.message().toStdString();
        }
    }
}

// A COMMIT whose reply does not come may or may not have reached the
// server: either way the program cannot tell from the connection, so it
// says the outcome is unknown (a caller that can find it out on a new
// connection does so), and the next transaction works.
TEST_F(DatabaseTest, ACommitWithoutAReplyIsToldUnknownWhetherOrNotTheServerGotIt) {
    for (const auto drop : {DropReplyProxy::Drop::After, DropReplyProxy::Drop::Before}) {
        const bool committed = drop == DropReplyProxy::Drop::After;
        SCOPED_TRACE(committed ? "after" : "before");
        db.execute(QStringLiteral("DELETE FROM kladblok"));
        DropReplyProxy proxy(testDb.settings(), QStringLiteral("^COMMIT"), drop);
        Database user(proxy.settings());
        try {
            platform::Transaction transaction(user);
            user.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('eerste helft')"));
            user.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('tweede helft')"));
            transaction.commit();
            ADD_FAILURE() << "a COMMIT without a reply was taken for a success";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.outcomeUnknown());
            EXPECT_FALSE(e.message().contains(QStringLiteral("Probeer het opnieuw")))
                << e.message().toStdString();
        }
        EXPECT_EQ(rowsIn(db, QStringLiteral("kladblok")), committed ? 2 : 0);
        {
            platform::Transaction transaction(user);
            user.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('heel')"));
            transaction.commit();
        }
        EXPECT_EQ(rowsIn(db, QStringLiteral("kladblok")), committed ? 3 : 1);
    }
}

// A row of many megabytes (a project's grids) read through the driver leaves
// its buffer at its size while the connection lives: the connection goes
// once idle for a while outside a transaction, not at once; inside one the
// transaction goes on.
TEST_F(DatabaseTest, ALargeRowIsNotHeldInTheConnectionsBufferOnceIdle) {
    db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES (REPEAT('x', 5000000)), "
                              "('kort')"));
    const auto readRow = [this](const QString& condition) {
        Query q(db);
        q << QStringLiteral("select tekst from kladblok where ") + condition;
        q.open();
        return q.field(QStringLiteral("tekst"));
    };

    const QString small = connectionId(db);
    EXPECT_EQ(readRow(QStringLiteral("tekst = 'kort'")), QStringLiteral("kort"));
    EXPECT_EQ(connectionId(db), small); // short rows keep their connection

    const QString before = connectionId(db);
    EXPECT_EQ(readRow(QStringLiteral("id = 1")).size(), 5000000);
    EXPECT_EQ(connectionId(db), before);
    platform::DatabaseSettings settings = testDb.settings();
    settings.keepLargeRowRoomMs = 200;
    Database user(settings);
    const QString userBefore = connectionId(user);
    Query large(user);
    large << QStringLiteral("select tekst from kladblok where id = 1");
    large.open();
    idle(700);
    EXPECT_NE(connectionId(user), userBefore);

    {
        platform::Transaction transaction(db);
        const QString inTransaction = connectionId(db);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('in de transactie')"));
        EXPECT_EQ(readRow(QStringLiteral("id = 1")).size(), 5000000);
        db.execute(QStringLiteral("INSERT INTO kladblok (tekst) VALUES ('daarna')"));
        EXPECT_EQ(connectionId(db), inTransaction);
        transaction.commit();
    }
    Query q(db);
    q << QStringLiteral("select count(*) as n from kladblok");
    q.open();
    EXPECT_EQ(q.field(QStringLiteral("n")), QStringLiteral("4"));
}

// Every kind of failure is told in a Dutch sentence; the server's own text
// is only the last line.
TEST_F(DatabaseTest, AFailureIsToldInDutchWithTheServersTextAsTheLastLine) {
    db.execute(QStringLiteral("CREATE TABLE kort (naam VARCHAR(5) NOT NULL, getal TINYINT NULL)"));
    platform::DatabaseSettings wrongPassword = testDb.settings();
    wrongPassword.password += QStringLiteral("-fout");
    platform::DatabaseSettings nowhere = testDb.settings();
    nowhere.port = 1;
    nowhere.connectTimeoutSeconds = 2;
    Database refused(wrongPassword);
    Database down(nowhere);

    const struct {
        Database* on;
        const char* statement;
        const char* sentence;
        const char* serverSays; // a piece of the server's own text
    } cases[] = {
        {&db, "INSERT INTO kort (naam) VALUES ('veel te lang')",
         "Een tekst is te lang voor een veld in de database; er is niets opgeslagen. Maak de "
         "tekst korter en probeer het opnieuw.",
         "Data too long"},
        {&db, "INSERT INTO kort (naam, getal) VALUES ('a', 1000)",
         "Een waarde past niet in een veld van de database; er is niets opgeslagen.",
         "Out of range"},
        {&db, "select * from bestaat_niet",
         "De database mist een tabel of kolom; laat de beheerder het schema bijwerken.",
         "bestaat_niet"},
        {&db, "selec 1", "De database heeft de opdracht geweigerd.", "SQL syntax"},
        {&refused, "select 1",
         "De database weigert de verbinding: de gebruiker, het wachtwoord of de naam van de "
         "database klopt niet.",
         "Access denied"},
        {&down, "select 1", "Er is geen verbinding met de database.", "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        try {
            c.on->execute(QString::fromLatin1(c.statement));
            ADD_FAILURE() << "no error";
            continue;
        } catch (const DatabaseError& e) {
            const QStringList lines = e.message().split(u'\n');
            EXPECT_EQ(lines.first(), QString::fromUtf8(c.sentence)) << e.message().toStdString();
            EXPECT_TRUE(e.serverText().contains(QString::fromLatin1(c.serverSays)))
                << e.serverText().toStdString();
            EXPECT_EQ(lines.last(), QStringLiteral("Melding van de server: ") + e.serverText());
            for (qsizetype i = 0; i + 1 < lines.size(); ++i)
                EXPECT_FALSE(lines[i].contains(QString::fromLatin1(c.serverSays)))
                    << lines[i].toStdString();
        }
    }
    // Where the connection is set is named when the settings are at fault.
    try {
        down.execute(QStringLiteral("select 1"));
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Instellingen, tabblad \"database\"")));
    }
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
