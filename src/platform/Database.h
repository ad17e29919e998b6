#pragma once

#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class QSqlError;
class QTimer;

namespace platform {

// Where the shared database lives. Filled from configuration, never from code.
struct DatabaseSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 3306;
    QString socket; // a local socket is used when set and the host is this machine
    QString name;
    QString user;
    QString password;
    int connectTimeoutSeconds = 120;
    // How long a statement waits for the server to answer, or to take what
    // it sends, before its connection counts as lost; a connection found
    // lost is opened again within the read timeout too. Each wait that runs
    // out ends a connection, and a statement meets at most three (a test of
    // an idle connection, the statement, the one run again of a read), so
    // that a server that stops answering ends in the connection message
    // within three times the longer of the two.
    int readTimeoutSeconds = 15;
    int writeTimeoutSeconds = 15;
    // How long the server lets a statement wait for rows or a table another
    // user holds before it refuses the statement: shorter than the read
    // timeout, so that the refusal arrives and is told as another user's
    // work, never as a server that is gone.
    int lockWaitSeconds = 10;
    // How long the server waits for this program, per wait for the socket,
    // while a transaction of it is open (idle_transaction_timeout, and
    // net_write_timeout for a reply it sends): a transaction whose client
    // went silent (a Wi-Fi or VPN drop) ends on the server, and its rows are
    // free for others, this long after the last byte moved, where a stock
    // server waits eight hours. Counted per wait, so a slow transfer that
    // keeps moving is never cut; far longer than the read and write
    // timeouts, so that the program always gives up on a silent server
    // before the server gives up on the program.
    int serverWaitSeconds = 60;
    // How long a connection that read a row of megabytes may stay idle with
    // the room the row took before it is let go.
    int keepLargeRowRoomMs = 30'000;
};

// A statement that failed. what() is for the user: a Dutch sentence that says
// what kind of trouble it is and, when the server or the driver said something,
// its own text as the last line.
class DatabaseError : public std::runtime_error {
public:
    // A message of our own, already in Dutch.
    DatabaseError(const QString& message, int code, QString statement)
        : DatabaseError(message, code, std::move(statement), QString()) {}
    // What the server or the driver reported, with its error number.
    static DatabaseError fromServer(int code, const QString& serverText, QString statement);
    // The same for a statement that only reads, outside a transaction: a
    // lost connection is told without a word about saving.
    static DatabaseError whileReading(int code, const QString& serverText, QString statement);

    int code() const { return code_; }
    const QString& statement() const { return statement_; }
    // The server's own words; empty for a message of our own.
    const QString& serverText() const { return serverText_; }
    QString message() const { return QString::fromStdString(what()); }

    // The connection was lost after a write was sent: the server may have
    // done it or not. The message says so and what to check; a caller that
    // can find the outcome out on a new connection does so instead.
    static DatabaseError unknownOutcome(int code, const QString& serverText, QString statement);
    // A statement or a value larger than the server takes at once: the
    // message names the server's setting (max_allowed_packet).
    static DatabaseError tooLarge(int code, const QString& serverText, QString statement);
    // Whether the server may have done the write this error reports.
    bool outcomeUnknown() const { return outcomeUnknown_; }

    // The connection to the server was lost or could not be made.
    static bool isConnectionLoss(int code);
    // The sentence that names the server's limit on what it takes or gives at
    // once, and the value the largest projects need.
    static QString packetLimitAdvice();

private:
    DatabaseError(const QString& message, int code, QString statement, QString serverText)
        : std::runtime_error(message.toStdString()), code_(code), statement_(std::move(statement)),
          serverText_(std::move(serverText)) {}

    int code_;
    QString statement_;
    QString serverText_;
    bool outcomeUnknown_ = false;
};

class Query;

// Makes the bytes of a bound value while its statement is sent, handing them
// to `put` in order, a piece at a time, so that the whole value is never held
// at once. It runs each time the statement is sent (a statement that runs
// again on a new connection makes its values again) and gives the same bytes
// each time; what it throws ends the statement unsent.
using ValueWriter = std::function<void(const std::function<void(QByteArrayView)>& put)>;
// A bound value that a ValueWriter makes, as it travels among the others.
struct WrittenValue {
    ValueWriter write;
};

