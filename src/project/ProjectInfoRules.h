#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace project {

// The three fixed dates of a project: received, quotation deadline, tender.
struct ProjectDates {
    QDate binnenkomst;
    QDate offertes;
    QDate aanbesteding;
    friend bool operator==(const ProjectDates&, const ProjectDates&) = default;
};

// The dates a new project starts with. The quotes are due twenty days after
// today, moved to the Monday after when that is a weekend day; the tender
// follows three days after the deadline, also moved off a weekend.
ProjectDates defaultProjectDates(const QDate& today);

// The deadline and tender date that clearing the fields gives (today + 20 and
// today + 24, no weekend rule). Clearing leaves the received date alone, so
// `binnenkomst` is invalid here.
ProjectDates clearedProjectDates(const QDate& today);

// The fields that the checks before saving look at.
enum class ProjectInfoField { Name, BuildingType, TenderType, Calculator, Email, Place, PlaceList };

struct ProjectInfoInput {
    QString name;
    bool buildingTypeChosen = false;
    bool tenderTypeChosen = false;
    QString calculator;
    QString email;
    QString place;
    bool placeListShown = false; // the list of matching places is still open
};

struct ProjectInfoRefusal {
    QString message;
    ProjectInfoField field; // gets the focus
};

// The checks before saving, in their order; the first that fails is given.
// `places` are the known places (the address base's place list).
std::optional<ProjectInfoRefusal> checkProjectInfo(const ProjectInfoInput& input,
                                                   const QStringList& places);

// The places whose name contains the text, compared in upper case, in the
// order of the list.
QStringList placesContaining(const QStringList& places, const QString& text);

// True when the text is one of the places, compared without regard to case.
bool isKnownPlace(const QStringList& places, const QString& text);

} // namespace project
