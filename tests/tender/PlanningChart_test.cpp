/*
 * Runs the planning chart without a window: projects and options go into build(), and the tests
 * read back columns, rows, cell images and header runs. Switching a day changes the chart's own
 * copy of the open project and keeps it as a pending change, which later builds lay over the rows
 * they are given until changesStored() is called. Writing to the database is a separate step, in
 * which PlanningChartStore saves the pending project. Dates reach the chart as short date text
 * inside the planning data, so the short date pattern has to be set before that text is made.
 */
#include "tender/planning/PlanningChart.h"

#include "TestEnvironment.h"
#include "platform/Dates.h"
#include "project/PlanningData.h"

#include <gtest/gtest.h>

using namespace tender;

namespace {

// Builds the planning text of a project as the chart reads it back. The three standard rows come
// first and extra ones follow; a row is recognised by its name, so these names must stay exactly
// as they are.
QString planning(const QDate& receipt, const QDate& quotes, const QDate& tender,
                 std::vector<project::PlanningRow> more = {}) {
    std::vector<project::PlanningRow> rows = {
        {QStringLiteral("datum binnenkomst"), platform::formatShortDate(receipt), QString()},
        {QStringLiteral("uiterste datum offertes"), platform::formatShortDate(quotes), QString()},
        {QStringLiteral("datum aanbesteding"), platform::formatShortDate(tender), QString()},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return project::serialisePlanningData(rows);
}

// Without a quote deadline it falls three days before the tender: a tender on 20 March puts it on
// the 17th. Tests that pass no deadline still count on that day carrying an icon.
ChartProject chartProject(const QString& key, const QString& name, const QDate& receipt,
                          const QDate& tender, const QDate& quotes = {}) {
    ChartProject p;
    p.key = key;
    p.projectnaam = name;
    p.projectno = QStringLiteral("P-") + key;
    p.datumBinnen = receipt;
    p.datumAanbesteding = tender;
    p.data = planning(receipt, quotes.isValid() ? quotes : tender.addDays(-3), tender);
    return p;
}

// Two projects over the same days of March 2026; the school is the one
// the tests open.
std::vector<ChartProject> schoolAndOffice() {
    return {
        chartProject(QStringLiteral("7"), QStringLiteral("school"), QDate(2026, 3, 10),
                     QDate(2026, 3, 20)),
        chartProject(QStringLiteral("8"), QStringLiteral("kantoor"), QDate(2026, 3, 10),
                     QDate(2026, 3, 20)),
    };
}

class PlanningChartTest : public testing::Test {
protected:
    // Some tests also write dates by hand, such as 12-3-2026, so these and the dates from
    // formatShortDate must have one pattern. The variable holds for the whole process and is not
    // put back.
    void SetUp() override { qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy"); }
};

} // namespace

// The four build options are the first day, the number of columns, whether weekends are shown, and
// whether the header counts weeks instead of months. Here Saturday the 7th has no column, so the
// chart begins on Monday the 9th, and the project whose tender is on the 7th ends before the first
// column and gets no row.
TEST_F(PlanningChartTest, OpenedOnASaturdayWithoutWeekendsStartsOnMonday) {
    PlanningChart chart;
    const QDate saturday(2026, 3, 7);
    chart.build(
        {saturday, 20, false, true}, {},
        {chartProject(QStringLiteral("1"), QStringLiteral("vandaag"), QDate(2026, 3, 2), saturday),
         chartProject(QStringLiteral("2"), QStringLiteral("later"), QDate(2026, 3, 2),
                      QDate(2026, 3, 20))});
    // Twenty columns remain although weekends are left out: the count is of columns shown, not of
    // calendar days.
    ASSERT_EQ(chart.days().size(), 20u);
    EXPECT_EQ(chart.days().front().date, QDate(2026, 3, 9));
    for (const ChartDay& day : chart.days())
        EXPECT_LT(day.date.dayOfWeek(), 6);
    ASSERT_EQ(chart.rowCount(), 1);
    EXPECT_EQ(chart.row(0).projectnaam, QStringLiteral("later"));
}

TEST_F(PlanningChartTest, TheBarCoversWorkingDaysAndThePlanningDatesShowTheirIcons) {
    PlanningChart chart;
    ChartProject p = chartProject(QStringLiteral("1"), QStringLiteral("school"), QDate(2026, 3, 10),
                                  QDate(2026, 3, 20), QDate(2026, 3, 17));
    // Replaces the data the helper made in order to add two rows. The one of 2020 lies far outside
    // the columns and must simply show nothing.
    p.data = planning(p.datumBinnen, QDate(2026, 3, 17), p.datumAanbesteding,
                      {{QStringLiteral("aanwijzing"), QStringLiteral("12-3-2026"), QString()},
                       {QStringLiteral("eigen datum"), QStringLiteral("1-1-2020"), QString()}});
    chart.build({QDate(2026, 3, 2), 30, true, false}, {}, {p});
    ASSERT_EQ(chart.rowCount(), 1);
    // Looks cells up by day of March, so that the checks do not depend on the column where the
    // chart begins.
    auto img = [&](int d) {
        return chart.image(0, chart.dayIndex(QDate(2026, 3, d)));
    };
    EXPECT_EQ(img(9), noImage);
    EXPECT_EQ(img(10), imgBar); // the receipt keeps its bar
    EXPECT_EQ(img(11), imgBar);
    EXPECT_EQ(img(12), imgBriefing);
    EXPECT_EQ(img(14), noImage); // Saturday
    EXPECT_EQ(img(17), imgQuotes);
    EXPECT_EQ(img(20), imgTender);
    EXPECT_EQ(img(21), noImage);
    // The name comes from the planning row itself, here the extra one of 12 March.
    EXPECT_EQ(chart.planningDateName(0, chart.dayIndex(QDate(2026, 3, 12))),
              QStringLiteral("aanwijzing"));
}

// A period counts by its dates, not by the year it is listed under: the first one stands under
// 2026 and still blocks days in 2027. The second has a start that cannot be read and is passed
// over whole, although its end is a good date.
TEST_F(PlanningChartTest, HolidaysAndCompanyDaysOffHaveNoBar) {
    PlanningChart chart;
    const std::vector<DayOffPeriod> periods = {
        {"2026", "bouwvak", "29-04-2027", "30-04-2027"}, // entered under another year
        {"2027", "kapot", "x", "30-04-2027"},
    };
    chart.build({QDate(2027, 4, 19), 20, true, false}, periods,
                {chartProject(QStringLiteral("1"), QStringLiteral("kantoor"), QDate(2027, 4, 20),
                              QDate(2027, 5, 7))});
    const int kingsDay = chart.dayIndex(QDate(2027, 4, 27)); // a Tuesday
    EXPECT_EQ(chart.days()[static_cast<size_t>(kingsDay)].offName, QStringLiteral("koningsdag"));
    EXPECT_EQ(chart.image(0, kingsDay), noImage);
    // Monday 26 April lies inside the project's range too, which shows that the gap next to it
    // comes from the holiday and not from the range.
    EXPECT_EQ(chart.image(0, kingsDay - 1), imgBar);
    const int bouwvak = chart.dayIndex(QDate(2027, 4, 29));
    EXPECT_EQ(chart.days()[static_cast<size_t>(bouwvak)].offName, QStringLiteral("bouwvak"));
    EXPECT_EQ(chart.image(0, bouwvak), noImage);
}

// A run is the first column, the number of columns and the label.
TEST_F(PlanningChartTest, MonthAndWeekRuns) {
    PlanningChart chart;
    chart.build({QDate(2026, 12, 30), 8, false, true}, {}, {}); // a Wednesday
    // Wednesday to Friday make up three columns of week 53, then the weekend is skipped and 4 to 8
    // January fill five columns of week 1. New Year's Day keeps its column: hiding weekends does
    // not hide holidays.
    EXPECT_EQ(chart.headerRuns(), (std::vector<ChartRun>{{0, 3, "53"}, {3, 5, "1"}}));
    // The years split one column earlier than the weeks, since Friday 1 January is in 2027 but
    // still in week 53.
    EXPECT_EQ(chart.yearRuns(), (std::vector<ChartRun>{{0, 2, "2026"}, {2, 6, "2027"}}));
    chart.build({QDate(2026, 3, 30), 5, true, false}, {}, {});
    // 30 and 31 March, then 1 to 3 April.
    EXPECT_EQ(chart.headerRuns(), (std::vector<ChartRun>{{0, 2, "maart"}, {2, 3, "april"}}));
}

// switchDay returns nothing when the day was switched and the message for the user when it was
// refused.
TEST_F(PlanningChartTest, SwitchingDaysAndItsRefusals) {
    PlanningChart chart;
    const std::vector<ChartProject> projects = schoolAndOffice();
    const OpenProjectRef open{QStringLiteral("7"), QStringLiteral("school")};
    chart.build({QDate(2026, 3, 2), 30, true, false}, {}, projects);
    auto day = [&](int d) {
        return chart.dayIndex(QDate(2026, 3, d));
    };
    const struct {
        int row, day;
        OpenProjectRef open;
        const char* message;
    } refusals[] = {
        {0, -1, open, "u heeft geen datum geselecteerd"},
        {0, day(11), {}, "u kunt deze optie alleen binnen een geopend project gebruikten"},
        {-1, day(11), open, "u dient een projectregel te selecteren"},
        {1, day(11), open, "u kunt deze optie alleen gebruiken voor het geopend project"},
        {0, day(9), open, "deze datum valt niet binnen de tijdslijn van school"},
        {0, day(20), open,
         "deze datum bevat al een detaildatum, deze kan alleen in het projectinformatiescherm van "
         "het project gewijzigd worden"},
    };
    // An accepted switch would show up here as an empty text, which differs from each message in
    // the table.
    for (const auto& r : refusals)
        EXPECT_EQ(chart.switchDay(r.row, r.day, r.open).value_or(QString()),
                  QString::fromUtf8(r.message));
    // Six refusals in a row must leave nothing to be stored.
    EXPECT_FALSE(chart.hasPendingChanges());

    // A Saturday inside the range: a bar and an extra working day, and back.
    EXPECT_FALSE(chart.switchDay(0, day(14), open));
    EXPECT_EQ(chart.image(0, day(14)), imgBar);
    // Two lists hold the exceptions to the normal week: weekends has the Saturdays and Sundays
    // that are worked, geenWerkdagen the weekdays that are not. Switching a day back takes it out
    // of its list again, so a double switch leaves no trace.
    EXPECT_EQ(serialiseDayList(chart.row(0).weekends), QStringLiteral("14-03-2026;"));
    EXPECT_FALSE(chart.switchDay(0, day(14), open));
    EXPECT_EQ(chart.image(0, day(14)), noImage);
    EXPECT_TRUE(chart.row(0).weekends.empty());
    // A working day twice: off, then the bar again and the list as before.
    EXPECT_FALSE(chart.switchDay(0, day(11), open));
    EXPECT_EQ(chart.image(0, day(11)), noImage);
    EXPECT_EQ(serialiseDayList(chart.row(0).geenWerkdagen), QStringLiteral("11-03-2026;"));
    EXPECT_FALSE(chart.switchDay(0, day(11), open));
    EXPECT_EQ(chart.image(0, day(11)), imgBar);
    EXPECT_TRUE(chart.row(0).geenWerkdagen.empty());

    // With weekends hidden even Wednesday the 11th, which could be switched a moment ago, is
    // refused.
    chart.build({QDate(2026, 3, 2), 30, false, false}, {}, projects);
    EXPECT_EQ(chart.switchDay(0, chart.dayIndex(QDate(2026, 3, 11)), open).value_or(QString()),
              QStringLiteral("U dient weekends/vakanties eerst zichtbaar te maken voordat U deze "
                             "optie kunt gebruiken (menuoptie Beeld>Weekends>Weekends"));
}

// Unlike switchDay, a switch of several days gives no message for a cell it cannot change; it goes
// on with the next. Only a cell in another project's row ends it.
TEST_F(PlanningChartTest, SeveralSelectedDaysSwitchByTheirListsAndPassOverWhatCannot) {
    PlanningChart chart;
    const std::vector<ChartProject> projects = schoolAndOffice();
    const OpenProjectRef open{QStringLiteral("7"), QStringLiteral("school")};
    chart.build({QDate(2026, 3, 2), 30, true, false}, {}, projects);
    auto day = [&](int d) {
        return chart.dayIndex(QDate(2026, 3, d));
    };
    // 9 March lies before the receipt, 17 March carries the quote deadline,
    // -1 has no column: passed over; the 12th goes off and the Saturday
    // becomes an extra working day.
    chart.switchDays(
        {{0, day(9)}, {0, day(12)}, {0, day(14)}, {0, day(17)}, {0, -1}, {-1, day(12)}}, open);
    EXPECT_EQ(chart.image(0, day(9)), noImage);
    EXPECT_EQ(chart.image(0, day(12)), noImage);
    EXPECT_EQ(chart.image(0, day(14)), imgBar);
    // The deadline on the 17th comes from the helper's default of three days before the tender.
    // The icon stays, and the day gets into neither list.
    EXPECT_EQ(chart.image(0, day(17)), imgQuotes);
    EXPECT_EQ(serialiseDayList(chart.row(0).geenWerkdagen), QStringLiteral("12-03-2026;"));
    EXPECT_EQ(serialiseDayList(chart.row(0).weekends), QStringLiteral("14-03-2026;"));
    // Again: each day goes back, following its list.
    chart.switchDays({{0, day(12)}, {0, day(14)}}, open);
    EXPECT_EQ(chart.image(0, day(12)), imgBar);
    EXPECT_EQ(chart.image(0, day(14)), noImage);
    EXPECT_TRUE(chart.row(0).geenWerkdagen.empty());
    EXPECT_TRUE(chart.row(0).weekends.empty());
    // A cell of another project ends the switch: the days after it stay.
    chart.switchDays({{0, day(11)}, {1, day(12)}, {0, day(13)}}, open);
    EXPECT_EQ(chart.image(0, day(11)), noImage);
    EXPECT_EQ(chart.image(0, day(13)), imgBar);
    EXPECT_EQ(chart.image(1, day(12)), imgBar);
    // The 11th was switched before the other project's cell was reached, and that change is kept:
    // ending the switch does not undo the days already done.
    EXPECT_EQ(serialiseDayList(chart.pendingProject()->geenWerkdagen),
              QStringLiteral("11-03-2026;"));
}

// The same unchanged rows are passed to each build, so whatever differs between the charts comes
// from the pending change alone. The 15th is a Sunday that becomes a working day, the 12th a
// Thursday that goes off.
TEST_F(PlanningChartTest, SwitchedDaysSurviveARebuildUntilStored) {
    PlanningChart chart;
    const std::vector<ChartProject> fromDatabase = {chartProject(
        QStringLiteral("7"), QStringLiteral("school"), QDate(2026, 3, 10), QDate(2026, 3, 20))};
    const ChartOptions options{QDate(2026, 3, 2), 30, true, false};
    chart.build(options, {}, fromDatabase);
    const OpenProjectRef open{QStringLiteral("7"), QStringLiteral("school")};
    ASSERT_FALSE(chart.switchDay(0, chart.dayIndex(QDate(2026, 3, 15)), open));
    ASSERT_FALSE(chart.switchDay(0, chart.dayIndex(QDate(2026, 3, 12)), open));
    // A dialog of the chart closes and the chart is built again from the database.
    chart.build(options, {}, fromDatabase);
    EXPECT_EQ(chart.image(0, chart.dayIndex(QDate(2026, 3, 15))), imgBar);
    EXPECT_EQ(chart.image(0, chart.dayIndex(QDate(2026, 3, 12))), noImage);
    ASSERT_NE(chart.pendingProject(), nullptr);
    EXPECT_EQ(serialiseDayList(chart.pendingProject()->weekends), QStringLiteral("15-03-2026;"));
    // Only makes the chart forget its pending change; it writes nothing. As the rows still lack
    // the Sunday, the next build shows it without a bar. A caller therefore has to save first and
    // then build from freshly loaded rows.
    chart.changesStored();
    chart.build(options, {}, fromDatabase);
    EXPECT_EQ(chart.image(0, chart.dayIndex(QDate(2026, 3, 15))), noImage);
}

// Company B2 has a project with the same key 7, so a save that looked at the key alone would
// change that row too. This test is outside the fixture and has to set the date pattern itself.
TEST(PlanningChartStoreTest, StoringChangesOnlyTheOpenProjectsRowOfTheCompany) {
    qputenv("VORPLANDO_SHORT_DATE", "d-M-yyyy");
    testsupport::TestDatabase database;
    platform::Database& db = database.db();
    db.execute(QStringLiteral(
        "INSERT INTO cp_data (aannemer_id, project_keyveld, datum_binnen, datum_aanbesteding, "
        "projectnaam, weekends, geen_werkdagen) VALUES "
        "('A1', 7, '2026-3-10', '2026-3-20', 'school', '', ''), "
        "('A1', 8, '2026-3-10', '2026-3-20', 'kantoor', '01-03-2026;', '11-03-2026;'), "
        "('B2', 7, '2026-3-10', '2026-3-20', 'ander bedrijf', '01-03-2026;', '')"));
    const PlanningChartStore store(db, QStringLiteral("A1"));
    std::vector<ChartProject> projects = store.load();
    // Two of the three rows: the store reads its own company only.
    ASSERT_EQ(projects.size(), 2u);
    // The insert gives no planning data, so the dates that the chart needs are filled in here from
    // the loaded columns.
    for (ChartProject& p : projects)
        p.data = planning(p.datumBinnen, QDate(2026, 3, 17), p.datumAanbesteding);
    EXPECT_EQ(projects[1].geenWerkdagen, std::vector<QDate>{QDate(2026, 3, 11)});

    PlanningChart chart;
    chart.build({QDate(2026, 3, 2), 30, true, false}, {}, projects);
    const OpenProjectRef open{QStringLiteral("7"), QStringLiteral("school")};
    ASSERT_FALSE(chart.switchDay(0, chart.dayIndex(QDate(2026, 3, 14)), open));
    // There is a pending project to point to because the switch before it was accepted; without
    // one the pointer would be null.
    store.saveDays(*chart.pendingProject());

    // Reads the table directly instead of through the store, in a fixed order, so the rows of both
    // companies can be compared as text.
    platform::Query rows(db);
    rows << QStringLiteral("select aannemer_id, project_keyveld, weekends, geen_werkdagen from "
                           "cp_data order by aannemer_id, project_keyveld");
    rows.open();
    QStringList seen;
    for (rows.first(); !rows.eof(); rows.next())
        seen << rows.field(QStringLiteral("aannemer_id")) + u'/' +
                    rows.field(QStringLiteral("project_keyveld")) + u'/' +
                    rows.field(QStringLiteral("weekends")) + u'/' +
                    rows.field(QStringLiteral("geen_werkdagen"));
    // Each text is company/key/weekends/days off. Only the first has changed, from an empty
    // weekends list to 14 March; an empty last list leaves the closing slash.
    EXPECT_EQ(seen, (QStringList{"A1/7/14-03-2026;/", "A1/8/01-03-2026;/11-03-2026;",
                                 "B2/7/01-03-2026;/"}));
}
