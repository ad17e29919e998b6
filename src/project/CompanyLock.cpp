/*
 * Finds a company's account rows first and locks them later: the constructor keeps the keys it
 * read, and take() puts them into a locking select inside the caller's transaction.
 */
#include "project/CompanyLock.h"

#include "platform/LostReply.h"

using platform::Database;

namespace project {

namespace {

QString quotedList(const QStringList& values) {
    QStringList quoted;
    for (const QString& value : values)
        quoted << Database::quote(value);
    return quoted.join(u',');
}

} // namespace

CompanyLock::CompanyLock(Database& db, By by, const QString& company) : db_(db) {
    const QString column =
        by == By::Keyno ? QStringLiteral("`contractor_keyno`") : QStringLiteral("`contractor_id`");
    // Whichever column is matched, only `contractor_keyno` is kept, so that take() can lock by
    // that key alone.
    keynos_ = platform::readKeys(db_, QStringLiteral("select `contractor_keyno` from "
                                                     "`plivtor_contractors` where ") +
                                          column + u'=' + Database::quote(company) +
                                          QStringLiteral(" order by `contractor_keyno`"));
}

void CompanyLock::take() {
    // An empty list would give `in ()`, which is not valid SQL.
    if (keynos_.isEmpty())
        return;
    platform::readKeys(db_, QStringLiteral("select `contractor_keyno` from `plivtor_contractors` "
                                           "where `contractor_keyno` in (") +
                                quotedList(keynos_) + QStringLiteral(") for update"));
}

} // namespace project
