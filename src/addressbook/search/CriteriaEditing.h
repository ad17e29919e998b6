#pragma once

#include "addressbook/search/SubcontractorSearch.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {
class Database;
}

namespace project {
class ProjectGrids;
}

namespace addressbook {

// A place of the place list, its coordinates as stored (perhaps with a
// decimal comma).
struct SearchPlace {
    QString name;
    QString latitude;
    QString longitude;
};

struct ActivityCode {
    QString code;
    QString description;
};

// What the pickers of the search screen choose from, read when it opens.
struct SearchLists {
    std::vector<ActivityCode> activities;        // by code
    std::vector<SearchPlace> places;             // by name
    std::vector<ChosenCertificate> certificates; // by name

    // Three statements. Throws platform::DatabaseError.
    static SearchLists read(platform::Database& db);
};

// The rules of the pick panels, without the panels.
namespace criteria {

// Adds a name or search word to its list: a blank one is refused with "U
// dient een naam in te voeren", one already there (whatever its case) with
// "deze naam is al ingevoerd". Gives the refusal, or nothing when added.
std::optional<QString> addEntry(QStringList& list, const QString& entry);

// The entries joined as the read-only fields show them: " of " for names,
// " en " or " of " for the others.
QString joined(const QStringList& entries, Join join);
QString joinedActivities(const std::vector<ChosenActivity>& activities, Join join);
QString joinedCertificates(const std::vector<ChosenCertificate>& certificates, Join join);

// The places whose name contains typed, whatever the case; nothing for an
// empty text.
QStringList placeSuggestions(const std::vector<SearchPlace>& places, const QString& typed);
// The coordinate of a place as the radius search reads it: the first comma
// a point.
QString pointDecimal(const QString& coordinate);
const SearchPlace* findPlace(const std::vector<SearchPlace>& places, const QString& name);

// "code - description" for every activity whose code and description
// together contain typed (case counts); nothing for an empty text.
QStringList activityMatches(const std::vector<ActivityCode>& activities, const QString& typed);
// A line of the match list back into code (its first 8 characters) and
// description (from the 12th character on).
ChosenActivity activityOfLine(const QString& line);
// Adds an activity: "Activiteit "<description>" is al geselecteerd" when its
// description is chosen already.
std::optional<QString> addActivity(std::vector<ChosenActivity>& list, const ChosenActivity& a);

// The message and the reset when the activities are cleared while the
// combination is not "geen".
QString combinationResetText();

// Clearing ("leegmaken"): everything to its default except the trusted box.
SearchCriteria cleared(const SearchCriteria& criteria);

} // namespace criteria

// The work packages of the current tab's project grid, for the search
// screen's "eerste/vorige/volgende/laatste activiteit".
class WorkPackageNavigator {
public:
    enum class Step { First, Previous, Next, Last };

    struct Result {
        QString refusal; // "U heeft de eerste/laatste activiteit al bereikt"
        int row = -1;    // the work package taken
        ChosenActivity activity;
    };

    // The rows that start a work package: from row 10 down to the first row
    // with an empty column 6, each row whose group differs from the group
    // listed last.
    static std::vector<int> workPackageRows(const project::ProjectGrids& grids);

    // Takes a step from the current row of the current tab grid and, when it
    // lands, selects the package's row in every tab grid.
    static Result step(project::ProjectGrids& grids, Step step);
};

} // namespace addressbook
