#pragma once

#include <QChar>
#include <QString>

namespace project {

// The row code (`regelcode`) in column 1 of a project grid row:
//   empty            a work package (or a spare row when column 6 is empty)
//   "e" + id         a subcontractor from the address book
//   "i" + keyveld    a subcontractor that answered through the portal
//   "a" + kind + state + subcontractor code
//                    a request e-mail row of that subcontractor; kind "b" with
//                    attachments, "l" without; state "o" not sent, "v" sent,
//                    "g" downloaded, "a" rejection letter.
// So aboe1234 is an unsent e-mail with attachments to address-book
// subcontractor 1234, and alve1234 a pricing sheet mailed to it.
class RowCodes {
public:
    enum class Kind { WorkPackage, Subcontractor, Email, Other };

    static constexpr QChar AddressBook = u'e';
    static constexpr QChar Portal = u'i';
    static constexpr QChar Mail = u'a';
    static constexpr QChar WithAttachments = u'b';
    static constexpr QChar WithoutAttachments = u'l';
    static constexpr QChar NotSent = u'o';
    static constexpr QChar Sent = u'v';
    static constexpr QChar Downloaded = u'g';
    static constexpr QChar RejectionLetter = u'a';

    static Kind kind(const QString& code);
    static bool isWorkPackage(const QString& code) { return code.isEmpty(); }
    // "e" or "i".
    static bool isSubcontractor(const QString& code);
    static bool isAddressBook(const QString& code) { return code.startsWith(AddressBook); }
    static bool isPortal(const QString& code) { return code.startsWith(Portal); }
    static bool isEmail(const QString& code) { return code.startsWith(Mail); }

    // The e-mail kind (second letter) and state (third letter); a null QChar
    // when the code is too short.
    static QChar mailKind(const QString& code);
    static QChar mailState(const QString& code);
    // The first three letters: "abo", "alv", ...
    static QString prefix(const QString& code) { return code.left(3); }
    // An unsent e-mail with attachments ("abo..."): the one that attachment
    // marks extend.
    static bool isUnsentWithAttachments(const QString& code);

    // The code of the subcontractor a row belongs to: the code itself for a
    // subcontractor row, the code without its first three letters for an
    // e-mail row, empty otherwise.
    static QString subcontractorCode(const QString& code);
    // The address-book id or portal key inside a subcontractor code.
    static QString idOf(const QString& subcontractorCode) { return subcontractorCode.mid(1); }

    static QString emailCode(QChar kind, QChar state, const QString& subcontractorCode);
    // The same e-mail code with another state letter.
    static QString withState(const QString& emailCode, QChar state);

    // The address-book id in column 11 of a subcontractor row: the key
    // without the work package's eight-character code and the kind letter.
    static QString addressBookId(const QString& addressKey) { return addressKey.mid(9); }
};

} // namespace project
