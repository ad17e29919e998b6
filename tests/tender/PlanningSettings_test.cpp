/*
 * Covers the company's planning settings from stored text to database row. Days off are kept as
 * one line per period with an at sign after each field, a project's own days as dates that each
 * end in a semicolon; both are parsed, changed and written back in the same form. The periods are
 * then combined with the public holidays into one name per date. The store keeps one row per
 * company, which load() reads and save() inserts or updates, also when two users save at once.
 */
#include "tender/planning/PlanningSettings.h"

#include "AtTheSameMoment.h"
#include "TestEnvironment.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using tender::DayOffPeriod;
using tender::PeriodDialogMode;
using tender::PeriodField;

// The file form must survive a round trip exactly, including the at sign after the last field and
// the line end after the last line.
TEST(PlanningSettingsTest, VakantiedagenLinesReadAndWriteBack) {
    const QString text = QStringLiteral("2026@zomervakantie@20-07-2026@07-08-2026@\r\n"
                                        "2026@kerst@24-12-2026@02-01-2027@\r\n");
    const std::vector<DayOffPeriod> periods = tender::parseVakantiedagen(text);
    const std::vector<DayOffPeriod> expected = {
        {"2026", "zomervakantie", "20-07-2026", "07-08-2026"},
        {"2026", "kerst", "24-12-2026", "02-01-2027"},
    };
    EXPECT_EQ(periods, expected);
    EXPECT_EQ(tender::serialiseVakantiedagen(periods), text);
    EXPECT_EQ(tender::serialiseVakantiedagen({}), QString());
}

// The at sign closes a field instead of separating two, so text after the last one is lost: in
// "2026@zomer" only the year is read. Such a line still counts as a period, with empty fields, and
// a fifth field is ignored.
TEST(PlanningSettingsTest, AFieldWithoutItsAtSignReadsAsEmpty) {
    const struct {
        const char* line;
        DayOffPeriod period;
    } cases[] = {
        {"2026@zomer@20-07-2026@07-08-2026", {"2026", "zomer", "20-07-2026", ""}},
        {"2026@zomer", {"2026", "", "", ""}},
        {"2026", {"", "", "", ""}},
        {"2026@zomer@20-07-2026@07-08-2026@rest@", {"2026", "zomer", "20-07-2026", "07-08-2026"}},
    };
    for (const auto& c : cases) {
        const auto periods = tender::parseVakantiedagen(QString::fromUtf8(c.line));
        ASSERT_EQ(periods.size(), 1u) << c.line;
        EXPECT_EQ(periods[0], c.period) << c.line;
    }
    // Lines that are empty or hold only spaces give no period at all.
    EXPECT_TRUE(tender::parseVakantiedagen(QStringLiteral("\r\n\r\n  \n")).empty());
}

// The year is the one a period is listed under. Kerst runs to 2 January 2027 and yet is not among
// the periods of 2027.
TEST(PlanningSettingsTest, PeriodsArePerYearAndOtherYearsStay) {
    std::vector<DayOffPeriod> periods = {
        {"2025", "carnaval", "03-03-2025", "05-03-2025"},
        {"2026", "kerst", "24-12-2026", "02-01-2027"},
        {"2026", "zomer", "20-07-2026", "07-08-2026"},
    };
    ASSERT_EQ(tender::periodsOfYear(periods, 2026).size(), 2u);
    EXPECT_TRUE(tender::periodsOfYear(periods, 2027).empty()); // listed under 2026 only
    // The new period comes without a year and gets 2026 from the call. It takes the place of both
    // periods of that year; an empty list, as further on, just removes them.
    tender::replacePeriodsOfYear(periods, 2026, {{"", "bouwvak", "27-07-2026", "14-08-2026"}});
    const std::vector<DayOffPeriod> expected = {
        {"2025", "carnaval", "03-03-2025", "05-03-2025"},
        {"2026", "bouwvak", "27-07-2026", "14-08-2026"},
    };
    EXPECT_EQ(periods, expected);
    tender::replacePeriodsOfYear(periods, 2026, {});
    EXPECT_EQ(periods.size(), 1u);
}

