#pragma once

// What runs through the client library's own calls, on the connection Qt's
// driver opened (so inside its transaction): what the driver cannot do, a
// value sent to the server in pieces and a row read straight into buffers.
// Errors come in the form Qt's driver gives them, so that both paths are
// told to the user alike.

#include "platform/Database.h"

#include <QSqlError>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace platform::clientlib {

// A value of more bytes than this goes to the server in pieces of this size.
// Qt's driver hands its values to the client library, which copies them all
// into one message with the statement: a large project's grids would be held
// twice. The library copies each piece once more on its way, so a piece is
// small beside a project's grids; smaller pieces save no more memory and
// cost more messages.
inline constexpr qsizetype kPieceBytes = 256 * 1024;

inline bool isWritten(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<WrittenValue>();
}

// Whether the server has closed the connection while it was idle (a
// restart, its time-out, a KILL), asked without waiting.
bool closedByServer(const QSqlDatabase& connection);

// The server's id of the connection's session (what CONNECTION_ID() gives
// and KILL takes), from the server's greeting; 0 when there is none.
quint64 sessionId(const QSqlDatabase& connection);

// The error the client library holds for the connection's last statement,
// where Qt's driver reported none; an invalid one when there is none.
QSqlError pendingError(const QSqlDatabase& connection);
// A reply that ended before its rows came: a lost connection.
QSqlError replyBrokenOff();

// Runs a statement that returns no rows with its values bound as UTF-8
// text, each of more than a piece, and each written one, sent ahead in
// pieces. `sent` is set once the statement may have reached the server.
QSqlError executeInPieces(const QSqlDatabase& connection, const QString& text,
                          const QVariantList& values, Database::Executed& done, bool& sent);

// Runs a select and hands its first row, if any, to `take`, which `found`
// tells; the row's values are views that last only while `take` runs.
QSqlError readFirstRow(const QSqlDatabase& connection, const QString& text,
                       const std::function<void(const Database::RowView&)>& take, bool& found,
                       bool& sent);

} // namespace platform::clientlib
