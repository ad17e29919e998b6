/*
 * Lays the coming calendar days against a company's tenders and decides which picture a project
 * shows on a day. PlanningChartStore reads the projects from `cp_data`; build turns them, with the
 * options and the company's days off, into day columns, header runs and painted rows, which the
 * accessors answer by index. switchDay and switchDays change a project's day lists and its
 * pictures together and leave a copy in pending_. build lays that copy over freshly loaded rows,
 * so a switch outlives a rebuild until changesStored is called.
 */
#include "tender/planning/PlanningChart.h"

#include "platform/Dates.h"
#include "project/PlanningData.h"

#include <algorithm>

namespace tender {

namespace {

// A planning date's text: the short-date form the project information writes,
// or the stored dd-mm-yyyy form.
QDate planningDate(const QString& text) {
    const QDate stored = parseDayMonthYear(text);
    // The stored form is tried first, so 01-02-2024 is 1 February whatever the short-date form
    // would make of it.
    return stored.isValid() ? stored : platform::parseShortDate(text);
}

// The description must match exactly, letter case included; other text falls to imgOtherDate. The
// receipt date gets no picture, so paintRow leaves the bar in view on that day.
int imageForPlanningDate(const QString& name) {
    if (name == u"datum binnenkomst")
        return noImage;
    if (name == u"datum aanbesteding")
        return imgTender;
    if (name == u"uiterste datum offertes")
        return imgQuotes;
    if (name == u"uiterste datum vragen indienen")
        return imgQuestions;
    if (name == u"aanwijzing")
        return imgBriefing;
    return imgOtherDate;
}

bool contains(const std::vector<QDate>& days, const QDate& day) {
    return std::find(days.begin(), days.end(), day) != days.end();
}

// Erasing before appending keeps a day in the list at most once, even when the stored text held it
// twice. New days go to the end, so the lists are not sorted.
void toggle(std::vector<QDate>& days, const QDate& day, bool present) {
    std::erase(days, day);
    if (present)
        days.push_back(day);
}

// Where a day stands for switching in a project: only a day on its time line,
// from receipt to tender, that is none of its planning dates switches.
enum class DayPlace { Switchable, OffTimeline, PlanningDate };

// The first and third planning rows are taken by position as receipt and tender; fewer than three
// rows, or an unreadable date in either, puts the whole calendar off the time line. Both ends are
// inclusive but are planning dates themselves: with receipt 3 June and tender 20 June, 2 June is
// OffTimeline, 3 June PlanningDate and 4 June Switchable if no other planning date falls on it.
DayPlace dayPlace(const ChartProject& chartProject, const QDate& date) {
    const std::vector<project::PlanningRow> dates = project::parsePlanningData(chartProject.data);
    const QDate receipt = dates.size() > 0 ? planningDate(dates[0].dateText) : QDate();
    const QDate tender = dates.size() > 2 ? planningDate(dates[2].dateText) : QDate();
    if (!receipt.isValid() || !tender.isValid() || date < receipt || date > tender)
        return DayPlace::OffTimeline;
    if (std::any_of(dates.begin(), dates.end(), [&](const project::PlanningRow& d) {
            return planningDate(d.dateText) == date;
        }))
        return DayPlace::PlanningDate;
    return DayPlace::Switchable;
}

// A working day goes off (`workingDayOff`) or comes back; a weekend or holiday
// becomes an extra working day, or an extra one stops being one.
void switchOneDay(ChartProject& chartProject, int& image, const ChartDay& day, bool workingDayOff) {
    // The working-day branch follows workingDayOff; the other ignores it and goes by the weekends
    // list. A Saturday not in that list is added and gets the bar; a second switch removes it
    // again.
    if (day.isWorkingDay()) {
        image = workingDayOff ? noImage : imgBar;
        toggle(chartProject.geenWerkdagen, day.date, workingDayOff);
    } else {
        const bool extra = !contains(chartProject.weekends, day.date);
        image = extra ? imgBar : noImage;
        toggle(chartProject.weekends, day.date, extra);
    }
}

} // namespace

void PlanningChart::build(const ChartOptions& options, const std::vector<DayOffPeriod>& periods,
                          const std::vector<ChartProject>& projects) {
    options_ = options;
    days_.clear();
    headerRuns_.clear();
    yearRuns_.clear();
    rows_.clear();
    if (!options.today.isValid())
        return;
    // dayCount counts columns, not calendar days: five columns from a Friday with weekends hidden
    // are Friday and the next Monday to Thursday.
    for (QDate day = options.today; static_cast<int>(days_.size()) < options.dayCount;
         day = day.addDays(1)) {
        if (!options.showWeekends && day.dayOfWeek() >= Qt::Saturday)
            continue;
        days_.push_back({day, QString()});
    }
    if (days_.empty())
        return;
    const auto offNames = daysOffBetween(days_.front().date, days_.back().date, periods);
    for (ChartDay& day : days_)
        day.offName = offNames.value(day.date);

    // A run grows until its label changes, and the empty test comes first so that index i - 1 is
    // not read for the first column. A chart starting on a Wednesday opens with a short run for
    // that week. Year runs follow the calendar year, not the ISO one: Monday 30 December 2024
    // starts week 1 but stands under 2024.
    for (int i = 0; i < static_cast<int>(days_.size()); ++i) {
        const QDate date = days_[static_cast<size_t>(i)].date;
        const bool newRun =
            headerRuns_.empty() ||
            (options.weekCalendar ? date.dayOfWeek() == Qt::Monday
                                  : date.month() != days_[static_cast<size_t>(i - 1)].date.month());
        if (newRun)
            headerRuns_.push_back(
                {i, 1,
                 options.weekCalendar ? QString::number(WeekNum(date)) : monthName(date.month())});
        else
            ++headerRuns_.back().count;
        if (yearRuns_.empty() || date.year() != days_[static_cast<size_t>(i - 1)].date.year())
            yearRuns_.push_back({i, 1, QString::number(date.year())});
        else
            ++yearRuns_.back().count;
    }

    for (const ChartProject& stored : projects) {
        if (!stored.datumAanbesteding.isValid() || stored.datumAanbesteding < days_.front().date)
            continue;
        Row row{stored, {}};
        // Just the two day lists come from the pending copy; name, dates and planning text stay as
        // loaded. This must happen before paintRow, which draws from those lists.
        if (pending_ && pending_->key == stored.key) {
            row.project.weekends = pending_->weekends;
            row.project.geenWerkdagen = pending_->geenWerkdagen;
        }
        paintRow(row);
        rows_.push_back(std::move(row));
    }
}

// Paints in layers, later ones overwriting earlier: the bar on working days, planning-date
// pictures, extra working days, then days off. A day in both lists therefore ends empty. Dates
// without a column, such as a hidden Saturday, are skipped through dayIndex's -1.
void PlanningChart::paintRow(Row& row) const {
    const ChartProject& p = row.project;
    row.images.assign(days_.size(), noImage);
    for (size_t i = 0; i < days_.size(); ++i) {
        const ChartDay& day = days_[i];
        if (p.datumBinnen.isValid() && day.date >= p.datumBinnen &&
            day.date <= p.datumAanbesteding && day.isWorkingDay())
            row.images[i] = imgBar;
    }
    for (const project::PlanningRow& date : project::parsePlanningData(p.data)) {
        const int column = dayIndex(planningDate(date.dateText));
        const int image = imageForPlanningDate(date.description);
        if (column >= 0 && image != noImage)
            row.images[static_cast<size_t>(column)] = image;
    }
    for (const QDate& extra : p.weekends)
        if (const int column = dayIndex(extra); column >= 0)
            row.images[static_cast<size_t>(column)] = imgBar;
    for (const QDate& off : p.geenWerkdagen)
        if (const int column = dayIndex(off); column >= 0)
            row.images[static_cast<size_t>(column)] = noImage;
}

int PlanningChart::dayIndex(const QDate& date) const {
    if (!date.isValid() || days_.empty())
        return -1;
    // The binary search relies on days_ rising by date, as build fills it. A hidden weekend day
    // finds the Monday after it, and the equality test turns that into -1.
    const auto it = std::lower_bound(days_.begin(), days_.end(), date,
                                     [](const ChartDay& d, const QDate& x) { return d.date < x; });
    return it != days_.end() && it->date == date ? static_cast<int>(it - days_.begin()) : -1;
}

int PlanningChart::image(int row, int day) const {
    if (row < 0 || row >= rowCount() || day < 0 || day >= static_cast<int>(days_.size()))
        return noImage;
    return rows_[static_cast<size_t>(row)].images[static_cast<size_t>(day)];
}

// Reads the planning text and not the picture, so the receipt date has a name here though it has
// no picture. When two dates share a day, the first one is returned.
QString PlanningChart::planningDateName(int row, int day) const {
    if (row < 0 || row >= rowCount() || day < 0 || day >= static_cast<int>(days_.size()))
        return {};
    for (const project::PlanningRow& date :
         project::parsePlanningData(rows_[static_cast<size_t>(row)].project.data))
        if (planningDate(date.dateText) == days_[static_cast<size_t>(day)].date)
            return date.description;
    return {};
}

// The checks go from the cell to the project to the day, and the first that fails gives the
// message; nothing is changed before all have passed.
std::optional<QString> PlanningChart::switchDay(int rowIndex, int day, const OpenProjectRef& open) {
    if (day < 0 || day >= static_cast<int>(days_.size()))
        return QStringLiteral("u heeft geen datum geselecteerd");
    if (open.key.isEmpty())
        return QStringLiteral("u kunt deze optie alleen binnen een geopend project gebruikten");
    if (rowIndex < 0 || rowIndex >= rowCount() ||
        rows_[static_cast<size_t>(rowIndex)].project.projectnaam.isEmpty())
        return QStringLiteral("u dient een projectregel te selecteren");
    Row& row = rows_[static_cast<size_t>(rowIndex)];
    if (row.project.projectnaam != open.name)
        return QStringLiteral("u kunt deze optie alleen gebruiken voor het geopend project");
    // Same name but another key: a different project, left alone without a message.
    if (row.project.key != open.key)
        return std::nullopt;

    const ChartDay& chartDay = days_[static_cast<size_t>(day)];
    const DayPlace place = dayPlace(row.project, chartDay.date);
    if (place == DayPlace::OffTimeline)
        return QStringLiteral("deze datum valt niet binnen de tijdslijn van ") +
               row.project.projectnaam;
    if (!options_.showWeekends)
        return QStringLiteral("U dient weekends/vakanties eerst zichtbaar te maken voordat U deze "
                              "optie kunt gebruiken (menuoptie Beeld>Weekends>Weekends");
    if (place == DayPlace::PlanningDate)
        return QStringLiteral("deze datum bevat al een detaildatum, deze kan alleen in het "
                              "projectinformatiescherm van het project gewijzigd worden");

    int& image = row.images[static_cast<size_t>(day)];
    switchOneDay(row.project, image, chartDay, image != noImage);
    pending_ = row.project;
    return std::nullopt;
}

void PlanningChart::switchDays(const std::vector<std::pair<int, int>>& cells,
                               const OpenProjectRef& open) {
    if (open.key.isEmpty())
        return;
    for (const auto& [rowIndex, day] : cells) {
        if (rowIndex < 0 || rowIndex >= rowCount() || day < 0 ||
            day >= static_cast<int>(days_.size()))
            continue;
        Row& row = rows_[static_cast<size_t>(rowIndex)];
        if (row.project.key.isEmpty())
            continue;
        if (row.project.key != open.key)
            return;
        const ChartDay& chartDay = days_[static_cast<size_t>(day)];
        if (dayPlace(row.project, chartDay.date) != DayPlace::Switchable)
            continue;
        // The direction comes from the day-off list, not from the picture as in switchDay.
        switchOneDay(row.project, row.images[static_cast<size_t>(day)], chartDay,
                     !contains(row.project.geenWerkdagen, chartDay.date));
        pending_ = row.project;
    }
}

std::vector<ChartProject> PlanningChartStore::load() const {
    platform::Query query(db_);
    query << QStringLiteral("select * from `cp_data` where `aannemer_id`=") +
                 platform::Database::quote(contractorId_);
    query.open();
    std::vector<ChartProject> projects;
    for (query.first(); !query.eof(); query.next()) {
        ChartProject p;
        p.key = query.field(QStringLiteral("project_keyveld"));
        p.data = query.field(QStringLiteral("data"));
        p.projectno = query.field(QStringLiteral("projectno"));
        p.projectnaam = query.field(QStringLiteral("projectnaam"));
        p.calculator = query.field(QStringLiteral("calculator"));
        p.datumBinnen = query.dateField(QStringLiteral("datum_binnen"));
        p.datumAanbesteding = query.dateField(QStringLiteral("datum_aanbesteding"));
        p.weekends = parseDayList(query.field(QStringLiteral("weekends")));
        p.geenWerkdagen = parseDayList(query.field(QStringLiteral("geen_werkdagen")));
        projects.push_back(std::move(p));
    }
    return projects;
}

// Writes both lists whole, so project must carry the full lists and not just the days switched.
// Other columns of the row are untouched.
void PlanningChartStore::saveDays(const ChartProject& project) const {
    platform::Query query(db_);
    query << QStringLiteral("UPDATE `cp_data` SET `weekends`=") +
                 platform::Database::quote(serialiseDayList(project.weekends))
          << QStringLiteral(", `geen_werkdagen`=") +
                 platform::Database::quote(serialiseDayList(project.geenWerkdagen))
          << QStringLiteral(" WHERE `aannemer_id`=") + platform::Database::quote(contractorId_) +
                 QStringLiteral(" and `project_keyveld`=") + platform::Database::quote(project.key);
    query.execute();
}

} // namespace tender
