#pragma once

#include <QDateTime>
#include <QString>

namespace addressbook {

// Who keeps a subcontractor's record up to date. Every reader of the address
// book decides it by this one rule, so that the search, the record windows,
// the archive and the project grid never disagree.
enum class SubcontractorStatus {
    Registered,   // the subcontractor maintains its own record on the portal
    Own,          // added or claimed by the logged-in company
    OtherCompany, // added or claimed by another company
    Unmanaged,    // nobody's: `status` empty or "pending"
};

// The rule, in this order: a `registration_expires` later than now is
// registered whatever `status` holds; a `status` equal to the own
// `contractor_id` is the company's own; any other `status` that is not empty
// and not "pending" is another company's; the rest is unmanaged. Trailing
// blanks of `status` do not count, as the database compares them.
SubcontractorStatus subcontractorStatus(const QDateTime& registrationExpires, const QString& status,
                                        const QString& ownContractorId,
                                        const QDateTime& now = QDateTime::currentDateTime());

// The same rule for a reader that had the database compare the expiry with
// now: turning tens of thousands of local times into instants costs more than
// the search itself.
SubcontractorStatus subcontractorStatus(bool registered, const QString& status,
                                        const QString& ownContractorId);

// Whether this company may claim the record: its `status` is empty, "pending"
// or already the company's own (trailing blanks do not count).
bool isClaimableBy(const QString& status, const QString& ownContractorId);

} // namespace addressbook
