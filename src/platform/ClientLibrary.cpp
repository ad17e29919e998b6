#include "platform/ClientLibrary.h"

#include <QSqlDriver>
#include <errmsg.h>
#include <memory>
#include <mysql.h>
#include <poll.h>

namespace platform::clientlib {

namespace {

// The client library's connection under Qt's driver; null when there is none.
MYSQL* clientHandle(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver()->handle();
    // The driver's handle is the client library's connection, named by the
    // type's own name (the driver is a plugin of its own).
    if (qstrcmp(handle.typeName(), QMetaType::fromType<MYSQL*>().name()) != 0)
        return nullptr;
    return *static_cast<MYSQL* const*>(handle.constData());
}

// The error of a failed call of the client library, in the form Qt's driver
// gives it, so that both paths are told to the user alike.
QSqlError statementError(MYSQL_STMT* statement) {
    return QSqlError(QStringLiteral("Unable to execute statement"),
                     QString::fromUtf8(mysql_stmt_error(statement)), QSqlError::StatementError,
                     QString::number(mysql_stmt_errno(statement)));
}

struct StatementClose {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};

QSqlError noConnection() {
    return QSqlError(QStringLiteral("No connection"), QString(), QSqlError::ConnectionError,
                     QString::number(CR_SERVER_GONE_ERROR));
}

// A statement of the client library's own, prepared on the connection Qt's
// driver opened, or the error that kept it from being made.
struct Prepared {
    std::unique_ptr<MYSQL_STMT, StatementClose> statement;
    QSqlError error;
};

Prepared prepare(const QSqlDatabase& connection, const QString& text) {
    MYSQL* mysql = clientHandle(connection);
    if (!mysql)
        return {nullptr, noConnection()};
    Prepared prepared{std::unique_ptr<MYSQL_STMT, StatementClose>(mysql_stmt_init(mysql)), {}};
    if (!prepared.statement) {
        prepared.error = QSqlError(QStringLiteral("Unable to prepare statement"),
                                   QString::fromUtf8(mysql_error(mysql)), QSqlError::StatementError,
                                   QString::number(mysql_errno(mysql)));
        return prepared;
    }
    const QByteArray utf8 = text.toUtf8();
    if (mysql_stmt_prepare(prepared.statement.get(), utf8.constData(),
                           static_cast<unsigned long>(utf8.size())) != 0)
        prepared.error = statementError(prepared.statement.get());
    return prepared;
}

// A send the library refused; stops a writer halfway.
struct PieceRefused {};

// Sends one value's bytes ahead of its statement in pieces of kPieceBytes,
// as they are handed to it: small ones gathered into a piece, large ones
// sent in slices where they lie, without a copy.
class PieceSender {
public:
    PieceSender(MYSQL_STMT* statement, unsigned int param) : statement_(statement), param_(param) {}

    // Throws PieceRefused when the library refuses a piece.
    void put(QByteArrayView bytes) {
        if (!gathered_.isEmpty()) {
            const qsizetype taken = std::min(bytes.size(), kPieceBytes - gathered_.size());
            gathered_.append(bytes.first(taken));
            bytes = bytes.sliced(taken);
            if (gathered_.size() < kPieceBytes)
                return;
            send(gathered_);
            gathered_.resize(0); // keeping its room for the next piece
        }
        for (; bytes.size() >= kPieceBytes; bytes = bytes.sliced(kPieceBytes))
            send(bytes.first(kPieceBytes));
        if (!bytes.isEmpty()) {
            gathered_.reserve(kPieceBytes);
            gathered_.append(bytes);
        }
    }
    // Sends what is gathered.
    void finish() {
        if (!gathered_.isEmpty())
            send(gathered_);
        gathered_.resize(0);
    }

private:
    void send(QByteArrayView piece) {
        if (mysql_stmt_send_long_data(statement_, param_, piece.data(),
                                      static_cast<unsigned long>(piece.size())) != 0)
            throw PieceRefused();
    }

    MYSQL_STMT* statement_;
    unsigned int param_;
    QByteArray gathered_;
};

// Sends ahead of the statement each value that goes in pieces: a written
// value is made here, while it is sent; what its writer throws leaves the
// statement unexecuted, closed with the handle. False when the library
// refused a piece.
bool sendInPieces(MYSQL_STMT* statement, const QVariantList& values,
                  const std::vector<QByteArray>& bytes) {
    try {
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QByteArray& value = bytes[size_t(i)];
            const bool written = isWritten(values[i]);
            if (!written && value.size() <= kPieceBytes)
                continue;
            PieceSender sender(statement, static_cast<unsigned int>(i));
            if (written)
                values[i].value<WrittenValue>().write(
                    [&](QByteArrayView piece) { sender.put(piece); });
            else
                sender.put(value);
            sender.finish();
        }
    } catch (const PieceRefused&) {
        return false;
    }
    return true;
}

} // namespace

