#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace addressbook {

// A Dutch place of the place table, with its coordinates as text.
struct Place {
    QString plaats;
    QString location_lat;
    QString location_lng;
};

// An activity (work package code) of the activity table.
struct Activity {
    QString code;        // 8 characters, "21.11.11"
    QString description; // "grondwerk"
};

// Which address of a record a rule speaks of.
enum class AddressKind { Location, Postal };

// The rules for entering a subcontractor's company data, shared by the
// windows that edit one. Dutch addresses are treated strictly; every other
// country's address is taken as typed.
namespace AddressRules {

// The 50 countries of the country boxes, in their order. Three names carry a
// soft hyphen (U+00AD) as they always have in stored records.
const QStringList& countries();
inline const QString dutch() {
    return QStringLiteral("Nederland");
}
// The entry whose text equals name without regard to case; -1 for none.
int countryIndex(const QString& name);
// "NL", "BE" or "DE" for the first three entries, else empty.
QString countryCode(int index);

// The places whose name contains the typed text, compared with the letters
// a to z upper-cased (other characters as they are), in table order.
QStringList matchPlaces(const QList<Place>& places, const QString& typed);
// `"text" is geen (gedeeltelijke) correcte plaatsnaam`
QString unknownPlaceMessage(const QString& typed);
// A coordinate as stored: the first comma becomes a point.
QString coordinateText(const QString& value);

// A Dutch postcode in its stored form ("1234 AB"), or nothing when the text,
// without its blanks, is not four digits and two letters.
std::optional<QString> dutchPostcode(const QString& typed);
QString postcodeRefusal(AddressKind kind);

// The area codes of netnummers.dat: its lines as they stand (a CR before the
// line end is no part of the line), UTF-8 or else Windows-1252.
QStringList readAreaCodes(const QByteArray& bytes);
// netnummers.dat of the program folder; empty when there is none.
QStringList loadAreaCodes(const QString& programFolder);

// What becomes of a Dutch telephone number typed into the company data.
struct TelephoneResult {
    enum Kind {
        Cleared,   // nothing but blanks, dashes or other signs: the field is emptied
        Formatted, // ten digits with a known area code: text is the formatted number
        AsTyped,   // ten digits without a known area code: kept as typed
        AskToKeep, // not ten digits: the user is asked whether to keep it as typed
    } kind;
    QString text;
};
// The area code is the first of the list that the ten digits begin with;
// only codes of 2 to 5 characters count.
TelephoneResult formatTelephone(const QString& typed, const QStringList& areaCodes);
// "het telefoonnummer bevat meer/minder dan 10 cijfers" ... "moet het gehandhaaft worden?"
QString telephoneQuestion();
// Whether a typed character may go into the telephone field that now holds
// current: digits, blank and Backspace always; "-" only into a field that
// is not empty and has no "-" yet.
bool telephoneKeyAccepted(const QString& current, QChar typed);
// What a telephone field keeps of a text pasted or dropped between `before`
// and `after`: its characters judged one by one as typed ones, the refused
// ones dropped.
QString telephoneInsertKept(const QString& before, const QString& inserted, const QString& after);

// The activity picker: every activity whose code followed by its description
// contains search (case-sensitive), as "code - description". selected is the
// entry whose code and description equal the search, else 0.
struct ActivityMatches {
    QList<Activity> activities;
    QStringList entries;
    int selected = 0;
};
ActivityMatches matchActivities(const QList<Activity>& table, const QString& search);
QString unknownActivityMessage(const QString& search);
QString duplicateActivityMessage(const QString& description);
// Whether descriptions already holds description, without regard to case.
bool hasActivity(const QStringList& descriptions, const QString& description);

// The memo: its count of characters without line breaks, its limit and the
// caption of its group.
constexpr int memoLimit = 1200;
int memoCount(const QString& text);
QString memoCaption(int count);
inline QString memoPlaceholder() {
    return QStringLiteral("voer hier uw tekst in");
}

} // namespace AddressRules

} // namespace addressbook
