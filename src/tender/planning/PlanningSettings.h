#pragma once

#include "platform/Database.h"
#include "tender/planning/Holidays.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

namespace tender {

// A period of days off of the company, as stored: the year under which it was
// entered (the dates may lie in another year), its description and its first
// and last day in the stored form dd-mm-yyyy.
struct DayOffPeriod {
    QString jaar;
    QString omschrijving;
    QString startdatum;
    QString einddatum;
    friend bool operator==(const DayOffPeriod&, const DayOffPeriod&) = default;
};

// The planning settings of a company (`cp_instellingen`).
struct PlanningSettings {
    bool stored = false; // the company has a row
    std::vector<DayOffPeriod> periods;
    int weekends = 1;  // 0 weekend days shown, 1 not shown
    int weekMaand = 1; // 0 months, 1 weeks
};

// `vakantiedagen`: one line per period, "jaar@omschrijving@start@einde@",
// each line ended by CR LF. A field not followed by "@" reads as empty; blank
// lines are passed over.
std::vector<DayOffPeriod> parseVakantiedagen(const QString& text);
QString serialiseVakantiedagen(const std::vector<DayOffPeriod>& periods);

// A date in the stored form dd-mm-yyyy (one-digit day and month accepted);
// invalid for anything else.
QDate parseDayMonthYear(const QString& text);
QString formatDayMonthYear(const QDate& date);

// The periods entered under the year, in their order.
std::vector<DayOffPeriod> periodsOfYear(const std::vector<DayOffPeriod>& periods, int year);
// Replaces the periods entered under the year by the given ones (appended at
// the end); those of other years stay as they are.
void replacePeriodsOfYear(std::vector<DayOffPeriod>& periods, int year,
                          const std::vector<DayOffPeriod>& ofYear);

// What the days-off dialog is doing.
enum class PeriodDialogMode { New = 0, Carnival = 1, Change = 2 };

// The dialog's field that a refusal puts the focus on.
enum class PeriodField { Description, EndDate };

struct PeriodRefusal {
    QString message;
    PeriodField field;
};

// The checks of "Invoeren" in their order: a description, an end not before
// the start, and a description not yet used in the shown year (any letter case
// for a new period; for a changed one, exactly the same text on another row).
// shownDescriptions are the descriptions of the shown year's periods;
// selectedIndex is the changed period's position among them.
std::optional<PeriodRefusal> checkPeriod(PeriodDialogMode mode, const QString& description,
                                         const QDate& start, const QDate& end,
                                         const QStringList& shownDescriptions,
                                         int selectedIndex = -1);

// The carnival proposal of a year: the Monday to the Wednesday before Lent.
std::pair<QDate, QDate> carnivalOf(int year);

// The name of every day off from first to last: the public holidays, replaced
// where a company period covers the day (periods of every year count; a period
// whose dates cannot be read is passed over).
QMap<QDate, QString> daysOffBetween(const QDate& first, const QDate& last,
                                    const std::vector<DayOffPeriod>& periods);

// A project's extra working days or days off (`cp_data`.`weekends`,
// `geen_werkdagen`): dates dd-mm-yyyy each followed by ";". Text after the
// last ";" and dates that cannot be read are passed over.
std::vector<QDate> parseDayList(const QString& text);
QString serialiseDayList(const std::vector<QDate>& days);

// The company's row of `cp_instellingen`.
class PlanningSettingsStore {
public:
    PlanningSettingsStore(platform::Database& db, QString contractorId)
        : db_(db), contractorId_(std::move(contractorId)) {}

    PlanningSettings load() const;
    // Updates the company's row, or inserts it when it has none.
    void save(const PlanningSettings& settings) const;

private:
    platform::Database& db_;
    QString contractorId_;
};

} // namespace tender
