#pragma once

#include "platform/Database.h"
#include "tender/planning/PlanningSettings.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tender {

// A project of the company as the chart lists it (`cp_data`).
struct ChartProject {
    QString key;  // project_keyveld
    QString data; // the planning dates
    QString projectno;
    QString projectnaam;
    QString calculator;
    QDate datumBinnen;
    QDate datumAanbesteding;
    std::vector<QDate> weekends;      // extra working days
    std::vector<QDate> geenWerkdagen; // days off within the bar
};

// The pictures a day cell of a project can show.
enum ChartImage {
    noImage = -1,
    imgBar = 0,
    imgTender = 1,
    imgQuestions = 2,
    imgOtherDate = 3,
    imgQuotes = 4,
    imgBriefing = 5,
};

// One day column: its date and the holiday or company day off on it.
struct ChartDay {
    QDate date;
    QString offName;
    bool isWeekend() const { return date.dayOfWeek() >= Qt::Saturday; }
    bool isWorkingDay() const { return offName.isEmpty() && !isWeekend(); }
};

// A run of day columns under one label (a month, a week or a year).
struct ChartRun {
    int first;
    int count;
    QString label;
    friend bool operator==(const ChartRun&, const ChartRun&) = default;
};

struct ChartOptions {
    QDate today;
    int dayCount = 60;
    bool showWeekends = false;
    bool weekCalendar = true;
};

// The open project as the main window knows it.
struct OpenProjectRef {
    QString key; // empty: no project open
    QString name;
};

// The calculation planning: the coming days against the company's open
// tenders, with a bar over each project's working days from receipt to tender
// and the pictures of its planning dates. Days of the open project switched
// on or off are kept by the chart until they are stored, also when it is
// built again (after a dialog it opened, or another view).
class PlanningChart {
public:
    void build(const ChartOptions& options, const std::vector<DayOffPeriod>& periods,
               const std::vector<ChartProject>& projects);

    const std::vector<ChartDay>& days() const { return days_; }
    // The day column of a date; -1 when the chart has none.
    int dayIndex(const QDate& date) const;
    // Row 1: months or ISO weeks; row 0: years.
    const std::vector<ChartRun>& headerRuns() const { return headerRuns_; }
    const std::vector<ChartRun>& yearRuns() const { return yearRuns_; }

    int rowCount() const { return static_cast<int>(rows_.size()); }
    const ChartProject& row(int index) const {
        return rows_.at(static_cast<size_t>(index)).project;
    }
    int image(int row, int day) const;
    // The name of the planning date of the row on that day; empty when none.
    QString planningDateName(int row, int day) const;

    // Switches one day of the open project on or off; the refusal to show, or
    // nothing. row -1: a row without a project; day -1: no day column.
    std::optional<QString> switchDay(int row, int day, const OpenProjectRef& open);
    // Switches several selected days, (row, day) each, in turn, without the
    // messages of a single day: a cell without a project or a day column, on
    // a planning date or outside the receipt-to-tender range is passed over;
    // a cell of another project than the open one ends the whole switch.
    // The days follow their lists: a working day not yet off goes off, any
    // other comes back; a weekend day or holiday not yet extra becomes one,
    // an extra one goes back.
    void switchDays(const std::vector<std::pair<int, int>>& cells, const OpenProjectRef& open);

    // The open project's switched lists, when any day was switched since the
    // last store.
    bool hasPendingChanges() const { return pending_.has_value(); }
    const ChartProject* pendingProject() const { return pending_ ? &*pending_ : nullptr; }
    void changesStored() { pending_.reset(); }

private:
    struct Row {
        ChartProject project;
        std::vector<int> images;
    };
    void paintRow(Row& row) const;

    ChartOptions options_;
    std::vector<ChartDay> days_;
    std::vector<ChartRun> headerRuns_;
    std::vector<ChartRun> yearRuns_;
    std::vector<Row> rows_;
    std::optional<ChartProject> pending_;
};

// The company's `cp_data` rows, and the store of the open project's two day
// lists (with the company condition, on that project's row only).
class PlanningChartStore {
public:
    PlanningChartStore(platform::Database& db, QString contractorId)
        : db_(db), contractorId_(std::move(contractorId)) {}
    std::vector<ChartProject> load() const;
    void saveDays(const ChartProject& project) const;

private:
    platform::Database& db_;
    QString contractorId_;
};

} // namespace tender
