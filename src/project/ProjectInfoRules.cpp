/*
 * Works out a project's starting dates and decides whether the entered project data may be saved.
 * It keeps no state: today's date and the place list come in as arguments. checkProjectInfo stops
 * at the first check that fails and ends with isKnownPlace, which wants a whole name, while
 * placesContaining finds places by a part of theirs.
 */
#include "project/ProjectInfoRules.h"

#include "core/NameRules.h"

namespace project {

namespace {

// A date on a Saturday or Sunday moves to the Monday after it.
QDate offWeekend(const QDate& date) {
    switch (date.dayOfWeek()) {
    case Qt::Saturday:
        return date.addDays(2);
    case Qt::Sunday:
        return date.addDays(1);
    default:
        return date;
    }
}

} // namespace

// The tender counts from the deadline after that has moved, so a shift of the first carries into
// the second. From a Monday, day 20 is a Sunday: the deadline becomes Monday, day 21, and the
// tender Thursday, day 24. From a Thursday, the deadline stays on Wednesday, day 20, and the
// tender moves from Saturday to Monday, day 25.
ProjectDates defaultProjectDates(const QDate& today) {
    ProjectDates dates;
    dates.binnenkomst = today;
    dates.offertes = offWeekend(today.addDays(20));
    dates.aanbesteding = offWeekend(dates.offertes.addDays(3));
    return dates;
}

ProjectDates clearedProjectDates(const QDate& today) {
    ProjectDates dates;
    dates.offertes = today.addDays(20);
    // Counted from today and not from the deadline above, so the two are always four days apart.
    dates.aanbesteding = today.addDays(24);
    return dates;
}

std::optional<ProjectInfoRefusal> checkProjectInfo(const ProjectInfoInput& input,
                                                   const QStringList& places) {
    using F = ProjectInfoField;
    if (input.name.trimmed().isEmpty())
        return ProjectInfoRefusal{QStringLiteral("U dient een projectnaam op te geven"), F::Name};
    // The name becomes the project's folder and pointer file.
    if (const auto refusal = core::fileNameRefusal(input.name))
        return ProjectInfoRefusal{*refusal, F::Name};
    if (!input.buildingTypeChosen)
        return ProjectInfoRefusal{QStringLiteral("U dient een bouwtype op te geven"),
                                  F::BuildingType};
    if (!input.tenderTypeChosen)
        return ProjectInfoRefusal{QStringLiteral("U dient een aanbestedingstype op te geven"),
                                  F::TenderType};
    if (input.calculator.trimmed().isEmpty())
        return ProjectInfoRefusal{QStringLiteral("U dient de naam van de calculator op te geven"),
                                  F::Calculator};
    if (input.email.trimmed().isEmpty())
        return ProjectInfoRefusal{
            QStringLiteral("U dient het e-mailadres van de calculator op te geven"), F::Email};
    if (input.place.trimmed().isEmpty())
        return ProjectInfoRefusal{
            QStringLiteral("U dient de bouwplaats van het project op te geven"), F::Place};
    // Comes before the lookup: while the list is open, even a known place is refused.
    if (input.placeListShown)
        return ProjectInfoRefusal{
            QStringLiteral("U dient een bouwplaats uit de lijst te selecteren"), F::PlaceList};
    if (!isKnownPlace(places, input.place))
        return ProjectInfoRefusal{QStringLiteral("de ingevoerde bouwplaats bestaat niet"),
                                  F::Place};
    return std::nullopt;
}

// An empty text is contained in every name and so gives the whole list.
QStringList placesContaining(const QStringList& places, const QString& text) {
    const QString wanted = text.toUpper();
    QStringList result;
    for (const QString& place : places)
        if (place.toUpper().contains(wanted))
            result << place;
    return result;
}

bool isKnownPlace(const QStringList& places, const QString& text) {
    for (const QString& place : places)
        if (place.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace project