// One connection to the shared database, kept open. Statements run one at a
// time on the thread that owns it. The connection is opened on the first
// statement. Before each statement is sent, a connection the server has
// closed meanwhile (a restarted server, a time-out) is found and opened
// again, so a restarted server costs the user nothing. A write is never sent
// twice: when the connection is lost while it is under way the server may
// have done it, so it fails with outcomeUnknown(); only a statement that
// reads, or one that cannot have reached the server, runs again on a new
// connection. A transaction that lost its connection is gone as a whole on
// the server, so it fails once and the next action works; a COMMIT whose
// reply was lost fails with outcomeUnknown(). A connection lost while the
// server may still be working in it (a transaction, its COMMIT, a write) may
// live on there, holding its rows, when only the network failed: before
// anything runs on the next connection, that old session is ended and gone
// from the server, so that what is read then is final and no save waits
// for the program's own old session.
class Database {
public:
    explicit Database(DatabaseSettings settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const DatabaseSettings& settings() const { return settings_; }

    // A value as a MySQL string literal in double quotes, with every character
    // that could end or bend the literal escaped. Every value that goes into a
    // statement text goes through here.
    static QString quote(const QString& value);
    static QString quote(qint64 value);
    // A name (table, column) in backticks.
    static QString quoteName(const QString& name);

    // Runs one statement that returns no rows; gives the number of rows touched.
    qint64 execute(const QString& statement);

    bool inTransaction() const { return inTransaction_; }

    // Begins, commits or rolls back; all-or-nothing saves use Transaction below.
    void beginTransaction();
    void commit();
    void rollback();

    // Runs one statement for Query, with the one reconnect described above;
    // throws DatabaseError. With values, the statement is prepared and they
    // take the place of its "?" marks, in order.
    QSqlQuery run(const QString& statement, bool forwardOnly, const QVariantList& values = {});
    // What a statement that returns no rows did.
    struct Executed {
        qint64 rowsAffected = 0;
        qint64 lastInsertId = 0; // 0 when it inserted nothing with a new key
    };
    // The same for a statement that returns no rows. A text or bytes value
    // of more than a quarter of a megabyte goes to the server in pieces
    // ahead of the statement's execution, so that it is never copied whole
    // into one message beside the caller's own copy; so does a written
    // value, as its writer makes it.
    Executed runWithoutRows(const QString& statement, const QVariantList& values);
    // A failure while reading the rows of a statement that ran.
    [[noreturn]] void fail(const QSqlError& error, const QString& statement);

    // A row's values as the server sends them: views of the bytes of each
    // value's text (UTF-8, a number or a date written out), none for NULL.
    using RowView = std::vector<std::optional<QByteArrayView>>;
    // Runs a select and hands its first row to `take` as views of the
    // client library's receive buffer, where the reply arrived: a value of
    // many megabytes is never copied, where Qt's driver copies it twice and
    // holds it in three places at once. The views last only while `take`
    // runs. False when there is no row. Runs again on a new connection as
    // any read does, so `take` may be called again.
    bool readFirstRow(const QString& statement, const std::function<void(const RowView&)>& take);
    // After a row of `bytes` was read: the client library's receive buffer
    // grows to the largest row it read and stays that size for as long as
    // the connection lives, after a project's grids tens of megabytes. While
    // statements keep coming that room is used again, and saves the time of
    // making it anew (faulting in tens of megabytes) on the next open; once
    // the connection has been idle for keepLargeRowRoomMs outside a
    // transaction, it goes, and the next statement opens a new one, which
    // starts small again. The idle time is counted by a timer of the thread's
    // event loop.
    void rowRead(qsizetype bytes);

private:
    // The connection for `statement`, opened or opened again as needed.
    QSqlDatabase connection(const QString& statement);
    // Closes the connection outside a transaction; the next statement opens
    // a new one.
    void disconnect();
    // The error for a failure of `statement`: what the server or the
    // driver reported, in the words for reading when it only reads outside
    // a transaction.
    DatabaseError failure(int code, const QString& serverText, const QString& statement) const;
    // Tries a statement with the reconnect described above; `attempt` runs it
    // once on the connection and gives the error, or an invalid one, and sets
    // `sent` once the command that runs the statement may have reached the
    // server. `bytes` is about the size of what the statement sends.
    void retrying(const QString& statement, qsizetype bytes,
                  const std::function<QSqlError(const QSqlDatabase&, bool& sent)>& attempt);
    // After a lost connection: whether `bytes` exceed what the server takes
    // at once, asked on a new connection.
    bool overServerLimit(qsizetype bytes);
    // Opens the connection for `statement`, waiting at most
    // `connectTimeoutSeconds` for the server.
    void open(const QString& statement, int connectTimeoutSeconds);
    // The connection is lost; `serverMayStillWork` when what was sent, or
    // an open transaction, may still be under way on the server.
    void lost(bool serverMayStillWork);
    // On a new connection: ends the session lost while the server might
    // still work in it and waits until the server has let it go; throws
    // when that is not seen within the read timeout.
    void endAbandoned(QSqlDatabase& db, const QString& statement);

    DatabaseSettings settings_;
    QString connectionName_;
    bool inTransaction_ = false;
    bool committing_ = false;
    bool broken_ = false;
    bool largeRowRead_ = false;
    QElapsedTimer lastUse_;
    std::unique_ptr<QTimer> largeRowRoom_; // runs while a large row's room is kept
    // The server's id of the open connection's session, and when it was
    // opened, in milliseconds of a workstation's clock that goes on while
    // the workstation sleeps (QElapsedTimer's stops): the server does not
    // sleep with it.
    quint64 sessionId_ = 0;
    qint64 sessionOpenedMs_ = 0;
    // A session lost while the server may still work in it, until it is
    // seen gone.
    struct Abandoned {
        quint64 id = 0;
        qint64 openedMs = 0;
    };
    std::optional<Abandoned> abandoned_;
};

// Rolls back unless commit() was called: the whole or nothing of a save.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    bool done_ = false;
};

