#pragma once

#include "platform/Database.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace benchsupport {

// The yardstick of the store benchmarks with no process start and no SQL
// escaping: one connection of the MariaDB C API, opened once, on the same
// transport as the program's (its local socket when it has one), that writes
// and reads one long text of one row through two prepared statements:
//   UPDATE `table` SET `column`=? WHERE `key`=?
//   SELECT `column` FROM `table` WHERE `key`=?
// The text goes and comes as its UTF-8 bytes, as they are. Every failure
// throws std::runtime_error with the server's or the library's words.
class PreparedTextRow {
public:
    PreparedTextRow(const platform::DatabaseSettings& settings, const QString& table,
                    const QString& column, const QString& key);
    ~PreparedTextRow();
    PreparedTextRow(const PreparedTextRow&) = delete;
    PreparedTextRow& operator=(const PreparedTextRow&) = delete;

    // Gives the rows the server changed: 0 when the row held these bytes
    // already (or there is no such row).
    qint64 write(const QByteArray& key, const QByteArray& bytes);
    // The bytes of the row; empty when there is none.
    QByteArray read(const QByteArray& key);

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};

} // namespace benchsupport
