/*
 * Finds characters in a file name that are not accepted, words the question put to the user about
 * them and works out the adapted name; it also makes tab captions and the next drawing number.
 * Accents and "+" go through one pair of methods, which find and replace by character code, while
 * the apostrophe and the ampersand go through a rule that is chosen first and then applied.
 * Nothing here keeps state or touches a file: strings go in and new strings come out.
 */
#include "requests/AttachmentFileRules.h"

#include "platform/Dates.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace requests {

namespace {

// Lines of a question are separated by a line feed and a carriage return,
// in that order, as the message boxes have always shown them.
const QString Break = QStringLiteral("\n\r");

// The Windows-1252 code of a character; characters that page lacks become
// "?", which is no special character.
int windows1252Code(QChar c) {
    const char16_t u = c.unicode();
    // These ranges have the same code in Unicode and in Windows-1252. The letters that page holds
    // at 128 to 159 also end as "?", which changes no answer, since isSpecialCode takes no letter
    // below 204.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    return '?';
}

bool isSpecialCode(int code, AttachmentFileRules::PlusSign plus) {
    if (code == '+')
        return plus == AttachmentFileRules::PlusSign::Special;
    if (code < 204 || code > 255)
        return false;
    return code != 208 && code != 215 && code != 240 && code != 247 && code != 254;
}

// Gives one letter for one letter, so a name keeps its length: ß becomes a single s. A null QChar
// means there is no plain form and the caller keeps the character. The table starts at 192, below
// the first special code 204, so É (201) is replaced too although it does not count as special.
QChar plainLetter(char16_t u) {
    if (u >= 192 && u <= 198)
        return u'A';
    if (u == 199)
        return u'C';
    if (u >= 200 && u <= 203)
        return u'E';
    if (u >= 204 && u <= 207)
        return u'I';
    if (u == 209)
        return u'N';
    if ((u >= 210 && u <= 214) || u == 216)
        return u'O';
    if (u >= 217 && u <= 220)
        return u'U';
    if (u == 221)
        return u'Y';
    if (u == 223)
        return u's';
    if (u >= 224 && u <= 230)
        return u'a';
    if (u == 231)
        return u'c';
    if (u >= 232 && u <= 235)
        return u'e';
    if (u >= 236 && u <= 239)
        return u'i';
    if (u == 241)
        return u'n';
    if ((u >= 242 && u <= 246) || u == 248)
        return u'o';
    if (u >= 249 && u <= 252)
        return u'u';
    if (u == 253 || u == 255)
        return u'y';
    return QChar();
}

} // namespace

std::optional<QChar> AttachmentFileRules::zoek_speciaal_teken(const QString& name, PlusSign plus) {
    for (const QChar c : name)
        if (isSpecialCode(windows1252Code(c), plus))
            return c;
    return std::nullopt;
}

QString AttachmentFileRules::vervang_accenten(const QString& name, PlusSign plus) {
    QString out = name;
    for (QChar& c : out) {
        // Handled here because plainLetter has no entry for "+"; when "+" is allowed it falls
        // through and stays.
        if (c == u'+' && plus == PlusSign::Special) {
            c = u'A';
            continue;
        }
        const QChar plain = plainLetter(c.unicode());
        if (!plain.isNull())
            c = plain;
    }
    return out;
}

QString AttachmentFileRules::specialCharacterQuestion(QChar special) {
    return QStringLiteral("de bestandsnaam bevat het speciale teken \"") + special +
           QStringLiteral("\"") + Break + QStringLiteral("dit is niet toegestaan,") + Break +
           QStringLiteral("Moet Vorplando de naam aanpassen?");
}

QString AttachmentFileRules::specialCharactersQuestion() {
    return QStringLiteral("de bestandsnaam bevat een of meer speciale tekens ") + Break +
           QStringLiteral("dit is niet toegestaan,") + Break +
           QStringLiteral("Moet Vorplando de naam aanpassen?");
}

QString AttachmentFileRules::apostropheQuestion(const QString& program) {
    return QStringLiteral("dit bestand bevat het teken ',") + Break +
           QStringLiteral("dit is niet toegestaan,") + Break + QStringLiteral("Moet ") + program +
           QStringLiteral(" de naam aanpassen?");
}

QString AttachmentFileRules::ampersandQuestion() {
    return QStringLiteral("dit bestand bevat het teken &,") + Break +
           QStringLiteral("dit is niet toegestaan,") + Break +
           QStringLiteral("Moet Vorplando de naam aanpassen?");
}

// Looks at the whole path and picks one rule, which adaptedName then applies to the file name
// alone. "R&D's plan.pdf" gets the apostrophe rule and becomes "R&Ds plan.pdf", with its ampersand
// kept; "R&D.pdf" becomes "RenD.pdf".
AttachmentFileRules::NameRule AttachmentFileRules::nameRuleFor(const QString& fullName) {
    if (fullName.contains(u'\''))
        return NameRule::Apostrophe;
    if (fullName.contains(u'&'))
        return NameRule::Ampersand;
    return NameRule::None;
}

QString AttachmentFileRules::adaptedName(const QString& fullName, NameRule rule) {
    QString name = QFileInfo(fullName).fileName();
    switch (rule) {
    case NameRule::Apostrophe:
        name.remove(u'\'');
        break;
    case NameRule::Ampersand:
        name.replace(u'&', QStringLiteral("en"));
        break;
    case NameRule::None:
        break;
    }
    return name;
}

QString AttachmentFileRules::shownTabName(const QString& tabName, const QString& fileName,
                                          const QString& revision) {
    const QString base = tabName + QStringLiteral(" (") + fileName + QStringLiteral(")");
    // Trimmed only to decide between empty, date and other text; the caption gets the revision as
    // it was typed, blanks included.
    const QString trimmed = revision.trimmed();
    if (trimmed.isEmpty())
        return base;
    if (platform::parseShortDate(trimmed).isValid())
        return base + QStringLiteral(" d.d. ") + revision;
    return base + QStringLiteral(" rev. ") + revision;
}

std::optional<QString> AttachmentFileRules::nextDrawingNumber(const QString& previous) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    const QRegularExpressionMatch m = digits.match(previous);
    if (!m.hasMatch())
        return std::nullopt;
    const QString run = m.captured();
    // The run may be longer than any integer type; add one digit by digit.
    QString next = run;
    // Adds one from the right: each trailing 9 turns into 0 and carries to the left. In "009" the
    // last digit becomes 0 and the middle one 1, giving "010". In "99" the carry runs off the
    // front, i ends at -1 and a 1 is put before "00", giving "100".
    int i = next.size() - 1;
    while (i >= 0 && next[i] == u'9') {
        next[i] = u'0';
        --i;
    }
    if (i < 0)
        next.prepend(u'1');
    else
        next[i] = QChar(next[i].unicode() + 1);
    QString out = previous;
    // Only the first run is replaced and the text around it stays, so "A1-09" gives "A2-09".
    out.replace(m.capturedStart(), m.capturedLength(), next);
    return out;
}

} // namespace requests