// A lock of the server's on values rather than rows, for a check and the
// write it allows where no unique key guards the values (a login e-mail, a
// subcontractor's name and place): while one user holds it, another who
// takes it for the same values waits, so that its check sees what the first
// stored. Values count as the same when the schema's texts compare them
// equal (utf8mb4_unicode_ci: case, accents and blanks at the end, the
// no-break and wide ones too, do not count); other values wait for
// nothing. Taken inside the save's transaction before its first read, so
// that the transaction's snapshot is made after the wait and a lost
// connection ends the session, lock and all, before the next statement;
// let go when it goes, after the COMMIT. A wait of more than the
// connection's lockWaitSeconds is refused with the message of another
// user's work, and nothing is held.
class ValueLock {
public:
    // `what`: a short word for what the values are (the lock's name on the
    // server starts with it).
    ValueLock(Database& db, const QString& what, const QStringList& values);
    ~ValueLock();
    ValueLock(const ValueLock&) = delete;
    ValueLock& operator=(const ValueLock&) = delete;

private:
    Database& db_;
    QString name_; // the expression that gives the lock's name
};

// One statement: its text as lines, then open (select) or execute (the rest),
// then the fetched rows walked from the first, fields read by name as text.
// Each open or execute starts from the text added since the last clear().
class Query {
public:
    explicit Query(Database& db) : db_(db) {}

    void clear();
    Query& add(const QString& line);
    Query& operator<<(const QString& line) { return add(line); }
    QString text() const;
    const QStringList& lines() const { return lines_; }
    // A text that takes the place of the next "?" of the statement, sent
    // beside it as it is instead of quoted into it: for a text of many
    // megabytes, which quoting and the statement would otherwise copy over
    // and over. Never NULL: a null text goes in as an empty one.
    Query& bind(const QString& value);
    // The same for a text already in UTF-8, the connection's character set:
    // it goes as text, as a bound QString does, without being made one first,
    // so that a column of another character set gets the text.
    Query& bind(const QByteArray& utf8);
    // The same for bytes that `write` makes while the statement is sent,
    // piece by piece, never all of them at once: for a value that is made
    // only to be sent. An empty value is an empty text, not NULL.
    Query& bind(ValueWriter write);

    void open();
    qint64 execute();

    int recordCount() const { return static_cast<int>(rowCount_); }
    bool isEmpty() const { return rowCount_ == 0; }
    bool eof() const { return current_ >= rowCount_; }
    void first() { current_ = 0; }
    void next() { ++current_; }
    int recNo() const { return static_cast<int>(current_); }
    void seek(int row) { current_ = static_cast<size_t>(row); }

    QStringList fieldNames() const { return fieldNames_; }
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // The field of the current row as text: NULL reads as empty, a date in the
    // short-date form, a date and time as short date and time.
    QString field(const QString& name) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const;
    QDate dateField(const QString& name) const;
    QDateTime dateTimeField(const QString& name) const;
    // The same by column number, for a loop over many rows that looks each
    // name up once (`column` throws for a field the result does not have).
    int column(const QString& name) const;
    QString field(int column) const;
    QVariant value(int column) const;
    QDateTime dateTimeField(int column) const;
    // The key the server gave the last insert of this query.
    qint64 lastInsertId() const { return lastInsertId_; }

private:
    int fieldIndex(const QString& name) const;
    const QVariant& cell(const QString& name) const;
    const QVariant& cell(int column) const;
    const QString& datePattern() const;

    Database& db_;
    QStringList lines_;
    QVariantList values_;
    QStringList fieldNames_;
    // The rows one after another, a row of fieldNames_.size() cells each: one
    // block for a large result instead of one allocation per row.
    std::vector<QVariant> cells_;
    size_t rowCount_ = 0;
    size_t current_ = 0;
    qint64 lastInsertId_ = 0;
    // The short-date pattern, looked up at the first date of a result and
    // kept for the rest of it; null until then.
    mutable QString datePattern_;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::WrittenValue)
