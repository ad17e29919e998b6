/*
 * Searches, checks and formats the texts typed for a company's addresses, telephone number,
 * activities and memo. The functions hold no changing state: the tables they search come in as
 * arguments, and results and message texts go back to the caller, who shows them. The lines of
 * netnummers.dat pass from loadAreaCodes() through readAreaCodes() to formatTelephone(). Typed and
 * pasted telephone characters share one rule, telephoneKeyAccepted().
 */
#include "addressbook/AddressRules.h"

#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>

namespace addressbook::AddressRules {

namespace {

// Shifts only a to z, 32 code points down, so "Curaçao" becomes "CURAçAO". Both sides of a
// comparison have to go through it.
QString upperAToZ(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return out;
}

// A plain range test, because QChar::isDigit() would also accept the digits of other scripts.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

// The order matters beyond display: countryCode() ties the indexes 0, 1 and 2 to codes, and the
// company panel starts both its boxes at index 0. The list is built once, on the first call.
const QStringList& countries() {
    static const QStringList list = [] {
        // countryIndex() compares whole texts, so "Denemarken" written without the soft hyphen
        // does not find its entry.
        const QChar shy(0x00AD);
        return QStringList{
            QStringLiteral("Nederland"),
            QStringLiteral("Belgie"),
            QStringLiteral("Duitsland"),
            QStringLiteral("Albanië"),
            QStringLiteral("Andorra"),
            QStringLiteral("Armenië"),
            QStringLiteral("Azerbeid") + shy + QStringLiteral("zjan"),
            QStringLiteral("Belarus"),
            QStringLiteral("Bosnië en Herzegovina"),
            QStringLiteral("Bulgarije"),
            QStringLiteral("Cyprus"),
            QStringLiteral("Denemark") + shy + QStringLiteral("en"),
            QStringLiteral("Estland"),
            QStringLiteral("Finland"),
            QStringLiteral("Frankrijk"),
            QStringLiteral("Georgië"),
            QStringLiteral("Griekenland"),
            QStringLiteral("Hongarije"),
            QStringLiteral("Ierland"),
            QStringLiteral("IJsland"),
            QStringLiteral("Italië"),
            QStringLiteral("Kosovo"),
            QStringLiteral("Kroatië"),
            QStringLiteral("Letland"),
            QStringLiteral("Liechten") + shy + QStringLiteral("stein"),
            QStringLiteral("Litouwen"),
            QStringLiteral("Luxemburg"),
            QStringLiteral("Malta"),
            QStringLiteral("Moldavië"),
            QStringLiteral("Monaco"),
            QStringLiteral("Montenegro"),
            QStringLiteral("Noord-Macedonie"),
            QStringLiteral("Noorwegen"),
            QStringLiteral("Oekraïne"),
            QStringLiteral("Oostenrijk"),
            QStringLiteral("Polen"),
            QStringLiteral("Portugal"),
            QStringLiteral("Roemenië"),
            QStringLiteral("Rusland"),
            QStringLiteral("San Marino"),
            QStringLiteral("Servië"),
            QStringLiteral("Slovenië"),
            QStringLiteral("Slowakije"),
            QStringLiteral("Spanje"),
            QStringLiteral("Tsjechië"),
            QStringLiteral("Turkije"),
            QStringLiteral("Vaticaanstad"),
            QStringLiteral("Verenigd Koninkrijk"),
            QStringLiteral("Zweden"),
            QStringLiteral("Zwitserland"),
        };
    }();
    return list;
}

int countryIndex(const QString& name) {
    const QStringList& list = countries();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The -1 that countryIndex() gives for an unknown name ends in the default case and yields an
// empty code.
QString countryCode(int index) {
    switch (index) {
    case 0:
        return QStringLiteral("NL");
    case 1:
        return QStringLiteral("BE");
    case 2:
        return QStringLiteral("DE");
    default:
        return {};
    }
}

// An empty text is contained in every name and so returns the whole table. A name that stands in
// the table twice, with different coordinates for instance, comes out twice.
QStringList matchPlaces(const QList<Place>& places, const QString& typed) {
    const QString wanted = upperAToZ(typed);
    QStringList out;
    for (const Place& place : places) {
        if (upperAToZ(place.plaats).contains(wanted))
            out << place.plaats;
    }
    return out;
}

QString unknownPlaceMessage(const QString& typed) {
    return u'"' + typed + QStringLiteral("\" is geen (gedeeltelijke) correcte plaatsnaam");
}

// "52,37" becomes "52.37"; a text without a comma comes back unchanged.
QString coordinateText(const QString& value) {
    QString out = value;
    const qsizetype comma = out.indexOf(u',');
    if (comma >= 0)
        out[comma] = u'.';
    return out;
}

// "1234ab" and "12 34 AB" both give "1234 AB". Only the blank itself is removed, so a tab still
// counts as a character and makes the text fail.
std::optional<QString> dutchPostcode(const QString& typed) {
    QString text = typed;
    text.remove(u' ');
    if (text.size() != 6)
        return std::nullopt;
    for (int i = 0; i < 4; ++i) {
        if (!isAsciiDigit(text.at(i)))
            return std::nullopt;
    }
    for (int i = 4; i < 6; ++i) {
        if (!isAsciiLetter(text.at(i)))
            return std::nullopt;
    }
    return text.left(4) + u' ' + text.mid(4).toUpper();
}

QString postcodeRefusal(AddressKind kind) {
    return kind == AddressKind::Location
               ? QStringLiteral("de ingevoerde postcode van de vestigingsplaats is niet correct")
               : QStringLiteral("de ingevoerde postcode van het postadres is niet correct");
}

QStringList readAreaCodes(const QByteArray& bytes) {
    const QString text = platform::decodeTextFile(bytes);
    if (text.isEmpty())
        return {};
    // The text is not empty here, so the split gives at least one element and last() is valid. An
    // empty line in the middle stays in the list; formatTelephone() passes over it by its length.
    QStringList lines = text.split(u'\n');
    // The line end after the last line makes no line of its own.
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

QStringList loadAreaCodes(const QString& programFolder) {
    QFile file(QDir(programFolder).filePath(QStringLiteral("netnummers.dat")));
    // With an empty list formatTelephone() finds no code and leaves ten-digit numbers as typed.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readAreaCodes(file.readAll());
}

// Works on the digits alone, so signs and blanks in the typed text have no influence on the
// result. With the code "012" in the list, "0123456789" leaves "3456789" after the code and
// becomes "012 - 345 67 89".
TelephoneResult formatTelephone(const QString& typed, const QStringList& areaCodes) {
    if (typed.trimmed().isEmpty())
        return {TelephoneResult::Cleared, {}};
    QString digits;
    for (QChar c : typed) {
        if (isAsciiDigit(c))
            digits += c;
    }
    if (digits.isEmpty())
        return {TelephoneResult::Cleared, {}};
    // An international form such as "+31 12 345 67 89" has eleven digits and ends here, with its
    // text untouched.
    if (digits.size() != 10)
        return {TelephoneResult::AskToKeep, typed};
    for (const QString& code : areaCodes) {
        const qsizetype n = code.size();
        // The length test comes before startsWith(), as every number starts with an empty code. It
        // also keeps n within the groupings below.
        if (n < 2 || n > 5 || !digits.startsWith(code))
            continue;
        const QString rest = digits.mid(n);
        QString grouped;
        switch (n) {
        case 2: // 3-3-2
            grouped = rest.mid(0, 3) + u' ' + rest.mid(3, 3) + u' ' + rest.mid(6);
            break;
        case 3: // 3-2-2
            grouped = rest.mid(0, 3) + u' ' + rest.mid(3, 2) + u' ' + rest.mid(5);
            break;
        case 4: // 2-2-2
            grouped = rest.mid(0, 2) + u' ' + rest.mid(2, 2) + u' ' + rest.mid(4);
            break;
        default: // 2-2-1
            grouped = rest.mid(0, 2) + u' ' + rest.mid(2, 2) + u' ' + rest.mid(4);
            break;
        }
        // The first code that fits is the number's code: a number is never
        // formatted twice.
        return {TelephoneResult::Formatted, code + QStringLiteral(" - ") + grouped};
    }
    return {TelephoneResult::AsTyped, typed};
}

QString telephoneQuestion() {
    return QStringLiteral("het telefoonnummer bevat meer/minder dan 10 cijfers\n\rmoet het "
                          "gehandhaaft worden?");
}

// The dash is judged by the whole text of the field, not by the place of the cursor.
bool telephoneKeyAccepted(const QString& current, QChar typed) {
    if (typed == u'\b' || typed == u' ' || isAsciiDigit(typed))
        return true;
    if (typed == u'-')
        return !current.isEmpty() && !current.contains(u'-');
    return false;
}

// Each character is judged against the text as it stands with the earlier ones kept, so a dash
// just accepted refuses the next. Into an empty field "-012-34-5a" goes as "012-345": the first
// dash meets an empty field, the third finds one present, and the letter is refused.
QString telephoneInsertKept(const QString& before, const QString& inserted, const QString& after) {
    QString kept;
    for (const QChar c : inserted) {
        // Backspace is a key, never a character of a text.
        if (c != u'\b' && telephoneKeyAccepted(before + kept + after, c))
            kept += c;
    }
    return kept;
}

// The search runs over code and description joined without a separator, so "11grond" finds
// "21.11.11grondwerk", while the " - " of the shown entry matches nothing by itself.
ActivityMatches matchActivities(const QList<Activity>& table, const QString& search) {
    ActivityMatches out;
    if (search.trimmed().isEmpty())
        return out;
    for (const Activity& activity : table) {
        const QString joined = activity.code + activity.description;
        if (!joined.contains(search))
            continue;
        // Taken before the activity is appended, so that the size is the index it is about to get.
        if (joined == search)
            out.selected = static_cast<int>(out.activities.size());
        out.activities << activity;
        // The company panel cuts this text apart again by position, so the separator must stay
        // three characters long.
        out.entries << activity.code + QStringLiteral(" - ") + activity.description;
    }
    return out;
}

QString unknownActivityMessage(const QString& search) {
    return QStringLiteral("\" ") + search +
           QStringLiteral("\" is geen (gedeeltelijke) toegestande code of omschrijving");
}

QString duplicateActivityMessage(const QString& description) {
    return QStringLiteral("De activiteit \"") + description +
           QStringLiteral("\" is al geselecteerd");
}

// Whole entries are compared: "grond" is not found in a list that holds "grondwerk".
bool hasActivity(const QStringList& descriptions, const QString& description) {
    return descriptions.contains(description, Qt::CaseInsensitive);
}

// Counts UTF-16 units, so a character outside the basic plane counts as two. "ab", a line break
// and "cd" give 4.
int memoCount(const QString& text) {
    int n = 0;
    for (QChar c : text) {
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator && c != QChar::LineSeparator)
            ++n;
    }
    return n;
}

// The 1200 is part of the text here and does not follow memoLimit; a new limit has to be entered
// in both places.
QString memoCaption(int count) {
    return QStringLiteral("memo   ") + QString::number(count) + QStringLiteral("/1200 tekens");
}

} // namespace addressbook::AddressRules
