/*
 * Checks the editing helpers behind the search criteria and the stepping between work packages in
 * the project grids. The first tests call the criteria functions on plain lists and structs, with
 * no window or database: an add function changes the list it is given and returns a refusal text,
 * or nothing when the entry went in. The navigator tests build two grid tabs in SetUp and then
 * move the current cell from row to row, so their expected rows rest on the order in which SetUp
 * adds the packages.
 */
#include "ProjectGridFixture.h"

#include "addressbook/search/CriteriaEditing.h"
#include "project/ProjectGridLayout.h"

#include <gtest/gtest.h>

using namespace addressbook;
using namespace project::layout;

namespace {

TEST(CriteriaEditing, NamesAndWordsRefuseBlanksAndRepeats) {
    QStringList list;
    // The steps share one list, so their order matters: "bouw bv" is refused as a repeat only
    // because "Bouw BV" went in first, and the comparison ignores case.
    const std::pair<const char*, std::optional<QString>> steps[] = {
        {"Bouw BV", std::nullopt},
        {"   ", QStringLiteral("U dient een naam in te voeren")},
        {"bouw bv", QStringLiteral("deze naam is al ingevoerd")},
        {"Dak & Co", std::nullopt},
    };
    for (const auto& [entry, refusal] : steps)
        EXPECT_EQ(criteria::addEntry(list, QString::fromUtf8(entry)), refusal) << entry;
    EXPECT_EQ(list, (QStringList{"Bouw BV", "Dak & Co"}));
    EXPECT_EQ(criteria::joined(list, Join::Or), QStringLiteral("Bouw BV of Dak & Co"));
    EXPECT_EQ(criteria::joined(list, Join::And), QStringLiteral("Bouw BV en Dak & Co"));
}

TEST(CriteriaEditing, PlaceSuggestionsIgnoreCase) {
    const std::vector<SearchPlace> places{{"Amsterdam", "52,37", "4,89"},
                                          {"Nieuw-Amsterdam", "52,71", "6,85"},
                                          {"Utrecht", "52,09", "5,12"}};
    // The text may stand anywhere in the name: "aMsT" also finds Nieuw-Amsterdam.
    EXPECT_EQ(criteria::placeSuggestions(places, QStringLiteral("aMsT")),
              (QStringList{"Amsterdam", "Nieuw-Amsterdam"}));
    // Empty input suggests nothing, although an empty text is contained in any name.
    EXPECT_TRUE(criteria::placeSuggestions(places, QString()).isEmpty());
    EXPECT_TRUE(criteria::placeSuggestions(places, QStringLiteral("xyz")).isEmpty());
    EXPECT_EQ(criteria::pointDecimal(QStringLiteral("52,37")), QStringLiteral("52.37"));
    ASSERT_TRUE(criteria::findPlace(places, QStringLiteral("Utrecht")));
    // Finding a place needs its exact spelling, unlike the suggestions above.
    EXPECT_FALSE(criteria::findPlace(places, QStringLiteral("utrecht")));
}

TEST(CriteriaEditing, ActivitiesMatchCaseSensitivelyAndRefuseRepeats) {
    const std::vector<ActivityCode> codes{{"21.11.11", "Metselwerk"}, {"22.22.22", "Dakwerk"}};
    EXPECT_EQ(criteria::activityMatches(codes, QStringLiteral("werk")),
              (QStringList{"21.11.11 - Metselwerk", "22.22.22 - Dakwerk"}));
    // A piece of the code finds a line as well as a piece of the description does.
    EXPECT_EQ(criteria::activityMatches(codes, QStringLiteral("22.2")),
              (QStringList{"22.22.22 - Dakwerk"}));
    EXPECT_TRUE(criteria::activityMatches(codes, QStringLiteral("dakwerk")).isEmpty());
    const ChosenActivity a = criteria::activityOfLine(QStringLiteral("22.22.22 - Dakwerk"));
    EXPECT_EQ(a.code, QStringLiteral("22.22.22"));
    EXPECT_EQ(a.description, QStringLiteral("Dakwerk"));
    std::vector<ChosenActivity> chosen;
    EXPECT_FALSE(criteria::addActivity(chosen, a));
    EXPECT_EQ(criteria::addActivity(chosen, a),
              QStringLiteral("Activiteit \"Dakwerk\" is al geselecteerd"));
    EXPECT_EQ(chosen.size(), 1u);
}

TEST(CriteriaEditing, ClearingKeepsOnlyTheTrustedBox) {
    SearchCriteria c;
    c.names = QStringList{QStringLiteral("x")};
    c.area = AreaOption::Radius;
    c.radiusKm = QStringLiteral("100");
    c.combination = Combination::Or;
    c.wordMatch = WordMatch::Exact;
    c.turnover = QStringLiteral("5");
    c.ratingOn = true;
    c.rating = 2;
    c.trustedOnly = true;
    // A default-constructed object plus the box: the other fields set above must be back at their
    // defaults, for example a radius of 100 km at 25.
    SearchCriteria expected;
    expected.trustedOnly = true;
    EXPECT_EQ(criteria::cleared(c), expected);
    // Pins the defaults themselves, since the comparison above would hold for whatever values they
    // had.
    EXPECT_EQ(expected.radiusKm, QStringLiteral("25"));
    EXPECT_EQ(expected.wordJoin, Join::Or);
    EXPECT_EQ(expected.activityJoin, Join::And);
}

class NavigatorTest : public testing::Test {
protected:
    void SetUp() override {
        using namespace testsupport::projectgrid;
        grids.grid_aanmaken(QStringLiteral("tab 1"));
        grids.grid_aanmaken(QStringLiteral("tab 2"));
        grids.setCurrentTab(0);
        // The trailing blank is there for the last check of the navigator test, which expects the
        // description without it.
        a = addWorkPackage(grids, QStringLiteral("21.11.11"), QStringLiteral("Metselwerk "));
        b = addWorkPackage(grids, QStringLiteral("22.22.22"), QStringLiteral("Dakwerk"));
        // The subcontractor and its e-mail address take the rows b + 1 and b + 2, so that stepping
        // can start between two packages.
        const int s = addSubcontractor(grids, b, QStringLiteral("eS1"), QStringLiteral("Dak BV"));
        addEmail(grids, s, QStringLiteral("alo"));
        c = addWorkPackage(grids, QStringLiteral("30.10.00"), QStringLiteral("Kozijnen"));
    }
    project::ProjectGrids grids{testsupport::projectgrid::FullHd};
    int a = 0, b = 0, c = 0;
};

TEST_F(NavigatorTest, StepsOverTheWorkPackages) {
    using Step = WorkPackageNavigator::Step;
    EXPECT_EQ(WorkPackageNavigator::workPackageRows(grids), (std::vector<int>{a, b, c}));
    struct Case {
        int from;
        Step step;
        QString refusal;
        // The row expected after the step, or -1 when the step is refused.
        int to;
    } cases[] = {
        {a, Step::First, QStringLiteral("U heeft de eerste activiteit al bereikt"), -1},
        {c, Step::First, {}, a},
        {a, Step::Previous, QStringLiteral("U heeft de eerste activiteit al bereikt"), -1},
        {b + 2, Step::Previous, {}, a}, // from the e-mail row of the second package
        {b + 1, Step::Next, {}, c},
        {c, Step::Next, QStringLiteral("U heeft de laatste activiteit al bereikt"), -1},
        {c, Step::Last, QStringLiteral("U heeft de laatste activiteit al bereikt"), -1},
        {a, Step::Last, {}, c},
        {3, Step::Next, {}, a}, // a header row: the first package
        {3, Step::Last, {}, c},
    };
    for (const Case& k : cases) {
        grids.setCurrentCell(ColName, k.from);
        const auto r = WorkPackageNavigator::step(grids, k.step);
        EXPECT_EQ(r.refusal, k.refusal) << k.from << " " << int(k.step);
        EXPECT_EQ(r.row, k.to) << k.from << " " << int(k.step);
        // A step that succeeds moves the current row in each of the grids, not just in one.
        if (k.to >= 0) {
            for (const auto* grid : grids.grids())
                EXPECT_EQ(grid->currentRow(), k.to);
        }
    }
    grids.setCurrentCell(ColName, b);
    const auto r = WorkPackageNavigator::step(grids, Step::Previous);
    EXPECT_EQ(r.activity.code, QStringLiteral("21.11.11"));
    EXPECT_EQ(r.activity.description, QStringLiteral("Metselwerk"));
}

} // namespace