// New and Carnival compare descriptions without regard to case, so "zomer" clashes with "Zomer".
// Change leaves out the selected row and compares exactly: with row 0 selected, "kerst" is refused
// because of row 1, but "Kerst" is accepted. A period of a single day is allowed.
TEST(PlanningSettingsTest, PeriodDialogChecksInTheirOrder) {
    const QDate a(2026, 7, 20);
    const QDate b(2026, 8, 7);
    const QStringList shown = {QStringLiteral("Zomer"), QStringLiteral("kerst")};
    const struct {
        PeriodDialogMode mode;
        const char* description;
        QDate start, end;
        int selected;
        const char* message; // empty: accepted
        // The field the dialog should return to; for the accepted cases it is not looked at.
        PeriodField field;
    } cases[] = {
        {PeriodDialogMode::New, "  ", a, b, -1, "U dient een omschrijving op te geven",
         PeriodField::Description},
        {PeriodDialogMode::New, "bouwvak", b, a, -1, "de einddatum vult voor de begindatum",
         PeriodField::EndDate},
        {PeriodDialogMode::New, "bouwvak", a, a, -1, "", PeriodField::Description},
        {PeriodDialogMode::New, "zomer", a, b, -1, "deze omschrijving is al ingevoerd",
         PeriodField::Description},
        {PeriodDialogMode::Carnival, "KERST", a, b, -1, "deze omschrijving is al ingevoerd",
         PeriodField::Description},
        {PeriodDialogMode::Change, "kerst", a, b, 0,
         "deze omschrijving is al op een andere regel ingevoerd", PeriodField::Description},
        {PeriodDialogMode::Change, "Kerst", a, b, 0, "", PeriodField::Description},
        {PeriodDialogMode::Change, "zomer", a, b, 0, "", PeriodField::Description},
    };
    for (const auto& c : cases) {
        const auto refusal = tender::checkPeriod(c.mode, QString::fromUtf8(c.description), c.start,
                                                 c.end, shown, c.selected);
        if (QString::fromUtf8(c.message).isEmpty()) {
            EXPECT_FALSE(refusal) << c.description;
        } else {
            ASSERT_TRUE(refusal) << c.description;
            EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
            EXPECT_EQ(refusal->field, c.field);
        }
    }
}

// Counted back from Easter: Monday is 48 days before it and Ash Wednesday 46. For 5 April 2026
// that gives 16 and 18 February; 2016 shows that the count also holds across 29 February.
TEST(PlanningSettingsTest, CarnivalRunsFromMondayToAshWednesday) {
    EXPECT_EQ(tender::carnivalOf(2026), std::make_pair(QDate(2026, 2, 16), QDate(2026, 2, 18)));
    EXPECT_EQ(tender::carnivalOf(2016), std::make_pair(QDate(2016, 2, 8), QDate(2016, 2, 10)));
}

TEST(PlanningSettingsTest, DaysOffAreHolidaysAndCompanyPeriodsOfEveryYear) {
    const std::vector<DayOffPeriod> periods = {
        {"2025", "kerstreces", "22-12-2025", "02-01-2026"},
        {"2026", "kapot", "99-99-2026", "03-01-2026"}, // cannot be read: passed over
        {"2026", "zomer", "20-07-2026", ""},
    };
    // The range crosses New Year, so holidays of two years are needed, and a period listed under
    // 2025 must still count in January 2026.
    const auto names = tender::daysOffBetween(QDate(2025, 12, 20), QDate(2026, 1, 5), periods);
    EXPECT_EQ(names.value(QDate(2025, 12, 22)), QStringLiteral("kerstreces"));
    EXPECT_EQ(names.value(QDate(2025, 12, 25)),
              QStringLiteral("kerstreces"));                                 // replaces 1e kerstdag
    EXPECT_EQ(names.value(QDate(2026, 1, 2)), QStringLiteral("kerstreces")); // into the next year
    // The broken period ends on this day, but without a readable start none of it is used.
    EXPECT_FALSE(names.contains(QDate(2026, 1, 3)));
    EXPECT_FALSE(names.contains(QDate(2025, 12, 21)));
    const auto spring = tender::daysOffBetween(QDate(2025, 4, 1), QDate(2025, 4, 30), {});
    EXPECT_EQ(spring.value(QDate(2025, 4, 26)), QStringLiteral("koningsdag"));
    EXPECT_EQ(spring.value(QDate(2025, 4, 21)), QStringLiteral("paasmaandag"));
    // 18, 20, 21 and 26 April: the year's other six holidays fall outside the range and are left
    // out.
    EXPECT_EQ(spring.size(), 4);
}

// "onzin" and 31 February are passed over without ending the reading. The last piece has no
// semicolon and is dropped, so a list that was cut off cannot yield a wrong date. Writing puts a
// semicolon after each date, the last one too, or it would not be read back.
TEST(PlanningSettingsTest, ProjectDayListsReadUpToEachSemicolon) {
    const std::vector<QDate> days =
        tender::parseDayList(QStringLiteral("14-03-2026;15-03-2026;onzin;31-02-2026;16-03-20"));
    EXPECT_EQ(days, (std::vector<QDate>{QDate(2026, 3, 14), QDate(2026, 3, 15)}));
    EXPECT_EQ(tender::serialiseDayList(days), QStringLiteral("14-03-2026;15-03-2026;"));
    EXPECT_TRUE(tender::parseDayList(QString()).empty());
    EXPECT_EQ(tender::serialiseDayList({}), QString());
}