// Whether the server has closed the connection while it was idle (a
// restart, its time-out, a KILL): its socket then reads an end. Asked
// before a statement is sent, without waiting, so that a statement is
// never sent on a connection that cannot carry it and its outcome is never
// in doubt for that reason.
bool closedByServer(const QSqlDatabase& connection) {
    MYSQL* mysql = clientHandle(connection);
    if (!mysql)
        return true;
    const my_socket fd = mysql_get_socket(mysql);
    if (fd < 0)
        return true;
    pollfd watched{fd, POLLIN | POLLRDHUP, 0};
    if (::poll(&watched, 1, 0) <= 0)
        return false;
    return (watched.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

quint64 sessionId(const QSqlDatabase& connection) {
    MYSQL* mysql = clientHandle(connection);
    return mysql ? static_cast<quint64>(mysql_thread_id(mysql)) : 0;
}

QSqlError pendingError(const QSqlDatabase& connection) {
    MYSQL* mysql = clientHandle(connection);
    if (!mysql || mysql_errno(mysql) == 0)
        return QSqlError();
    return QSqlError(QStringLiteral("Unable to store result"),
                     QString::fromUtf8(mysql_error(mysql)), QSqlError::StatementError,
                     QString::number(mysql_errno(mysql)));
}

QSqlError replyBrokenOff() {
    return QSqlError(QString(), QString(), QSqlError::ConnectionError,
                     QString::number(CR_SERVER_LOST));
}

// Runs a statement with its values bound as UTF-8 text, as the driver binds
// a text; a value of more than a piece is sent ahead in pieces and left out
// of the message that executes the statement.
QSqlError executeInPieces(const QSqlDatabase& connection, const QString& text,
                          const QVariantList& values, Database::Executed& done, bool& sent) {
    Prepared prepared = prepare(connection, text);
    if (prepared.error.isValid())
        return prepared.error;
    MYSQL_STMT* const statement = prepared.statement.get();

    // The bytes of each value: bytes as they are, without a copy; a text in
    // UTF-8, as the driver sends it; none yet for a written value, which is
    // made as it is sent.
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(values.size()));
    for (const QVariant& value : values)
        bytes.push_back(value.metaType().id() == QMetaType::QByteArray
                            ? *static_cast<const QByteArray*>(value.constData())
                        : isWritten(value)
                            ? QByteArray("")
                            : static_cast<const QString*>(value.constData())->toUtf8());
    // The library keeps pointers to the null flags until the execution.
    std::vector<my_bool> nulls(size_t(values.size()));
    // A marker count that does not match is left to the library's own error.
    if (mysql_stmt_param_count(statement) == static_cast<unsigned long>(values.size())) {
        std::vector<MYSQL_BIND> binds(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            MYSQL_BIND& bind = binds[size_t(i)];
            nulls[size_t(i)] = values[i].isNull();
            bind.is_null = &nulls[size_t(i)];
            // Every value is UTF-8 text, the connection's character set, so
            // it goes as text: the server takes it into a column of that set
            // as it is, where binary would first be converted, byte by byte.
            bind.buffer_type = MYSQL_TYPE_STRING;
            const QByteArray& value = bytes[size_t(i)];
            bind.buffer = const_cast<char*>(value.constData());
            if (value.size() <= kPieceBytes)
                bind.buffer_length = static_cast<unsigned long>(value.size());
        }
        if (!binds.empty() && mysql_stmt_bind_param(statement, binds.data()) != 0)
            return statementError(statement);
        if (!sendInPieces(statement, values, bytes))
            return statementError(statement);
    }
    // The pieces get no reply: a server that went away meanwhile shows only
    // in its socket. The statement has not run then, and may be sent again.
    if (closedByServer(connection))
        return noConnection();
    sent = true;
    if (mysql_stmt_execute(statement) != 0)
        return statementError(statement);
    done.rowsAffected = static_cast<qint64>(mysql_stmt_affected_rows(statement));
    done.lastInsertId = static_cast<qint64>(mysql_stmt_insert_id(statement));
    return QSqlError();
}

namespace {

struct ResultFree {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};

QSqlError connectionError(MYSQL* mysql) {
    return QSqlError(QStringLiteral("Unable to execute query"),
                     QString::fromUtf8(mysql_error(mysql)), QSqlError::StatementError,
                     QString::number(mysql_errno(mysql)));
}

} // namespace

// Runs a select unbuffered: the first row's values are views of the
// library's receive buffer, where the reply arrived, with no copy at all.
// The rest of the reply is read and dropped when the result is freed, also
// when `take` throws, so that the connection is ready for the next.
QSqlError readFirstRow(const QSqlDatabase& connection, const QString& text,
                       const std::function<void(const Database::RowView&)>& take, bool& found,
                       bool& sent) {
    found = false;
    MYSQL* mysql = clientHandle(connection);
    if (!mysql)
        return noConnection();
    const QByteArray utf8 = text.toUtf8();
    sent = true;
    if (mysql_real_query(mysql, utf8.constData(), static_cast<unsigned long>(utf8.size())) != 0)
        return connectionError(mysql);
    const std::unique_ptr<MYSQL_RES, ResultFree> result(mysql_use_result(mysql));
    if (!result)
        return mysql_errno(mysql) != 0 ? connectionError(mysql) : replyBrokenOff();
    const MYSQL_ROW values = mysql_fetch_row(result.get());
    if (!values)
        return mysql_errno(mysql) != 0 ? connectionError(mysql) : QSqlError();
    const unsigned int columns = mysql_num_fields(result.get());
    const unsigned long* lengths = mysql_fetch_lengths(result.get());
    Database::RowView row(columns);
    for (unsigned int i = 0; i < columns; ++i)
        if (values[i])
            row[i] = QByteArrayView(values[i], static_cast<qsizetype>(lengths[i]));
    found = true;
    take(row);
    return QSqlError();
}

} // namespace platform::clientlib
