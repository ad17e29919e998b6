/*
 * Sorts a subcontractor's record by who keeps it, from the portal expiry, the stored status and
 * the company's own id. The overload taking a date only turns the expiry into a flag and hands
 * over to the other, which holds the order of the cases.
 */
#include "addressbook/SubcontractorStatus.h"

namespace addressbook {

namespace {

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

} // namespace

SubcontractorStatus subcontractorStatus(const QDateTime& registrationExpires, const QString& status,
                                        const QString& ownContractorId, const QDateTime& now) {
    // An invalid expiry counts as not registered, and so does one exactly equal to now.
    return subcontractorStatus(registrationExpires.isValid() && registrationExpires > now, status,
                               ownContractorId);
}

SubcontractorStatus subcontractorStatus(bool registered, const QString& status,
                                        const QString& ownContractorId) {
    if (registered)
        return SubcontractorStatus::Registered;
    const QString s = withoutTrailingBlanks(status);
    // Without the empty test a blank status would equal an empty own id and give Own instead of
    // Unmanaged.
    if (!s.isEmpty() && s == withoutTrailingBlanks(ownContractorId))
        return SubcontractorStatus::Own;
    if (!s.isEmpty() && s != QStringLiteral("pending"))
        return SubcontractorStatus::OtherCompany;
    return SubcontractorStatus::Unmanaged;
}

bool isClaimableBy(const QString& status, const QString& ownContractorId) {
    const QString s = withoutTrailingBlanks(status);
    return s.isEmpty() || s == QStringLiteral("pending") ||
           s == withoutTrailingBlanks(ownContractorId);
}

} // namespace addressbook
