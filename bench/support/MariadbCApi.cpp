/*
 * Writes and reads one long column value over a single MariaDB connection, with two statements
 * prepared in advance. The constructor connects and prepares both; write and read then bind fresh
 * parameters, execute and turn failures into exceptions. Both share the one connection, so a read
 * must finish with its result before the next statement can run. The bound structures hold
 * pointers to the callers' bytes and to local lengths rather than copies.
 */
#include "MariadbCApi.h"

#include <cstring>
#include <mysql.h>
#include <stdexcept>
#include <string>

namespace benchsupport {

// Owns the connection and both statements. The pointers start as null, so the destructor can
// release whatever was made when the PreparedTextRow constructor throws halfway.
struct PreparedTextRow::Handles {
    MYSQL* mysql = nullptr;
    MYSQL_STMT* update = nullptr;
    MYSQL_STMT* select = nullptr;

    ~Handles() {
        if (update)
            mysql_stmt_close(update);
        if (select)
            mysql_stmt_close(select);
        if (mysql)
            mysql_close(mysql);
    }

    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string("MariaDB C API, ") + what + ": " +
                                 (mysql ? mysql_error(mysql) : "no connection"));
    }
    [[noreturn]] static void fail(MYSQL_STMT* stmt, const char* what) {
        throw std::runtime_error(std::string("MariaDB C API, ") + what + ": " +
                                 mysql_stmt_error(stmt));
    }

    MYSQL_STMT* prepare(const QString& sql) {
        MYSQL_STMT* stmt = mysql_stmt_init(mysql);
        if (!stmt)
            fail("statement");
        const QByteArray text = sql.toUtf8();
        if (mysql_stmt_prepare(stmt, text.constData(), static_cast<unsigned long>(text.size()))) {
            // Copied before the close, which frees the statement that holds the text.
            const std::string error = mysql_stmt_error(stmt);
            mysql_stmt_close(stmt);
            throw std::runtime_error("MariaDB C API, prepare: " + error);
        }
        return stmt;
    }
};

namespace {

// The result points at bytes and length, so both must outlive the execute call. The const_cast
// only satisfies the field's type: the library reads parameter buffers and does not write to them.
MYSQL_BIND textParameter(const QByteArray& bytes, unsigned long& length) {
    MYSQL_BIND bind;
    std::memset(&bind, 0, sizeof bind);
    length = static_cast<unsigned long>(bytes.size());
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = const_cast<char*>(bytes.constData());
    bind.buffer_length = length;
    bind.length = &length;
    return bind;
}

bool isLocalHost(const QString& host) {
    // As the program decides: a socket only for a host named so.
    return host.isEmpty() || host == QLatin1String("localhost");
}

} // namespace

PreparedTextRow::PreparedTextRow(const platform::DatabaseSettings& settings, const QString& table,
                                 const QString& column, const QString& key)
    : handles_(std::make_unique<Handles>()) {
    Handles& h = *handles_;
    h.mysql = mysql_init(nullptr);
    if (!h.mysql)
        throw std::runtime_error("MariaDB C API: no memory for a connection");
    // These options must be set before mysql_real_connect. The character set matches the UTF-8
    // bytes that are bound later, and the 1 GiB packet size raises the client's limit only; the
    // server applies its own.
    mysql_optionsv(h.mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const unsigned long packet = 1024ul * 1024ul * 1024ul;
    mysql_optionsv(h.mysql, MYSQL_OPT_MAX_ALLOWED_PACKET, &packet);
    const bool local = !settings.socket.isEmpty() && isLocalHost(settings.host);
    const QByteArray host = settings.host.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray name = settings.name.toUtf8();
    const QByteArray socket = settings.socket.toUtf8();
    if (!mysql_real_connect(h.mysql, local ? nullptr : host.constData(), user.constData(),
                            password.constData(), name.constData(),
                            static_cast<unsigned int>(settings.port),
                            local ? socket.constData() : nullptr, 0))
        h.fail("connect");
    // Table and column names cannot be bound as parameters, so they are put into the text between
    // backticks; only the values use question marks.
    const QString where = QStringLiteral(" WHERE `%1`=?").arg(key);
    h.update = h.prepare(QStringLiteral("UPDATE `%1` SET `%2`=?").arg(table, column) + where);
    h.select = h.prepare(QStringLiteral("SELECT `%2` FROM `%1`").arg(table, column) + where);
}

PreparedTextRow::~PreparedTextRow() = default;

qint64 PreparedTextRow::write(const QByteArray& key, const QByteArray& bytes) {
    MYSQL_STMT* stmt = handles_->update;
    unsigned long lengths[2] = {0, 0};
    MYSQL_BIND params[2] = {textParameter(bytes, lengths[0]), textParameter(key, lengths[1])};
    if (mysql_stmt_bind_param(stmt, params))
        Handles::fail(stmt, "bind");
    if (mysql_stmt_execute(stmt))
        Handles::fail(stmt, "update");
    return static_cast<qint64>(mysql_stmt_affected_rows(stmt));
}

QByteArray PreparedTextRow::read(const QByteArray& key) {
    MYSQL_STMT* stmt = handles_->select;
    unsigned long keyLength = 0;
    MYSQL_BIND param = textParameter(key, keyLength);
    if (mysql_stmt_bind_param(stmt, &param))
        Handles::fail(stmt, "bind");
    if (mysql_stmt_execute(stmt))
        Handles::fail(stmt, "select");
    // The length first, then the bytes straight into a buffer of that size.
    unsigned long length = 0;
    MYSQL_BIND result;
    std::memset(&result, 0, sizeof result);
    result.buffer_type = MYSQL_TYPE_STRING;
    result.length = &length;
    // With no buffer and a buffer length of 0, the fetch delivers no text but still stores its
    // full size in length.
    if (mysql_stmt_bind_result(stmt, &result))
        Handles::fail(stmt, "bind result");
    QByteArray bytes;
    const int fetched = mysql_stmt_fetch(stmt);
    // Only 1 means an error. A report of truncated data is expected here, because no buffer was
    // bound, and counts as a row found.
    if (fetched == 1)
        Handles::fail(stmt, "fetch");
    if (fetched != MYSQL_NO_DATA) {
        bytes.resize(static_cast<qsizetype>(length));
        result.buffer = bytes.data();
        result.buffer_length = length;
        // For a text of 3,000,000 bytes the buffer now has that size, and the column is fetched
        // again from offset 0. An empty text needs no second call.
        if (length > 0 && mysql_stmt_fetch_column(stmt, &result, 0, 0))
            Handles::fail(stmt, "fetch column");
        while (mysql_stmt_fetch(stmt) == 0) {
        }
    }
    mysql_stmt_free_result(stmt);
    return bytes;
}

} // namespace benchsupport
