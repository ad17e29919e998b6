/*
 * Checks the calendar arithmetic behind the planning: Easter, the ten holidays built around it,
 * ISO week numbers, and the Dutch names of days and months. Expected values are written out as
 * calendar dates, and the week numbers are also held against Qt's own. The holiday function adds
 * to a table that the caller owns, ten entries a year in date order, so the tests can address a
 * holiday by its position.
 */
#include "tender/planning/Holidays.h"

#include <gtest/gtest.h>

using tender::THoliday;
using tender::THolidayTable;

// The years include both ends of the Gregorian range: 22 March (2285) is the earliest Easter there
// can be and 25 April (2038) the latest.
TEST(HolidaysTest, EasterSundayOverTheYears) {
    const struct {
        int year;
        QDate easter;
    } cases[] = {
        {2016, QDate(2016, 3, 27)}, {2019, QDate(2019, 4, 21)}, {2024, QDate(2024, 3, 31)},
        {2025, QDate(2025, 4, 20)}, {2026, QDate(2026, 4, 5)},  {2038, QDate(2038, 4, 25)},
        {2008, QDate(2008, 3, 23)}, {2285, QDate(2285, 3, 22)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tender::bereken_pasen(c.year), c.easter) << c.year;
}

// Five entries follow from Easter, 27 March in 2016: Good Friday 2 days before it, Easter Monday 1
// day after, Ascension 39 days after (5 May), Whit Sunday 49 (15 May) and Whit Monday 50.
TEST(HolidaysTest, TheTenHolidaysOfAYearInDateOrder) {
    THolidayTable table;
    tender::feestdagen_aanmaken(2016, table);
    const THolidayTable expected = {
        {QDate(2016, 1, 1), QStringLiteral("nieuwjaar")},
        {QDate(2016, 3, 25), QStringLiteral("goede vrijdag")},
        {QDate(2016, 3, 27), QStringLiteral("pasen")},
        {QDate(2016, 3, 28), QStringLiteral("paasmaandag")},
        {QDate(2016, 4, 27), QStringLiteral("koningsdag")},
        {QDate(2016, 5, 5), QStringLiteral("hemelvaartsdag")},
        {QDate(2016, 5, 15), QStringLiteral("1e pinksterdag")},
        {QDate(2016, 5, 16), QStringLiteral("2e pinksterdag")},
        {QDate(2016, 12, 25), QStringLiteral("1e kerstdag")},
        {QDate(2016, 12, 26), QStringLiteral("2e kerstdag")},
    };
    EXPECT_EQ(table, expected);
}

TEST(HolidaysTest, KingsDayMovesToSaturdayWhenTheTwentySeventhIsASunday) {
    const struct {
        int year;
        QDate kingsDay;
    } cases[] = {
        {2025, QDate(2025, 4, 26)}, // 27 April 2025 is a Sunday
        {2014, QDate(2014, 4, 26)}, {2026, QDate(2026, 4, 27)},
        {2031, QDate(2031, 4, 26)}, {2038, QDate(2038, 4, 27)},
    };
    for (const auto& c : cases) {
        THolidayTable table;
        tender::feestdagen_aanmaken(c.year, table);
        // Stops the test before the fixed index 4 is read from a table that is too short.
        ASSERT_EQ(table.size(), 10u);
        EXPECT_EQ(table[4].name, QStringLiteral("koningsdag"));
        EXPECT_EQ(table[4].date, c.kingsDay) << c.year;
    }
}

// 2038 is the tightest year for the order: Easter Monday falls on 26 April, right before King's
// Day on the 27th. They cannot meet, because King's Day moves to the 26th only when that is a
// Saturday.
TEST(HolidaysTest, LateEasterStaysInDateOrderAndTablesAppend) {
    THolidayTable table;
    tender::feestdagen_aanmaken(2038, table);
    tender::feestdagen_aanmaken(2039, table);
    ASSERT_EQ(table.size(), 20u);
    EXPECT_EQ(table[2].date, QDate(2038, 4, 25)); // Easter is always the third
    EXPECT_EQ(table[3].date, QDate(2038, 4, 26));
    // Strictly smaller, so a double date fails too. The step from index 9 to 10 goes from 26
    // December 2038 to 1 January 2039.
    for (size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].date, table[i].date) << i;
    EXPECT_EQ(table[10].date, QDate(2039, 1, 1));
}

