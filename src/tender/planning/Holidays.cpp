/*
 * Computes the Dutch holidays of a year and turns dates and month numbers into week numbers,
 * weekday numbers and Dutch names. The moving feasts are all counted in days from one Easter date.
 * Invalid dates and months give 0 or an empty string.
 */
#include "tender/planning/Holidays.h"

#include "platform/Dates.h"

#include <QLocale>

namespace tender {

QDate bereken_pasen(int year) {
    // The anonymous Gregorian algorithm, all in whole numbers.
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Month and day are packed into n. For 2024 h is 4, l is 5 and m is 0, so n is 123: 123 / 31
    // is 3 and the remainder 30 plus 1 is 31, 31 March.
    const int n = h + l - 7 * m + 114;
    return QDate(year, n / 31, n % 31 + 1);
}

// Entries are appended and the table is not emptied, so a second call for the same year doubles
// them.
void feestdagen_aanmaken(int year, THolidayTable& table) {
    const QDate easter = bereken_pasen(year);
    auto voeg_feestdag_toe = [&](int day, int month, const char* name) {
        table.push_back({QDate(year, month, day), QString::fromUtf8(name)});
    };
    auto voeg_feestdag_datum_toe = [&](const QDate& date, const char* name) {
        table.push_back({date, QString::fromUtf8(name)});
    };
    voeg_feestdag_toe(1, 1, "nieuwjaar");
    voeg_feestdag_datum_toe(easter.addDays(-2), "goede vrijdag");
    voeg_feestdag_datum_toe(easter, "pasen");
    voeg_feestdag_datum_toe(easter.addDays(1), "paasmaandag");
    // On a Sunday the day moves back to Saturday: in 2025 it is 26 April.
    const QDate kingsDay(year, 4, 27);
    voeg_feestdag_datum_toe(kingsDay.dayOfWeek() == Qt::Sunday ? kingsDay.addDays(-1) : kingsDay,
                            "koningsdag");
    voeg_feestdag_datum_toe(easter.addDays(39), "hemelvaartsdag");
    voeg_feestdag_datum_toe(easter.addDays(49), "1e pinksterdag");
    voeg_feestdag_datum_toe(easter.addDays(50), "2e pinksterdag");
    voeg_feestdag_toe(25, 12, "1e kerstdag");
    voeg_feestdag_toe(26, 12, "2e kerstdag");
}

int WeekNum(const QDate& date) {
    // ISO weeks: the first days of January can belong to week 52 or 53.
    return date.isValid() ? date.weekNumber() : 0;
}

int weekdagnummer(const QString& text, const QDate& date) {
    // A given text wins, and the date is then ignored even if the text is unreadable. Monday is 1,
    // Sunday 7.
    const QDate day = text.isEmpty() ? date : platform::parseShortDate(text);
    return day.isValid() ? day.dayOfWeek() : 0;
}

QString dayName(const QDate& date) {
    return date.isValid() ? QLocale(QLocale::Dutch).dayName(date.dayOfWeek(), QLocale::LongFormat)
                          : QString();
}

QString monthName(int month) {
    return month >= 1 && month <= 12
               ? QLocale(QLocale::Dutch).standaloneMonthName(month, QLocale::LongFormat)
               : QString();
}

} // namespace tender
