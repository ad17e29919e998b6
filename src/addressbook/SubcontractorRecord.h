#pragma once

#include "addressbook/ContactList.h"
#include "addressbook/SubcontractorJudgements.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Database;
class Transaction;
} // namespace platform

namespace addressbook {

// The shared company data of a subcontractor (`murvelin_onderaannemers`).
struct CompanyData {
    QString onderaannemer;
    QString location_adr1;
    QString location_zip;
    QString location_city;
    QString location_country; // a name of the country list
    QString mail_adr1;
    QString mail_zip;
    QString mail_city;
    QString mail_country;
    QString contact_phone;
    QString contact_email;
    QString website;

    friend bool operator==(const CompanyData&, const CompanyData&) = default;
};

struct OwnSave;

// What one save of a record wrote, and nothing else: the find-out of a save
// whose COMMIT got no reply compares these alone with what is stored, so that
// what other users, companies and the portal changed meanwhile elsewhere in
// the record never counts against it.
struct RecordWrites {
    // A contact person of the company as the save wrote it: its new or
    // changed fields, and the main-contact flag when written.
    struct Person {
        QString personId;
        std::vector<std::pair<QString Contact::*, QString>> fields;
        std::optional<bool> mainContact;
    };

    std::vector<std::pair<QString CompanyData::*, QString>> company;
    QString claimedBy; // the claim's status; empty without one
    QStringList codesAdded;
    QStringList codesRemoved;
    std::optional<JudgementChange> judgements;
    std::vector<Person> persons;
    QStringList personsRemoved;
    QHash<QString, QString> memos; // by person id, as kept; empty: deleted

    // Whether the record as stored now holds all of it; throws
    // platform::DatabaseError when it cannot be read.
    bool storedIn(platform::Database& db, const QString& ownContractorId,
                  const QString& subcontractorId) const;
};

// A subcontractor's record as one company edits it: the shared company data
// and activities, and the company's own judgements, contact persons and
// contact memos.
struct SubcontractorRecord {
    QString subcontractor_id;
    bool found = false;
    CompanyData company;
    QString status;
    QDateTime registrationExpires;
    QStringList activityCodes; // in the order of the record's rows
    Judgements judgements;
    ContactList contacts;
    // The record as this user's last save left it stored, once its COMMIT
    // went through; what changed is then counted from it instead of from
    // `opened`. A save whose COMMIT got no reply, and whose outcome could
    // not be found out on a new connection either, is kept here unconfirmed:
    // the next save asks the server first, and a record that holds what it
    // wrote is this user's own save, never another's.
    std::shared_ptr<const OwnSave> ownSave;

    // Reads the record as the company sees it. Throws platform::DatabaseError.
    static SubcontractorRecord load(platform::Database& db, const QString& ownContractorId,
                                    const QString& subcontractorId);

    // Writes this record in one transaction: what changed since `opened` in
    // the company data (a changed country with its code), in the activities
    // and in the judgements, and in the persons and their memos. What another
    // user saved meanwhile in other fields stays. New persons get fresh ids,
    // written back into contacts once the COMMIT went through; a save that
    // fails leaves contacts as they were. When the location postcode or place
    // differs from `opened` the coordinates are cleared. With claim the
    // record becomes the company's own. A COMMIT whose reply was lost is
    // found out on a new connection by reading again what this save wrote:
    // all of it as written is saved, anything else is not
    // (platform::DatabaseError); when that read fails too, the error's
    // outcomeUnknown() holds.
    //
    // Throws SaveRefused (nothing written) when the record is gone, another
    // company has claimed it meanwhile, or another user changed meanwhile
    // what this one changed too (a field, the memo, a contact person or its
    // memo) or removed a person this one changed; platform::DatabaseError
    // when a statement fails (nothing written either).
    void save(platform::Database& db, const QString& ownContractorId,
              const SubcontractorRecord& opened, bool claim, const QDate& today);
    // The same for a window that showed the company data otherwise than it
    // was stored (an empty postal address filled from the location, an empty
    // country shown as the default): a field counts as changed by this user
    // when it differs from `shown`, and as changed by another when the stored
    // value differs from `opened`.
    void save(platform::Database& db, const QString& ownContractorId,
              const SubcontractorRecord& opened, const CompanyData& shown, bool claim,
              const QDate& today);

    // Writes only what the company keeps of its own about a record it may not
    // change: what changed in the judgements, the persons and their memos
    // since `opened`, in one transaction. The shared record row and its
    // activities are not touched. Throws SaveRefused when the record is gone
    // or another user changed the same meanwhile, platform::DatabaseError
    // when a statement fails (nothing written).
    void saveOwnNotes(platform::Database& db, const QString& ownContractorId,
                      const SubcontractorRecord& opened, const QDate& today);
    // The same writes inside the caller's transaction, without the check;
    // gives back the contact list as it stands once that transaction is
    // committed (new persons with their ids).
    ContactList writeOwnNotes(platform::Database& db, const QString& ownContractorId,
                              const SubcontractorRecord& opened, const QDate& today) const;

private:
    // What changes are counted from: `opened`, or what this user's own save
    // stored (asked of the server when that save's outcome was not known).
    std::shared_ptr<const SubcontractorRecord> baseOfChanges(platform::Database& db,
                                                             const QString& ownContractorId,
                                                             const SubcontractorRecord& opened);
    // Commits, finds a lost reply out by `writes`, and takes `written` as
    // the contact list once the COMMIT went through.
    void commit(platform::Transaction& transaction, platform::Database& db,
                const QString& ownContractorId, ContactList written, RecordWrites writes);
};

// A save of a record, as it left the record stored or would have.
struct OwnSave {
    SubcontractorRecord stored; // as load() read it right before the COMMIT
    ContactList contacts;       // the window's list as that save left it
    RecordWrites writes;        // what it wrote, to find out whether it is stored
    bool confirmed = false;     // false: its COMMIT got no reply
};

} // namespace addressbook
