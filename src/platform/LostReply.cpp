#include "platform/LostReply.h"

namespace platform {

QStringList readKeys(Database& db, const QString& select) {
    Query q(db);
    q << select;
    q.open();
    QStringList keys;
    for (q.first(); !q.eof(); q.next())
        keys << q.field(0);
    return keys;
}

namespace {

QString keyAfterLostInsert(const DatabaseError& lost, const LookUpKeys& lookUp) {
    QStringList keys;
    try {
        keys = lookUp();
    } catch (const DatabaseError&) {
        throw lost;
    }
    if (keys.size() == 1)
        return keys.first();
    if (keys.isEmpty())
        throw DatabaseError::fromServer(lost.code(), lost.serverText(), lost.statement());
    throw lost;
}

} // namespace

QString insertFindingOut(Query& insert, const LookUpKeys& lookUp) {
    try {
        insert.execute();
    } catch (const DatabaseError& lost) {
        if (!lost.outcomeUnknown())
            throw;
        return keyAfterLostInsert(lost, lookUp);
    }
    // The key the server gave this very insert: another row of the same
    // natural key, made meanwhile elsewhere, cannot be taken for it.
    return QString::number(insert.lastInsertId());
}

void commitFindingOut(Transaction& transaction, const std::function<bool()>& storedAsWritten,
                      const std::function<void()>& whenUnknown) {
    try {
        transaction.commit();
    } catch (const DatabaseError& lost) {
        if (!lost.outcomeUnknown())
            throw;
        // The COMMIT went out and its reply did not come back.
        bool stored = false;
        try {
            stored = storedAsWritten();
        } catch (const DatabaseError&) {
            if (whenUnknown)
                whenUnknown();
            throw lost;
        }
        if (!stored)
            throw DatabaseError::fromServer(lost.code(), lost.serverText(), lost.statement());
    }
}

QString failureMessage(const QString& failed, const DatabaseError& error) {
    return error.outcomeUnknown() ? error.message() : failed + error.message();
}

} // namespace platform
