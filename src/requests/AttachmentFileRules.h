#pragma once

#include <QChar>
#include <QString>
#include <optional>

namespace requests {

// What happens to the name of a file the user links to a document tab or an
// attachment. The portal cannot take certain characters in a file name, so the
// program offers to adapt the name. The file on disk is never renamed: the
// adapted name is only what the grid shows and what the portal stores it
// under, and the real path stays with the attachment so that it can be read.
class AttachmentFileRules {
public:
    // Which list of special characters applies: the attachment dialog also
    // refuses "+", the one-file tab dialog does not.
    enum class PlusSign { Special, Allowed };

    // The first special character of `name` (folder included), if any:
    // "+" (when it counts) and the Windows-1252 letters 204 to 255 except
    // 208, 215, 240, 247 and 254.
    static std::optional<QChar> zoek_speciaal_teken(const QString& name, PlusSign plus);
    // Replaces every accented letter of the table by its plain form; "+"
    // becomes "A" when it counts as special. Þ stays as it is.
    static QString vervang_accenten(const QString& name, PlusSign plus);

    // The questions, as the user sees them.
    static QString specialCharacterQuestion(QChar special);
    static QString specialCharactersQuestion();
    static QString apostropheQuestion(const QString& program = QStringLiteral("Vorplando"));
    static QString ampersandQuestion();

    // The apostrophe rule goes first: a name with both characters gets only
    // that one.
    enum class NameRule { None, Apostrophe, Ampersand };
    static NameRule nameRuleFor(const QString& fullName);
    // The adapted name, without folder, that the rule makes of the file name.
    static QString adaptedName(const QString& fullName, NameRule rule);

    // The name a one-file tab shows for its file:
    //   tab (file) d.d. 12-3-2024   when the revision is a date
    //   tab (file) rev. B           when it is other text
    //   tab (file)                  when it is empty
    static QString shownTabName(const QString& tabName, const QString& fileName,
                                const QString& revision);

    // The drawing number after `previous`: its first run of digits plus one,
    // as wide as the run was (A-009 gives A-010, K99 gives K100); nothing
    // when `previous` has no digits.
    static std::optional<QString> nextDrawingNumber(const QString& previous);
    static QString noNumericMarkMessage() {
        return QStringLiteral("de voorafgaande bijlage heeft geen numerieke markering");
    }
};

} // namespace requests
