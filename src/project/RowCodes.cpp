/*
 * Classifies a row code by its first letter and reads or builds the rest by fixed positions,
 * holding no state of its own.
 */
#include "project/RowCodes.h"

namespace project {

RowCodes::Kind RowCodes::kind(const QString& code) {
    if (code.isEmpty())
        return Kind::WorkPackage;
    if (isSubcontractor(code))
        return Kind::Subcontractor;
    if (isEmail(code))
        return Kind::Email;
    return Kind::Other;
}

bool RowCodes::isSubcontractor(const QString& code) {
    return code.startsWith(AddressBook) || code.startsWith(Portal);
}

QChar RowCodes::mailKind(const QString& code) {
    return code.size() > 1 ? code.at(1) : QChar();
}

QChar RowCodes::mailState(const QString& code) {
    return code.size() > 2 ? code.at(2) : QChar();
}

bool RowCodes::isUnsentWithAttachments(const QString& code) {
    return isEmail(code) && mailKind(code) == WithAttachments && mailState(code) == NotSent;
}

QString RowCodes::subcontractorCode(const QString& code) {
    if (isSubcontractor(code))
        return code;
    // For aboe1234 this gives e1234; a code of three letters or fewer gives an empty string.
    if (isEmail(code))
        return code.mid(3);
    return {};
}

QString RowCodes::emailCode(QChar kind, QChar state, const QString& subcontractorCode) {
    return QString(Mail) + kind + state + subcontractorCode;
}

QString RowCodes::withState(const QString& emailCode, QChar state) {
    // Position 2 must exist before it is overwritten, so a shorter code comes back unchanged;
    // aboe1234 with v becomes abve1234.
    if (!isEmail(emailCode) || emailCode.size() < 3)
        return emailCode;
    QString code = emailCode;
    code[2] = state;
    return code;
}

} // namespace project
