/*
 * Checks the archived-quote overview against a test database: how loaded quotes become project
 * headers with quote rows beneath, and how filters, collapsing, contact choices, presence and
 * reloading change that list. The fixture fills the tables, after which a test must call load
 * before anything else, because the row numbers used later are positions in the list that load
 * builds. That list is a header with two quotes, a header with one and a header with two, rows 0
 * to 7. The last two tests need no database and cover the sort key and the work packages read from
 * a project grid.
 */
#include "ArchiveFixture.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/QuoteArchiveOverview.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

using namespace addressbook;
using namespace archivefixture;
using testsupport::TestDatabase;

namespace {

// The overview is constructed before SetUp fills the tables, so it holds nothing of the archive
// until a test calls load.
class QuoteArchiveOverviewTest : public testing::Test {
protected:
    void SetUp() override { archivefixture::load(db.db()); }

    // The rows as text: "# header" or "id volgno".
    QStringList shown(const QuoteArchiveOverview& o) {
        QStringList out;
        for (int r = 0; r < static_cast<int>(o.rows().size()); ++r) {
            const ArchiveRow& row = o.rows()[static_cast<size_t>(r)];
            // A header row points into projects() and a quote row into quotes(), so row.header
            // decides which index may be used.
            QString text = row.header
                               ? S("# ") + QuoteArchiveOverview::headerText(
                                               o.projects()[static_cast<size_t>(row.project)])
                               : o.subcontractorIdOf(r) + u' ' +
                                     o.quotes()[static_cast<size_t>(row.quote)].volgno;
            // Hidden rows stay in rows() and keep their number; collapsing only changes what
            // isRowShown answers, so they are marked here and not skipped.
            if (!o.isRowShown(r))
                text += S(" (verborgen)");
            out << text;
        }
        return out;
    }

