#pragma once

#include "addressbook/SubcontractorStatus.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace addressbook {

// "en" or "of" between the chosen entries of one criterion.
enum class Join { And, Or };
// How activities and search words are combined: "geen" (each on its own,
// both must hold), "en" (both) or "of" (either).
enum class Combination { None, And, Or };
// "ongeveer" finds a stored word that contains the typed one, "exact" only
// the same word.
enum class WordMatch { Approximate, Exact };
enum class AreaOption { None, Radius, WorkArea };
// "meer dan" / "minder dan".
enum class Bound { MoreThan, LessThan };
// "groter dan" / "gelijk aan" / "kleiner dan".
enum class RatingComparison { Greater, Equal, Less };

struct ChosenActivity {
    QString code;
    QString description;

    friend bool operator==(const ChosenActivity&, const ChosenActivity&) = default;
};

struct ChosenCertificate {
    QString key; // `keyveld` of `murvelin_certificaten`
    QString name;

    friend bool operator==(const ChosenCertificate&, const ChosenCertificate&) = default;
};

// Everything the search screen holds: the criteria as the user left them.
// The numbers stay the texts of their fields; the search parses them.
struct SearchCriteria {
    QStringList names;

    AreaOption area = AreaOption::None;
    QString radiusKm = QStringLiteral("25");
    QString radiusPlace;               // `Edit2`
    QString workAreaPlace;             // `Edit3`
    bool radiusPlacePending = false;   // typed, but not taken from the suggestions
    bool workAreaPlacePending = false; // the same for the work area
    // The chosen place's coordinates (`lat2`, `lng2`), a point as decimal
    // separator; empty when the place has none.
    QString latitude;
    QString longitude;

    std::vector<ChosenActivity> activities;
    Join activityJoin = Join::And;
    Combination combination = Combination::None;

    QStringList words;
    WordMatch wordMatch = WordMatch::Approximate;
    Join wordJoin = Join::Or;

    std::vector<ChosenCertificate> certificates;
    Join certificateJoin = Join::And;

    Bound turnoverBound = Bound::MoreThan;
    QString turnover;
    Bound staffBound = Bound::MoreThan;
    QString staff;

    bool ratingOn = false;
    RatingComparison ratingComparison = RatingComparison::Greater;
    int rating = 5;

    bool trustedOnly = false;

    friend bool operator==(const SearchCriteria&, const SearchCriteria&) = default;
};

// Where a refusal sends the focus.
enum class CriteriaField { None, Names, RadiusPlace, WorkAreaPlace, Activities, Turnover, Staff };

// Why a search did not run or found nothing, in the user's words.
struct SearchRefusal {
    QString message;
    CriteriaField focus = CriteriaField::None;
    // The activities/words combination goes back to "geen".
    bool resetCombination = false;
    // Shown in a box of its own rather than the main window's information box.
    bool ownBox = false;
};

// One subcontractor found: the fields of `idgrid` after the fetch.
struct SearchHit {
    QString subcontractorId;
    QString name;
    bool trusted = false;
    SubcontractorStatus status = SubcontractorStatus::Unmanaged;
    QString city;
    QString phone;
    QString email;
    QString keyveld;
    QString locationCountry;
    QString mailCountry;

    // "19", "22", "23" or "24".
    QString statusCode() const;
    // The trusted flag ("0" trusted, "1" not), the status code and the name.
    QString sortKey() const;
};

struct SearchOutcome {
    std::optional<SearchRefusal> refusal;
    std::vector<SearchHit> hits; // trusted first, then by status, then by name
};

// The texts of the refusals, as the search shows them.
namespace searchtexts {
QString noCriterion();
QString noActivityForCombination();
QString noWordForCombination();
QString radiusPlaceEmpty();
QString workAreaPlaceEmpty();
QString placeNotTaken();
QString nothingFound();
QString noCoordinates(const QString& place);
QString notANumber(const QString& what);
} // namespace searchtexts

// Finds subcontractors in the shared address book. The filters run in the
// database as one statement, so that a search over the whole address book
// never fetches more than the rows it finds; whatever the user typed goes
// into it quoted (and, in LIKE patterns, with its wildcards escaped), and the
// numbers go in only after they were read as numbers.
class SubcontractorSearch {
public:
    SubcontractorSearch(platform::Database& db, QString ownContractorId);

    // The checks made before anything is read, in the order the screen
    // makes them; nothing when the criteria can be searched.
    static std::optional<SearchRefusal> validate(const SearchCriteria& criteria);

    // Checks, searches and sorts. A refusal (also "nothing found") comes back
    // in the outcome; a failing statement throws platform::DatabaseError.
    SearchOutcome run(const SearchCriteria& criteria,
                      const QDateTime& now = QDateTime::currentDateTime());

    // The statement that run() sends, for those who want to see it (the
    // benchmark hands it to the command-line client); empty for criteria that
    // validate() refuses and for those that filter nothing.
    QString statement(const SearchCriteria& criteria,
                      const QDateTime& now = QDateTime::currentDateTime()) const;

    // Orders hits as the result sheet lists them.
    static void sort(std::vector<SearchHit>& hits);

    // A LIKE pattern that finds text literally anywhere in a value.
    static QString containsPattern(const QString& text);

private:
    platform::Database& db_;
    QString own_;
};

} // namespace addressbook
