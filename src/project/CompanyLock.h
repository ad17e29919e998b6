#pragma once

#include "platform/Database.h"

#include <QString>
#include <QStringList>

namespace project {

// The company's account row in `plivtor_contractors` is the lock of the
// names its users store (projects, templates): held from the start of the
// transaction that checks a name and stores it, so that two users of the
// company storing one name at the same moment come one after the other,
// and the check sees what the first stored.
class CompanyLock {
public:
    enum class By { Keyno, Id };
    // Finds the company's row, without a lock and outside any transaction:
    // a locking read of a row that is not there would lock the gap where it
    // would go. A company without a row has nothing to lock.
    CompanyLock(platform::Database& db, By by, const QString& company);
    // Locks the row until the transaction ends, by its primary key. Taken
    // before anything else is read in the transaction: the transaction's
    // view of the stored rows is made at its first plain read, which then
    // comes after the other user's save that held the lock.
    void take();

private:
    platform::Database& db_;
    QStringList keynos_;
};

} // namespace project
