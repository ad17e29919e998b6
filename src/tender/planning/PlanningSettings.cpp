/*
 * Converts a company's planning settings between their stored texts and typed values, checks newly
 * entered days-off periods, and names the days off in a date range. PlanningSettingsStore::load
 * reads the `vakantiedagen` text through parseVakantiedagen and save writes it through
 * serialiseVakantiedagen, so the two must agree on the line format. Periods keep their dates as
 * text; daysOffBetween parses them when a range is asked for and lays them over the public
 * holidays. parseDayMonthYear reads the dates of both the periods and a project's day lists.
 */
#include "tender/planning/PlanningSettings.h"

#include <QSet>

namespace tender {

using platform::Database;

std::vector<DayOffPeriod> parseVakantiedagen(const QString& text) {
    std::vector<DayOffPeriod> periods;
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    for (const QString& line : normalised.split(u'\n')) {
        if (line.trimmed().isEmpty())
            continue;
        // Each field up to the next "@"; the rest after the last "@" is no field.
        const QStringList parts = line.split(u'@');
        // A line cut short still gives a period: "2024@Bouwvak@22-07-2024@" splits into four
        // parts, the last of them empty, so fields 0 to 2 are filled and einddatum stays empty.
        auto field = [&](int i) {
            return i < parts.size() - 1 ? parts[i] : QString();
        };
        periods.push_back({field(0), field(1), field(2), field(3)});
    }
    return periods;
}

QString serialiseVakantiedagen(const std::vector<DayOffPeriod>& periods) {
    QString text;
    for (const DayOffPeriod& p : periods) {
        text += p.jaar + u'@' + p.omschrijving + u'@' + p.startdatum + u'@' + p.einddatum +
                QStringLiteral("@\r\n");
    }
    return text;
}

// The split and the length limits reject other shapes before the numbers are read, and QDate
// rejects impossible days: "1-2-2024" gives 1 February 2024, while "1-2-24" and "30-02-2024" give
// an invalid date.
QDate parseDayMonthYear(const QString& text) {
    const QStringList parts = text.trimmed().split(u'-');
    if (parts.size() != 3 || parts[0].size() > 2 || parts[1].size() > 2 || parts[2].size() != 4)
        return {};
    bool okDay = false;
    bool okMonth = false;
    bool okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    const int year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return {};
    return QDate(year, month, day);
}

QString formatDayMonthYear(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

std::vector<DayOffPeriod> periodsOfYear(const std::vector<DayOffPeriod>& periods, int year) {
    std::vector<DayOffPeriod> result;
    const QString jaar = QString::number(year);
    for (const DayOffPeriod& p : periods)
        if (p.jaar == jaar)
            result.push_back(p);
    return result;
}

// ofYear must be a separate vector from periods, which is erased from and appended to here. The
// copies are stamped with the year, so a period lands under it whatever its own jaar said.
void replacePeriodsOfYear(std::vector<DayOffPeriod>& periods, int year,
                          const std::vector<DayOffPeriod>& ofYear) {
    const QString jaar = QString::number(year);
    std::erase_if(periods, [&](const DayOffPeriod& p) { return p.jaar == jaar; });
    for (DayOffPeriod p : ofYear) {
        p.jaar = jaar;
        periods.push_back(p);
    }
}

// Change skips the period's own row by selectedIndex; without that, storing a period with an
// unchanged description would be refused. With the default -1 no row is skipped.
std::optional<PeriodRefusal> checkPeriod(PeriodDialogMode mode, const QString& description,
                                         const QDate& start, const QDate& end,
                                         const QStringList& shownDescriptions, int selectedIndex) {
    if (description.trimmed().isEmpty())
        return PeriodRefusal{QStringLiteral("U dient een omschrijving op te geven"),
                             PeriodField::Description};
    if (end < start)
        return PeriodRefusal{QStringLiteral("de einddatum vult voor de begindatum"),
                             PeriodField::EndDate};
    if (mode != PeriodDialogMode::Change) {
        for (const QString& shown : shownDescriptions)
            if (shown.compare(description, Qt::CaseInsensitive) == 0)
                return PeriodRefusal{QStringLiteral("deze omschrijving is al ingevoerd"),
                                     PeriodField::Description};
    } else {
        for (int i = 0; i < shownDescriptions.size(); ++i)
            if (i != selectedIndex && shownDescriptions[i] == description)
                return PeriodRefusal{
                    QStringLiteral("deze omschrijving is al op een andere regel ingevoerd"),
                    PeriodField::Description};
    }
    return std::nullopt;
}

// Easter Sunday less 48 days is a Monday. In 2024 Easter fell on 31 March, which gives 12 to 14
// February.
std::pair<QDate, QDate> carnivalOf(int year) {
    const QDate monday = bereken_pasen(year).addDays(-48);
    return {monday, monday.addDays(2)};
}

// QMap::insert replaces the value under an existing key, so the order matters: periods come after
// holidays, and of two overlapping periods the later in the list names the day.
QMap<QDate, QString> daysOffBetween(const QDate& first, const QDate& last,
                                    const std::vector<DayOffPeriod>& periods) {
    QMap<QDate, QString> names;
    if (!first.isValid() || !last.isValid() || last < first)
        return names;
    for (int year = first.year(); year <= last.year(); ++year) {
        THolidayTable holidays;
        feestdagen_aanmaken(year, holidays);
        for (const THoliday& h : holidays)
            if (h.date >= first && h.date <= last)
                names.insert(h.date, h.name);
    }
    for (const DayOffPeriod& p : periods) {
        const QDate start = parseDayMonthYear(p.startdatum);
        const QDate end = parseDayMonthYear(p.einddatum);
        if (!start.isValid() || !end.isValid())
            continue;
        // The period is clipped to the asked range; one wholly outside it gives a start past the
        // end and the loop makes no turn.
        for (QDate day = std::max(start, first); day <= std::min(end, last); day = day.addDays(1))
            names.insert(day, p.omschrijving);
    }
    return names;
}

std::vector<QDate> parseDayList(const QString& text) {
    std::vector<QDate> days;
    QStringList parts = text.split(u';');
    // split yields at least one part even for an empty text, so there is a last one to remove.
    parts.removeLast(); // after the last ";"
    for (const QString& part : parts) {
        const QDate day = parseDayMonthYear(part);
        if (day.isValid())
            days.push_back(day);
    }
    return days;
}

QString serialiseDayList(const std::vector<QDate>& days) {
    QString text;
    for (const QDate& day : days)
        text += formatDayMonthYear(day) + u';';
    return text;
}

PlanningSettings PlanningSettingsStore::load() const {
    platform::Query query(db_);
    query << QStringLiteral("select * from `cp_instellingen` where `aannemer_id`=") +
                 Database::quote(contractorId_);
    query.open();
    PlanningSettings settings;
    // Without a row the struct's defaults go back with stored still false, which lets the caller
    // tell them from chosen values.
    if (query.isEmpty())
        return settings;
    settings.stored = true;
    settings.periods = parseVakantiedagen(query.field(QStringLiteral("vakantiedagen")));
    settings.weekends = query.field(QStringLiteral("weekends")).toInt();
    settings.weekMaand = query.field(QStringLiteral("week/maand")).toInt();
    return settings;
}

void PlanningSettingsStore::save(const PlanningSettings& settings) const {
    // One statement inserts the company's row or, when it is there, updates
    // it: two users storing the company's first settings at the same moment
    // both find no row, and the second's insert becomes an update of the
    // first, as it would have been a moment later.
    platform::Query query(db_);
    // The update half needs a unique key on `aannemer_id` to take effect; `week/maand` needs its
    // backquotes because of the slash.
    query << QStringLiteral("INSERT INTO `cp_instellingen` (`aannemer_id`, `vakantiedagen`, "
                            "`weekends`, `week/maand`) VALUES (") +
                 Database::quote(contractorId_) + u',' +
                 Database::quote(serialiseVakantiedagen(settings.periods)) + u',' +
                 Database::quote(settings.weekends) + u',' + Database::quote(settings.weekMaand) +
                 u')'
          << QStringLiteral(" ON DUPLICATE KEY UPDATE `vakantiedagen`=VALUES(`vakantiedagen`), "
                            "`weekends`=VALUES(`weekends`), `week/maand`=VALUES(`week/maand`)");
    query.execute();
}

} // namespace tender
