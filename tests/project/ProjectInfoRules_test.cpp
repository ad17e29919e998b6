#include "project/ProjectInfoRules.h"

#include <functional>
#include <gtest/gtest.h>

using project::checkProjectInfo;
using project::ProjectDates;
using project::ProjectInfoField;
using project::ProjectInfoInput;

namespace {

QDate d(int y, int m, int day) {
    return QDate(y, m, day);
}

} // namespace

TEST(ProjectInfoRulesTest, DefaultDatesOnEveryWeekdayAndOverAYearEnd) {
    const struct {
        QDate today;
        QDate offertes;
        QDate aanbesteding;
    } cases[] = {
        // Monday: +20 is a Sunday, so the Monday after; tender Thursday.
        {d(2024, 3, 4), d(2024, 3, 25), d(2024, 3, 28)},
        {d(2024, 3, 5), d(2024, 3, 25), d(2024, 3, 28)}, // Tuesday: +20 is a Monday
        {d(2024, 3, 6), d(2024, 3, 26), d(2024, 3, 29)}, // Wednesday
        // Thursday: the tender would fall on a Saturday, so Monday.
        {d(2024, 3, 7), d(2024, 3, 27), d(2024, 4, 1)},
        // Friday: the tender would fall on a Sunday, so Monday.
        {d(2024, 3, 8), d(2024, 3, 28), d(2024, 4, 1)},
        {d(2024, 3, 9), d(2024, 3, 29), d(2024, 4, 1)}, // Saturday: tender on a Monday
        // Sunday: +20 is a Saturday, so the Monday after (+22).
        {d(2024, 3, 10), d(2024, 4, 1), d(2024, 4, 4)},
        // Over the year end: deadline on New Year's Day, tender Saturday -> Monday.
        {d(2024, 12, 12), d(2025, 1, 1), d(2025, 1, 6)},
        // Over the year end with a Saturday deadline.
        {d(2024, 12, 15), d(2025, 1, 6), d(2025, 1, 9)},
        // Over the leap day.
        {d(2024, 2, 9), d(2024, 2, 29), d(2024, 3, 4)},
    };
    for (const auto& c : cases) {
        const ProjectDates dates = project::defaultProjectDates(c.today);
        const std::string at = c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(dates.binnenkomst, c.today) << at;
        EXPECT_EQ(dates.offertes, c.offertes) << at;
        EXPECT_EQ(dates.aanbesteding, c.aanbesteding) << at;
        EXPECT_LE(dates.offertes.dayOfWeek(), 5) << at;
        EXPECT_LE(dates.aanbesteding.dayOfWeek(), 5) << at;
    }
}

TEST(ProjectInfoRulesTest, ClearingGivesTwentyAndTwentyFourDaysWithoutWeekendRule) {
    // 2024-3-4 + 20 is a Sunday; clearing does not move it.
    const ProjectDates dates = project::clearedProjectDates(d(2024, 3, 4));
    EXPECT_FALSE(dates.binnenkomst.isValid());
    EXPECT_EQ(dates.offertes, d(2024, 3, 24));
    EXPECT_EQ(dates.aanbesteding, d(2024, 3, 28));
}

TEST(ProjectInfoRulesTest, ChecksBeforeSavingInTheirOrder) {
    const QStringList places = {QStringLiteral("Amersfoort"), QStringLiteral("Den Haag")};
    const auto valid = [] {
        ProjectInfoInput in;
        in.name = QStringLiteral("Nieuwbouw school");
        in.buildingTypeChosen = true;
        in.tenderTypeChosen = true;
        in.calculator = QStringLiteral("J. Jansen");
        in.email = QStringLiteral("j.jansen@bouw.nl");
        in.place = QStringLiteral("Den Haag");
        return in;
    };
    using F = ProjectInfoField;
    const struct {
        std::function<void(ProjectInfoInput&)> change;
        const char* message; // nullptr: accepted
        F field;
    } cases[] = {
        {[](ProjectInfoInput&) {}, nullptr, F::Name},
        {[](ProjectInfoInput& in) { in.place = QStringLiteral("den haag"); }, nullptr, F::Name},
        // Every check fails; the first in order is given.
        {[](ProjectInfoInput& in) { in = {}; }, "U dient een projectnaam op te geven", F::Name},
        {[](ProjectInfoInput& in) { in.name = QStringLiteral("   "); },
         "U dient een projectnaam op te geven", F::Name},
        {[](ProjectInfoInput& in) { in.name = QStringLiteral("a/b"); },
         "Het gebruik van het karakter \"/\" is niet toegestaan in een projectnaam", F::Name},
        {[](ProjectInfoInput& in) { in.name = QStringLiteral(".."); },
         "Het gebruik van \"..\" is niet toegestaan in een naam", F::Name},
        {[](ProjectInfoInput& in) {
             in.buildingTypeChosen = false;
             in.tenderTypeChosen = false;
         },
         "U dient een bouwtype op te geven", F::BuildingType},
        {[](ProjectInfoInput& in) { in.tenderTypeChosen = false; },
         "U dient een aanbestedingstype op te geven", F::TenderType},
        {[](ProjectInfoInput& in) {
             in.calculator = QStringLiteral(" ");
             in.email.clear();
         },
         "U dient de naam van de calculator op te geven", F::Calculator},
        {[](ProjectInfoInput& in) { in.email = QStringLiteral("\t"); },
         "U dient het e-mailadres van de calculator op te geven", F::Email},
        {[](ProjectInfoInput& in) {
             in.place = QStringLiteral("  ");
             in.placeListShown = true;
         },
         "U dient de bouwplaats van het project op te geven", F::Place},
        {[](ProjectInfoInput& in) { in.placeListShown = true; },
         "U dient een bouwplaats uit de lijst te selecteren", F::PlaceList},
        {[](ProjectInfoInput& in) { in.place = QStringLiteral("Den Ha"); },
         "de ingevoerde bouwplaats bestaat niet", F::Place},
    };
    int n = 0;
    for (const auto& c : cases) {
        ProjectInfoInput in = valid();
        c.change(in);
        const auto refusal = checkProjectInfo(in, places);
        if (c.message == nullptr) {
            EXPECT_FALSE(refusal.has_value()) << "case " << n;
        } else {
            ASSERT_TRUE(refusal.has_value()) << c.message;
            EXPECT_EQ(refusal->message, QString::fromUtf8(c.message));
            EXPECT_EQ(refusal->field, c.field) << c.message;
        }
        ++n;
    }
}

TEST(ProjectInfoRulesTest, PlacesMatchAnywhereRegardlessOfCaseInListOrder) {
    const QStringList places = {QStringLiteral("Alphen aan den Rijn"), QStringLiteral("Amersfoort"),
                                QStringLiteral("Den Haag"), QStringLiteral("Den Helder")};
    EXPECT_EQ(project::placesContaining(places, QStringLiteral("den")),
              (QStringList{QStringLiteral("Alphen aan den Rijn"), QStringLiteral("Den Haag"),
                           QStringLiteral("Den Helder")}));
    EXPECT_EQ(project::placesContaining(places, QStringLiteral("MERS")),
              QStringList{QStringLiteral("Amersfoort")});
    EXPECT_TRUE(project::placesContaining(places, QStringLiteral("xyz")).isEmpty());
    EXPECT_TRUE(project::isKnownPlace(places, QStringLiteral("DEN HAAG")));
    EXPECT_FALSE(project::isKnownPlace(places, QStringLiteral("Den Haag ")));
}
