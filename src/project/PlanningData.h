#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace project {

// The planning dates of a project as one text (the `data` column of
// `cp_data`): for each date "#", its description, "~", the date in the
// short-date form, "~" and its planning text in the short storage form of
// the rich-text codec (nothing when it has none). The first three dates are
// always "datum binnenkomst", "uiterste datum offertes" and "datum
// aanbesteding"; the user's own dates follow.
struct PlanningRow {
    QString description;
    QString dateText;
    QString rtf; // a whole RTF document as the editor writes it; empty: no text
    friend bool operator==(const PlanningRow&, const PlanningRow&) = default;
};

// The descriptions of the three fixed dates, in their order.
const QStringList& fixedPlanningDescriptions();

QString serialisePlanningData(const std::vector<PlanningRow>& rows);

// Reads the text back. Empty records are skipped; a record without "~" is a
// description alone. Planning texts come back in the form the editor writes,
// so that saving them again stores the same text.
std::vector<PlanningRow> parsePlanningData(const QString& data);

// A planning text for storage. "#" and "~" in it (in the text or a font
// name) are written as RTF character escapes, since they separate the dates
// and their parts; the storage form never holds them raw.
QString planningTextToStored(const QString& rtf);
// The reverse, in the form the editor writes; empty stays empty.
QString planningTextFromStored(const QString& stored);

// What the planning date dialog checks before it accepts a date.
struct PlanningDateInput {
    bool newDate = true;     // a new date (else an existing one is changed)
    QString description;     // the new date's description
    QString existingCaption; // the description of the date being changed
    QDate date;
    QDate receiptDate;        // the project's "datum binnenkomst"
    QDate tenderDate;         // the project's "datum aanbesteding"
    QStringList descriptions; // the descriptions in use: the fixed three and the user's
};

// The checks in their order; the message of the first that fails.
std::optional<QString> checkPlanningDate(const PlanningDateInput& input);

} // namespace project