// The company's id contains both kinds of quotes, and a description further on has quotes, a
// backslash and a tilde. They must come back unchanged, and the update must find the same row
// again.
TEST(PlanningSettingsStoreTest, WithoutARowWeeksAndNoWeekendsThenInsertThenUpdate) {
    testsupport::TestDatabase database;
    const tender::PlanningSettingsStore store(database.db(), QStringLiteral("AB\"12'x"));
    const tender::PlanningSettingsStore other(database.db(), QStringLiteral("andere"));
    tender::PlanningSettings settings = store.load();
    EXPECT_FALSE(settings.stored);
    EXPECT_EQ(settings.weekMaand, 1);
    EXPECT_EQ(settings.weekends, 1);
    EXPECT_TRUE(settings.periods.empty());

    settings.periods = {{"2026", "zomer \"groot\" \\ ~", "20-07-2026", "07-08-2026"}};
    settings.weekends = 0;
    settings.weekMaand = 0;
    store.save(settings);
    tender::PlanningSettings read = store.load();
    EXPECT_TRUE(read.stored);
    EXPECT_EQ(read.periods, settings.periods);
    EXPECT_EQ(read.weekends, 0);
    EXPECT_EQ(read.weekMaand, 0);

    // An emptied list has to overwrite the stored text; if save() skipped empty values, the old
    // period would come back.
    read.periods.clear();
    read.weekMaand = 1;
    store.save(read);
    other.save(tender::PlanningSettings{});
    const tender::PlanningSettings again = store.load();
    EXPECT_TRUE(again.periods.empty());
    EXPECT_EQ(again.weekMaand, 1);
    platform::Query count(database.db());
    count << QStringLiteral("select count(*) as n from `cp_instellingen`");
    count.open();
    // One row for each company: the second save of the first company changed its row and did not
    // add another.
    EXPECT_EQ(count.field(QStringLiteral("n")), QStringLiteral("2"));
    platform::Query raw(database.db());
    raw << QStringLiteral(
        "select `vakantiedagen` from `cp_instellingen` where `aannemer_id`='andere'");
    raw.open();
    EXPECT_EQ(raw.field(QStringLiteral("vakantiedagen")), QString());
}

// Two users store settings at the same moment where the company has none
// yet: of one company, the later save is stored over the first as any later
// save is, never refused with the server's text; of two companies, each gets
// its own row and neither waits for the other's.
TEST(PlanningSettingsStoreTest, FirstSettingsOfTwoUsersAtTheSameMomentAreBothStored) {
    testsupport::TestDatabase database;
    const struct {
        const char* what;
        std::array<const char*, 2> companies;
    } cases[] = {
        {"one company", {"COMP000001", "COMP000001"}},
        {"two companies", {"COMP000001", "COMP000002"}},
    };
    for (const auto& c : cases) {
        // Repeated because a clash depends on timing and a single round could miss it.
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(std::string(c.what) + " round " + std::to_string(round));
            // Each round starts without rows, since only then do both saves find nothing to update
            // and both want to insert.
            database.db().execute(QStringLiteral("delete from `cp_instellingen`"));
            std::array<tender::PlanningSettings, 2> settings;
            for (int user = 0; user < 2; ++user) {
                settings[size_t(user)].periods = {
                    {"2026", "vakantie van gebruiker " + QString::number(user), "20-07-2026",
                     "07-08-2026"}};
                // Marks the settings with their user, 0 or 1, so that the stored row tells whose
                // save it holds.
                settings[size_t(user)].weekends = user;
            }
            const std::array<std::string, 2> failures = testsupport::atTheSameMoment(
                database.settings(), [&](platform::Database& connection, int user) {
                    // Belongs to the preparation: the connection has already been used before the
                    // save itself is run.
                    connection.execute(QStringLiteral("select 1"));
                    auto store = std::make_shared<tender::PlanningSettingsStore>(
                        connection, QString::fromLatin1(c.companies[size_t(user)]));
                    // The returned function runs after this one has ended, so it shares ownership
                    // of the store and copies the user number. The settings outlive the whole call
                    // and are taken by reference.
                    return [store, &settings, user] {
                        store->save(settings[size_t(user)]);
                    };
                });
            for (int user = 0; user < 2; ++user) {
                EXPECT_EQ(failures[size_t(user)], std::string()) << "user " << user;
                // Loaded over the test's own connection, not over that of either user.
                const tender::PlanningSettings stored =
                    tender::PlanningSettingsStore(database.db(),
                                                  QString::fromLatin1(c.companies[size_t(user)]))
                        .load();
                ASSERT_TRUE(stored.stored);
                // One user's settings whole, not a mix of both.
                const int whose = stored.weekends;
                // Guards the index in the next check. With one company either user may have been
                // last, so both values are good.
                ASSERT_TRUE(whose == 0 || whose == 1);
                EXPECT_EQ(stored.periods, settings[size_t(whose)].periods);
                // One side is made a std::string so that the texts are compared and not the
                // pointers. With separate companies each must find its own settings.
                if (c.companies[0] != std::string(c.companies[1])) {
                    EXPECT_EQ(whose, user);
                }
            }
        }
    }
}