// An ISO week belongs to the year that holds its Thursday. Friday 1 January 2021 is therefore
// still in week 53 of 2020, while Monday 30 December 2024 is already in week 1 of 2025.
TEST(HolidaysTest, IsoWeekNumbersAroundNewYear) {
    const struct {
        QDate date;
        int week;
    } cases[] = {
        {QDate(2021, 1, 1), 53},   {QDate(2021, 1, 3), 53},   {QDate(2021, 1, 4), 1},
        {QDate(2024, 12, 29), 52}, {QDate(2024, 12, 30), 1},  {QDate(2024, 12, 31), 1},
        {QDate(2025, 1, 1), 1},    {QDate(2026, 12, 28), 53}, {QDate(2026, 12, 31), 53},
        {QDate(2027, 1, 3), 53},   {QDate(2027, 1, 4), 1},    {QDate(2020, 12, 31), 53},
        {QDate(2023, 1, 1), 52},   {QDate(2023, 1, 2), 1},    {QDate(2026, 6, 15), 25},
        {QDate(2016, 1, 3), 53},   {QDate(2019, 12, 30), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tender::WeekNum(c.date), c.week) << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(tender::WeekNum(c.date), c.date.weekNumber());
    }
}

TEST(HolidaysTest, WeekNumbersAgreeWithIsoForEveryDayOfTwelveYears) {
    for (QDate d(2016, 1, 1); d <= QDate(2027, 12, 31); d = d.addDays(1))
        ASSERT_EQ(tender::WeekNum(d), d.weekNumber()) << d.toString(Qt::ISODate).toStdString();
}

// The text goes before the date: 21-3-2026 gives 6 (Saturday) although the date passed is a
// Monday. Only an empty text falls back on the date; one that cannot be read gives 0.
TEST(HolidaysTest, WeekdayNumberFromMondayOrFromAShortDateText) {
    qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy");
    EXPECT_EQ(tender::weekdagnummer(QString(), QDate(2026, 3, 16)), 1);
    EXPECT_EQ(tender::weekdagnummer(QString(), QDate(2026, 3, 22)), 7);
    EXPECT_EQ(tender::weekdagnummer(QStringLiteral("21-3-2026"), QDate(2026, 3, 16)), 6);
    EXPECT_EQ(tender::weekdagnummer(QStringLiteral("geen datum"), QDate(2026, 3, 16)), 0);
    EXPECT_EQ(tender::dayName(QDate(2026, 3, 22)), QStringLiteral("zondag"));
    EXPECT_EQ(tender::monthName(3), QStringLiteral("maart"));
    EXPECT_EQ(tender::monthName(13), QString());
}

TEST(HolidaysTest, DayAndMonthNamesAreTheDutchOnes) {
    // The names the chart and the holiday list show, written out here so
    // that a change of the locale's data is noticed.
    const char* const days[] = {"maandag", "dinsdag",  "woensdag", "donderdag",
                                "vrijdag", "zaterdag", "zondag"};
    // 16 March 2026 is a Monday, so offset i matches days[i].
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(tender::dayName(QDate(2026, 3, 16).addDays(i)), QString::fromUtf8(days[i]));
    const char* const months[] = {"januari",   "februari", "maart",    "april",
                                  "mei",       "juni",     "juli",     "augustus",
                                  "september", "oktober",  "november", "december"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(tender::monthName(m), QString::fromUtf8(months[m - 1])) << m;
    EXPECT_EQ(tender::monthName(0), QString());
    EXPECT_EQ(tender::dayName(QDate()), QString());
}
