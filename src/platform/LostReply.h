#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// The keys of the rows a natural key finds (a login; a company and a name),
// read on the connection as it is then.
using LookUpKeys = std::function<QStringList()>;

// The first column of every row of `select`: keys, for a look-up.
QStringList readKeys(Database& db, const QString& select);

// Runs an INSERT that makes one row, which its natural key finds again, and
// gives the new row's key. When the connection is lost with the statement
// sent, the server may have made the row or not, and the look-up tells, on
// a new connection, once the old session, and so the INSERT, is done on the
// server: one row, made, and that is its key; none, not made, a
// DatabaseError that says nothing was done, so that trying again stores it
// once; more rows, or a look-up that fails too, leave the outcome unknown
// and the lost reply's error goes on (outcomeUnknown()).
QString insertFindingOut(Query& insert, const LookUpKeys& lookUp);

// Commits a save's transaction. A COMMIT whose reply was lost is found out on
// a new connection, once the old session, and so the COMMIT, is done on the
// server: `storedAsWritten` reads whether what the save wrote is stored.
// Yes is a save like any other; no throws a plain DatabaseError (nothing
// saved, the user may simply try again); when that cannot be read either,
// `whenUnknown` runs (it may throw an error of its own) and otherwise the
// lost reply's error goes on (outcomeUnknown()).
void commitFindingOut(Transaction& transaction, const std::function<bool()>& storedAsWritten,
                      const std::function<void()>& whenUnknown = {});

// What a window tells when a write failed: what failed (`failed`, ending in
// ": "), then why. When it is not known whether the write went through,
// saying that it failed would be untrue: the error's own text, which says
// what is known, stands alone.
QString failureMessage(const QString& failed, const DatabaseError& error);

} // namespace platform
