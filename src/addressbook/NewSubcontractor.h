#pragma once

#include "addressbook/ContactList.h"
#include "addressbook/PostcodeGeocoder.h"
#include "addressbook/SubcontractorJudgements.h"
#include "addressbook/SubcontractorRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class Database;
}

namespace addressbook {

// A subcontractor a company adds to the shared address book: its company
// data, activities and coordinates, and the company's judgements, contact
// persons and their memos.
struct NewSubcontractor {
    CompanyData company;
    QStringList activityCodes;
    std::optional<GeoCoordinates> coordinates;
    Judgements judgements;
    ContactList contacts;

    // The refusal of a record with the same name in the same place (compared
    // without regard to case and outer blanks), or nothing.
    std::optional<QString> duplicateRefusal(platform::Database& db) const;

    // Stores the record with a fresh id and portal password, owned by the
    // company, with all its rows, in one transaction; returns the new
    // `subcontractor_id`. Throws SaveRefused for a duplicate (nothing
    // written), platform::DatabaseError when a statement fails (nothing
    // written either).
    QString insert(platform::Database& db, const QString& ownContractorId, const QDate& today);
};

} // namespace addressbook
