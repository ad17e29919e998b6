#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace tender {

// One public holiday.
struct THoliday {
    QDate date;
    QString name;
    friend bool operator==(const THoliday&, const THoliday&) = default;
};

// Filled by appending: a table passed in for two years holds both, one after
// the other.
using THolidayTable = std::vector<THoliday>;

// Easter Sunday of the year (Gregorian calendar).
QDate bereken_pasen(int year);

// Appends the ten public holidays of the year in date order: nieuwjaar, goede
// vrijdag, pasen, paasmaandag, koningsdag, hemelvaartsdag, 1e and 2e
// pinksterdag, 1e and 2e kerstdag. King's Day moves to 26 April when 27 April
// is a Sunday, as it is celebrated.
void feestdagen_aanmaken(int year, THolidayTable& table);

// The ISO 8601 week number, 1..53: weeks begin on Monday and week 1 holds the
// year's first Thursday.
int WeekNum(const QDate& date);

// Monday 1 .. Sunday 7. A non-empty text is read as a date in the short-date
// form and used instead of the date; 0 when that text is no date.
int weekdagnummer(const QString& text, const QDate& date);

// The Dutch weekday name, "maandag" .. "zondag".
QString dayName(const QDate& date);
// The Dutch month name, "januari" .. "december"; month 1..12.
QString monthName(int month);

} // namespace tender
