#pragma once

#include "addressbook/ContactList.h"
#include "addressbook/PostcodeGeocoder.h"
#include "addressbook/SubcontractorJudgements.h"
#include "addressbook/SubcontractorRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace platform {
class Database;
}

namespace addressbook {

struct UnconfirmedInsert;

// A subcontractor a company adds to the shared address book: its company
// data, activities and coordinates, and the company's judgements, contact
// persons and their memos.
struct NewSubcontractor {
    CompanyData company;
    QStringList activityCodes;
    std::optional<GeoCoordinates> coordinates;
    Judgements judgements;
    ContactList contacts;
    // An insert of this subcontractor whose COMMIT got no reply, and whose
    // outcome could not be found out on a new connection either. The next
    // insert asks the server first, so that a retry never stores it twice.
    std::shared_ptr<const UnconfirmedInsert> unconfirmed;

    // The refusal of a record with the same name in the same place (compared
    // without regard to case and outer blanks), or nothing. The record of an
    // unconfirmed insert of this one is no duplicate.
    std::optional<QString> duplicateRefusal(platform::Database& db) const;

    // Stores the record with a fresh id and portal password, owned by the
    // company, with all its rows, in one transaction; returns the new
    // `subcontractor_id`. New persons get their ids in contacts once the
    // COMMIT went through. Throws SaveRefused for a duplicate (nothing
    // written), platform::DatabaseError when a statement fails (nothing
    // written either). A COMMIT whose reply was lost is found out on a new
    // connection by the new record's id alone: there, it is
    // stored; not there, nothing is (platform::DatabaseError); when that
    // cannot be asked, the error's outcomeUnknown() holds and the insert is
    // kept as unconfirmed.
    QString insert(platform::Database& db, const QString& ownContractorId, const QDate& today);

private:
    // Whether the record of this id is stored.
    static bool isStored(platform::Database& db, const QString& id);
    // The id of the unconfirmed insert when the server holds it; nothing
    // when it does not, and the insert is to be made anew.
    std::optional<QString> unconfirmedStored(platform::Database& db);
    // Whether the record to store is the same as `other`.
    bool sameEntry(const NewSubcontractor& other) const;
};

// An insert whose COMMIT got no reply: the id it drew, what it stored, and
// the contact list with the ids it gave new persons.
struct UnconfirmedInsert {
    QString id;
    NewSubcontractor entry;
    ContactList contacts;
};

} // namespace addressbook
