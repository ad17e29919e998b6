/*
 * Loads the pick lists of the search screen, applies the rules for putting typed or picked values
 * into the criteria, and walks through the work packages of the current tab grid. A picked
 * activity travels as text: activityMatches() writes the lines offered, activityOfLine() takes a
 * line apart again and addActivity() stores the result unless it is a duplicate. The adding
 * functions change their list only when they return no refusal. The navigator works out the
 * package rows anew at each step and keeps no position of its own; the grid's current row is the
 * position.
 */
#include "addressbook/search/CriteriaEditing.h"

#include "platform/Database.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"

namespace addressbook {

using namespace project::layout;

SearchLists SearchLists::read(platform::Database& db) {
    SearchLists lists;
    platform::Query q(db);
    q << QStringLiteral("select * from `murvelin_profession_codes` order by "
                        "murvelin_profession_code");
    q.open();
    for (q.first(); !q.eof(); q.next())
        lists.activities.push_back({q.field(QStringLiteral("murvelin_profession_code")),
                                    q.field(QStringLiteral("murvelin_profession"))});
    q.clear();
    q << QStringLiteral("select distinct * from `murvelin_plaatsen` order by plaats");
    q.open();
    for (q.first(); !q.eof(); q.next())
        lists.places.push_back({q.field(QStringLiteral("plaats")),
                                q.field(QStringLiteral("location_lat")),
                                q.field(QStringLiteral("location_lng"))});
    q.clear();
    q << QStringLiteral("select naam, keyveld from `murvelin_certificaten` order by naam");
    q.open();
    for (q.first(); !q.eof(); q.next())
        lists.certificates.push_back(
            {q.field(QStringLiteral("keyveld")), q.field(QStringLiteral("naam"))});
    return lists;
}

namespace criteria {

std::optional<QString> addEntry(QStringList& list, const QString& entry) {
    // Trimming serves only the blank test. The entry is stored as typed, so " Jan" and "Jan" are
    // two entries, while "jan" after "Jan" is refused.
    if (entry.trimmed().isEmpty())
        return QStringLiteral("U dient een naam in te voeren");
    if (list.contains(entry, Qt::CaseInsensitive))
        return QStringLiteral("deze naam is al ingevoerd");
    list << entry;
    return std::nullopt;
}

QString joined(const QStringList& entries, Join join) {
    return entries.join(join == Join::And ? QStringLiteral(" en ") : QStringLiteral(" of "));
}

QString joinedActivities(const std::vector<ChosenActivity>& activities, Join join) {
    QStringList texts;
    for (const ChosenActivity& a : activities)
        texts << a.description;
    return joined(texts, join);
}

QString joinedCertificates(const std::vector<ChosenCertificate>& certificates, Join join) {
    QStringList texts;
    for (const ChosenCertificate& c : certificates)
        texts << c.name;
    return joined(texts, join);
}

QStringList placeSuggestions(const std::vector<SearchPlace>& places, const QString& typed) {
    QStringList out;
    // Every text contains the empty text, so without this test an empty box would suggest the
    // whole list.
    if (typed.isEmpty())
        return out;
    const QString upper = typed.toUpper();
    for (const SearchPlace& p : places)
        if (p.name.toUpper().contains(upper))
            out << p.name;
    return out;
}

QString pointDecimal(const QString& coordinate) {
    QString out = coordinate.trimmed();
    const qsizetype comma = out.indexOf(u',');
    if (comma >= 0)
        out[comma] = u'.';
    return out;
}

// Matches the exact name, case included, and gives the first hit. The pointer refers into places,
// so it holds only as long as that vector is neither changed nor destroyed.
const SearchPlace* findPlace(const std::vector<SearchPlace>& places, const QString& name) {
    for (const SearchPlace& p : places)
        if (p.name == name)
            return &p;
    return nullptr;
}

QStringList activityMatches(const std::vector<ActivityCode>& activities, const QString& typed) {
    QStringList out;
    if (typed.isEmpty())
        return out;
    // Code and description are joined here without the " - " of the shown line, so a match may run
    // from the end of the code into the description.
    for (const ActivityCode& a : activities)
        if ((a.code + a.description).contains(typed))
            out << a.code + QStringLiteral(" - ") + a.description;
    return out;
}

// Undoes a line of activityMatches(), which works only for codes of exactly 8 characters: in
// "12345678 - Metselwerk" positions 0 to 7 are the code, 8 to 10 the separator, and the
// description starts at 11.
ChosenActivity activityOfLine(const QString& line) {
    return {line.left(8), line.mid(11)};
}

std::optional<QString> addActivity(std::vector<ChosenActivity>& list, const ChosenActivity& a) {
    for (const ChosenActivity& chosen : list)
        if (chosen.description == a.description)
            return QStringLiteral("Activiteit \"") + a.description +
                   QStringLiteral("\" is al geselecteerd");
    list.push_back(a);
    return std::nullopt;
}

QString combinationResetText() {
    return QStringLiteral("Er is geen activiteit ingevoerd,\n\rde combinatie instelling wordt op "
                          "\"geen\"ingesteld");
}

SearchCriteria cleared(const SearchCriteria& criteria) {
    SearchCriteria c;
    c.trustedOnly = criteria.trustedOnly;
    return c;
}

} // namespace criteria

std::vector<int> WorkPackageNavigator::workPackageRows(const project::ProjectGrids& grids) {
    std::vector<int> rows;
    const project::ProjectGrids::Grid* grid = grids.get_tempgrid();
    if (!grid)
        return rows;
    QString last;
    bool any = false;
    for (int row = FirstDataRow; row < grid->rowCount(); ++row) {
        if (grid->cell(ColName, row).isEmpty())
            break;
        const QString group = grid->cell(ColGroup, row);
        // Only the group listed last is remembered: groups 1, 1, 2, 1 in consecutive rows give the
        // first, third and fourth of them. The any flag makes the first data row count even when
        // its group is empty.
        if (!any || group != last) {
            rows.push_back(row);
            last = group;
            any = true;
        }
    }
    return rows;
}

WorkPackageNavigator::Result WorkPackageNavigator::step(project::ProjectGrids& grids, Step step) {
    const QString first = QStringLiteral("U heeft de eerste activiteit al bereikt");
    const QString last = QStringLiteral("U heeft de laatste activiteit al bereikt");
    Result result;
    project::ProjectGrids::Grid* grid = grids.get_tempgrid();
    if (!grid)
        return result;
    const std::vector<int> rows = workPackageRows(grids);
    const int current = grid->currentRow();
    const QString group = grid->cell(ColGroup, current);
    // Stays -1 when the current row lies above the data rows; Next then computes 0 and lands on
    // the first package. If a group starts more than once, the last start is taken.
    int index = -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (current >= FirstDataRow &&
            grid->cell(ColGroup, rows.at(static_cast<size_t>(i))) == group)
            index = i;
    const int lastIndex = static_cast<int>(rows.size()) - 1;
    int take = -1;
    switch (step) {
    case Step::First:
        if (current == FirstDataRow)
            result.refusal = first;
        else
            take = 0;
        break;
    case Step::Previous:
        // From a row of no work package (a header row) there is nothing before.
        if (index <= 0)
            result.refusal = first;
        else
            take = index - 1;
        break;
    case Step::Next:
        if (index >= 0 && index == lastIndex)
            result.refusal = last;
        else
            take = index + 1;
        break;
    case Step::Last:
        if (index >= 0 && index == lastIndex)
            result.refusal = last;
        else
            take = lastIndex;
        break;
    }
    // A refused step arrives here with take still -1. With no packages lastIndex is -1 too, so a
    // take of 0 also ends here, giving neither row nor refusal.
    if (take < 0 || take > lastIndex)
        return result;
    result.row = rows.at(static_cast<size_t>(take));
    result.activity = {grid->cell(ColWpCode, result.row),
                       grid->cell(ColName, result.row).trimmed()};
    grids.setCurrentCell(grid->currentCol(), result.row);
    return result;
}

} // namespace addressbook