    // Must stay above overview, whose initialiser uses it: members are built in this order and
    // destroyed in reverse.
    TestDatabase db;
    QuoteArchiveOverview overview{db.db(), Own, OwnKeyno};
};

TEST_F(QuoteArchiveOverviewTest, ListsOwnQuotesByProjectNewestFirstAndByPosition) {
    ASSERT_TRUE(overview.load(Code));
    // School, with an unknown date, stands between June and March, so the order does not follow
    // the tender date. Within a project the positions go up: 3 before 5, and 1 before 2.
    EXPECT_EQ(
        shown(overview),
        (QStringList{S("# Hal - Gouda (aanbestedingsdatum 1-6-2024)"), SubB + S(" 3"),
                     SubD + S(" 5"), S("# School - plaats onbekend (aanbestedingsdatum onbekend)"),
                     SubA + S(" 1"), S("# Brug - Utrecht (aanbestedingsdatum 1-3-2024)"),
                     SubB + S(" 1"), SubA + S(" 2")}));
    // The other company's project stays out although the company archived a
    // quote in it; the set-aside quote is not listed.
    EXPECT_EQ(overview.projects().size(), 3u);
    // The count is exact, so a query added to load changes this number even when the rows stay the
    // same.
    EXPECT_EQ(overview.statementCount(), 8) << "one statement per kind, not per row";
    // The listed quote has position 3, which gives the last four digits as 1000 + 3; the leading
    // 99999991 is 100000000 - 9.
    EXPECT_EQ(overview.quotes().front().sortKey, S("999999911003"));
    const ArchivedQuote& first = overview.quotes().front();
    EXPECT_EQ(first.bedrag, S("1.300,00"));
    EXPECT_EQ(first.verschil, S("100,00"));
    EXPECT_EQ(first.naam, S("B Bouw - Delft"));
    // A load that finds nothing also empties the list, so rows of the earlier load cannot be taken
    // for rows of the new code.
    EXPECT_FALSE(overview.load(S("99.99.99")));
    EXPECT_TRUE(overview.rows().empty());
}

TEST_F(QuoteArchiveOverviewTest, JudgementsStatusAndContactsAreTheCompanysOwn) {
    ASSERT_TRUE(overview.load(Code));
    // One moment serves all cases, so the clock cannot make a status differ between them.
    const QDateTime now = QDateTime::currentDateTime();
    // The field chosen is an index into choices. It is 0 as well when choices is empty, as for
    // SubD, so the list must be checked before it is indexed; chosenContact still returns the
    // department then.
    struct Case {
        QString id;
        SubcontractorStatus status;
        bool trusted;
        QString rating;
        QString memo;
        bool statistics;
        QStringList choices;
        int chosen;
        ChosenContact contact;
    };
    const Case cases[] = {
        {SubA,
         SubcontractorStatus::Registered,
         true,
         S("8"),
         QString(),
         true,
         QStringList{S("calculatie afdeling"), S("Jan"), S("Kees")},
         1,
         {S("Jan"), S("06-11111111"), S("jan@a.nl")}},
        // Piet is the main contact without an e-mail address: the company's
        // own telephone and e-mail go to the request.
        {SubB,
         SubcontractorStatus::Own,
         false,
         QString(),
         S("let op"),
         true,
         QStringList{S("calculatie afdeling"), S("Piet")},
         0,
         {S("calculatie afdeling"), S("015-2222222"), S("info@b.nl")}},
        {SubD,
         SubcontractorStatus::Unmanaged,
         false,
         QString(),
         QString(),
         true,
         QStringList{},
         0,
         {S("calculatie afdeling"), QString(), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        const ArchivedSubcontractor& s = overview.subcontractor(c.id);
        EXPECT_EQ(overview.statusOf(c.id, now), c.status);
        EXPECT_EQ(s.trusted, c.trusted);
        EXPECT_EQ(s.rating, c.rating);
        EXPECT_EQ(s.memo, c.memo);
        EXPECT_EQ(s.hasStatistics, c.statistics);
        EXPECT_EQ(overview.contactChoices(c.id), c.choices);
        EXPECT_EQ(overview.chosenIndex(c.id), c.chosen);
        const ChosenContact got = overview.chosenContact(c.id);
        EXPECT_EQ(got.name, c.contact.name);
        EXPECT_EQ(got.telephone, c.contact.telephone);
        EXPECT_EQ(got.email, c.contact.email);
    }
    // A choice holds for the subcontractor, so for both its rows.
    overview.chooseContact(SubA, S("Kees"));
    EXPECT_EQ(overview.chosenContact(SubA).email, S("kees@a.nl"));
    overview.chooseContact(SubB, S("Piet"));
    // A choice made by hand keeps Piet, whom the default passed over; only his missing e-mail
    // address is filled in from the company's.
    EXPECT_EQ(overview.chosenContact(SubB).name, S("Piet"));
    EXPECT_EQ(overview.chosenContact(SubB).email, S("info@b.nl"));
    overview.chooseContact(SubA, S("calculatie afdeling"));
    EXPECT_EQ(overview.chosenContact(SubA).telephone, S("020-1111111"));
}

// Values ticked within one filter widen the result, different filters narrow it together, and a
// filter without ticks does not count. Client Gemeente gives Hal and Brug; adding building type
// hal leaves Hal.
TEST_F(QuoteArchiveOverviewTest, FiltersExcludeProjectsWhoseValueIsNotTicked) {
    ASSERT_TRUE(overview.load(Code));
    // Hal and Brug share the client Gemeente, which is offered once.
    EXPECT_EQ(overview.filterValues(QuoteArchiveOverview::Client),
              (QStringList{S("Gemeente"), S("Provincie")}));
    EXPECT_EQ(overview.filterValues(QuoteArchiveOverview::Architect),
              (QStringList{S("Arch \"A\""), S("Bureau B")}))
        << "an empty architect is no choice";
    EXPECT_EQ(overview.filterValues(QuoteArchiveOverview::TenderType),
              (QStringList{S("onderhands"), S("openbaar")}));

    using Ticks = std::array<QStringList, QuoteArchiveOverview::FilterCount>;
    // Fills the slots by enumerator, so the cases below do not depend on the order of the
    // enumerators.
    const auto ticks = [](QStringList client, QStringList architect, QStringList buildingType,
                          QStringList tenderType) {
        Ticks t;
        t[QuoteArchiveOverview::Client] = client;
        t[QuoteArchiveOverview::Architect] = architect;
        t[QuoteArchiveOverview::BuildingType] = buildingType;
        t[QuoteArchiveOverview::TenderType] = tenderType;
        return t;
    };
    struct Case {
        Ticks ticks;
        QStringList headers;
    };
    const Case cases[] = {
        {ticks({}, {}, {}, {}), {S("Hal"), S("School"), S("Brug")}},
        {ticks({S("Gemeente")}, {}, {}, {}), {S("Hal"), S("Brug")}},
        {ticks({S("Gemeente")}, {}, {S("hal")}, {}), {S("Hal")}},
        // A project without architect is out once an architect is ticked.
        {ticks({}, {S("Bureau B"), S("Arch \"A\"")}, {}, {}), {S("Hal"), S("Brug")}},
        {ticks({S("Provincie")}, {}, {}, {S("openbaar")}), {}},
    };
    // The cases run on one overview without a reset. The third leaves only Hal and the fourth
    // shows Brug again, so applyFilters must start from all loaded projects and not from its
    // previous result.
    for (const Case& c : cases) {
        const bool any = overview.applyFilters(c.ticks);
        QStringList headers;
        for (const ArchiveRow& row : overview.rows())
            if (row.header)
                headers << overview.projects()[static_cast<size_t>(row.project)].columns[1];
        EXPECT_EQ(headers, c.headers);
        EXPECT_EQ(any, !c.headers.isEmpty());
    }
    // Nothing left: collapsing does nothing.
    overview.setExpanded(false);
    // Relies on the last case having emptied the list, so a case added at the end must leave
    // nothing too. The flag stays true because no row was collapsed.
    EXPECT_TRUE(overview.expanded());
}

TEST_F(QuoteArchiveOverviewTest, CollapsingHidesTheQuotesOfOneOrEveryProject) {
    ASSERT_TRUE(overview.load(Code));
    overview.toggleProject(3); // School
    // The text is a snapshot, so it has to be taken again after a change.
    QStringList rows = shown(overview);
    EXPECT_EQ(rows[4], SubA + S(" 1 (verborgen)"));
    EXPECT_FALSE(overview.rows()[3].open);
    EXPECT_EQ(rows.filter(S("verborgen")).size(), 1);
    // If this did toggle School, the next call would collapse it again and the check after it
    // would find a hidden row.
    overview.toggleProject(4); // a quote row: nothing
    overview.toggleProject(3);
    EXPECT_TRUE(shown(overview).filter(S("verborgen")).isEmpty());

    overview.setExpanded(false);
    rows = shown(overview);
    // Eight rows less three headers.
    EXPECT_EQ(rows.filter(S("verborgen")).size(), 5) << "every quote, no header";
    for (const ArchiveRow& row : overview.rows()) {
        if (row.header) {
            EXPECT_FALSE(row.open);
        }
    }
    overview.setExpanded(true);
    EXPECT_TRUE(shown(overview).filter(S("verborgen")).isEmpty());
}

TEST_F(QuoteArchiveOverviewTest, PresenceMarksEveryRowOfTheSubcontractor) {
    ASSERT_TRUE(overview.load(Code));
    // SubA has rows 4 and 7; the comparison below also demands that headers and other
    // subcontractors stay unmarked.
    overview.markPresent({SubA});
    for (int r = 0; r < static_cast<int>(overview.rows().size()); ++r)
        EXPECT_EQ(overview.rows()[static_cast<size_t>(r)].present,
                  overview.subcontractorIdOf(r) == SubA)
            << r;
    overview.setPresent(SubB);
    EXPECT_TRUE(overview.rows()[1].present);
}

TEST_F(QuoteArchiveOverviewTest, ASavedRecordIsReadBackWithItsNewNameAndJudgements) {
    ASSERT_TRUE(overview.load(Code));
    overview.chooseContact(SubA, S("Kees"));
    // The tables are changed directly, so the overview can learn the new values only through
    // reloadSubcontractor. The ids written out here must equal SubA and Own.
    db.db().execute(S("update `murvelin_onderaannemers` set `onderaannemer`='A Daken',"
                      "`location_city`='Haarlem' where `subcontractor_id`='SUBA000001'"));
    db.db().execute(S("insert into `murvelin_onderaannemermemos` values "
                      "('DEMO000001','SUBA000001','nieuw memo')"));
    // Trust is the presence of this row, not a value in it, so deleting it is what turns trusted
    // off.
    db.db().execute(S("delete from `murvelin_contractor_subcontractor` where "
                      "`contractor_id`='DEMO000001' and `subcontractor_id`='SUBA000001'"));
    overview.reloadSubcontractor(SubA, true);
    const ArchivedSubcontractor& a = overview.subcontractor(SubA);
    EXPECT_EQ(a.memo, S("nieuw memo"));
    EXPECT_TRUE(a.memoEdited);
    EXPECT_FALSE(a.trusted);
    // Row 4 is SubA's quote under School; the name is built from the new name and the new city.
    EXPECT_EQ(overview.displayName(4), S("A Daken - Haarlem"));
    EXPECT_EQ(overview.chosenContact(SubA).name, S("Kees")) << "the choice survives";
    // Another's name stays as archived.
    EXPECT_EQ(overview.displayName(1), S("B Bouw - Delft"));
    overview.reloadSubcontractor(SubB, false);
    EXPECT_FALSE(overview.subcontractor(SubB).memoEdited);
    EXPECT_EQ(overview.displayName(1), S("B Bouw - Delft"));
}

TEST(QuoteArchiveSortKey, IsTheProjectCountedDownAndThePositionCountedUp) {
    // Traced: 100000000 - 5 gives 99999995, and 1000 + 2 gives 1002. The fixed widths let a plain
    // text sort put higher project numbers first and lower positions first.
    EXPECT_EQ(QuoteArchiveOverview::sortKey(S("5"), S("2")), S("999999951002"));
    // An argument that is empty or not a number gives an empty key, not a half-built one.
    EXPECT_EQ(QuoteArchiveOverview::sortKey(S("x"), S("2")), QString());
    EXPECT_EQ(QuoteArchiveOverview::sortKey(S("5"), QString()), QString());
}

TEST(ArchiveWorkPackages, AreTheRowsWithoutCodeUpToTheFirstEmptyDescription) {
    project::ProjectGrids grids{testsupport::projectgrid::FullHd};
    grids.grid_aanmaken(S("bestek"));
    const int a = testsupport::projectgrid::addWorkPackage(grids, S("21.11.00"), S("metselwerk"));
    testsupport::projectgrid::addSubcontractor(grids, a, S("e1"), S("x"));
    testsupport::projectgrid::addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
    const auto list = archiveWorkPackages(grids.first());
    // Fatal, because the elements 0 and 1 are read below.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].description, S("metselwerk"));
    EXPECT_EQ(list[0].code, S("21.11.00"));
    // The row is the one in the grid, not the place in the list: the subcontractor takes a + 1, so
    // the second work package is at a + 2.
    EXPECT_EQ(list[1].row, a + 2);
    // The first description of an empty grid is already empty, so reading ends at once.
    EXPECT_TRUE(archiveWorkPackages(platform::StringGrid(19, 20)).empty());
}

} // namespace
