/*
 * Checks the list in which a contractor judges subcontractors, from filling it out of a project
 * grid to writing the judgements to the database. One fixture builds two work packages with
 * repeated and unregistered subcontractors. Both tests call fill on the first tab before anything
 * else, because the row numbers they use afterwards come from the sorted result. The second test
 * then goes through readJudgements, edits, takeOverAdded and save in that order, and queries the
 * tables to see what was stored.
 */
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "comparison/overview/AssessmentList.h"
#include "comparison/overview/QuoteOverview.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "project/OpenProject.h"

#include <gtest/gtest.h>

using namespace comparison::overview;
using namespace testsupport::projectgrid;
namespace grid = project::layout;
using platform::Database;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

const QString Own = S("OWN0000001");

class AssessmentTest : public testing::Test {
protected:
    // Declared before project, whose constructor takes it, since members are built in declaration
    // order.
    core::Session session;
    project::OpenProject project{session, FullHd};

    // Six subcontractor rows under two work packages come down to four list rows: e12 is entered
    // twice under one key, while i9 and i11 have different keys but share a name and an unknown
    // address key.
    void SetUp() override {
        session.open_project_keyno = S("1");
        auto& g = project.tabgrids;
        g.grid_aanmaken(S("bestek"));
        const int wp1 = addWorkPackage(g, S("22.10.00"), S("Metselwerk"));
        const int zijlstra = addSubcontractor(g, wp1, S("e12"), S("Zijlstra - Delft"));
        addEmail(g, zijlstra, S("alv"));
        addSubcontractor(g, wp1, S("i7"), S("Portaal BV - Gouda"));
        const int newcomer = addSubcontractor(g, wp1, S("i9"), S("Nieuw BV - Ede"));
        g.setCell(grid::ColAddressKey, newcomer, grid::Unknown);
        const int wp2 = addWorkPackage(g, S("23.00.00"), S("Timmerwerk"));
        addSubcontractor(g, wp2, S("e12"), S("Zijlstra - Delft")); // asked twice
        const int again = addSubcontractor(g, wp2, S("i11"), S("Nieuw BV - Ede"));
        g.setCell(grid::ColAddressKey, again, grid::Unknown);
        addSubcontractor(g, wp2, S("e5"), S("Aalders - Epe"));
    }

    // Flattens every list row below the header into one string of id, name, method image number,
    // box or dash, and reference, so that one comparison covers both contents and order.
    QStringList rows(const AssessmentList& a) const {
        QStringList out;
        for (int r = 1; r < a.grid.rowCount(); ++r)
            out << QStringList{a.grid.cell(assess::Id, r), a.grid.cell(assess::Name, r),
                               QString::number(a.grid.image(assess::Method, r)),
                               a.grid.hasCheckBox(assess::Trusted, r) ? S("box") : S("-"),
                               a.grid.cell(assess::Reference, r)}
                       .join(u'|');
        return out;
    }
};

TEST_F(AssessmentTest, EachSubcontractorOnceSortedByName) {
    AssessmentList a;
    a.fill(project.tabgrids.first());
    // The row of i11 has merged into that of i9, and a repeated subcontractor keeps the reference
    // of its first work package: 22.10.00e12, not 23.00.00e12. A row without a record shows
    // onbekend, has no check box and carries the bare key as its reference.
    EXPECT_EQ(rows(a), (QStringList{
                           S("5|Aalders - Epe|23|box|23.00.00e5"),
                           S("onbekend|Nieuw BV - Ede|73|-|i9"),
                           S("7|Portaal BV - Gouda|57|box|22.10.00i7"),
                           S("12|Zijlstra - Delft|23|box|22.10.00e12"),
                       }));
    EXPECT_EQ(a.grid.cell(1, 0), S("kenmerken"));
    // Nothing typed into a portal row without a record counts.
    EXPECT_FALSE(a.setRating(2, S("5")));
    a.setTrusted(2, true);
    a.setMemo(2, S("x"));
    EXPECT_EQ(a.grid.cell(assess::Rating, 2), QString());
    const struct {
        const char* typed;
        bool taken;
        const char* shown;
    } ratings[] = {{"10", true, "10"}, {"11", false, "10"}, {"a", false, "10"},
                   {"07", true, "7"},  {"", true, ""},      {"-1", false, ""}};
    // The entries run in order on the same row, so a refused one must leave the previous value
    // standing: 11 and a keep the 10. The entry 07 is stored as 7, and an empty entry is accepted
    // and clears the rating, after which -1 leaves it empty.
    for (const auto& c : ratings) {
        EXPECT_EQ(a.setRating(1, S(c.typed)), c.taken) << c.typed;
        EXPECT_EQ(a.grid.cell(assess::Rating, 1), S(c.shown)) << c.typed;
    }

    // A project whose rows are all portal rows without a record asks nothing.
    core::Session s;
    project::OpenProject onlyPortal{s, FullHd};
    onlyPortal.tabgrids.grid_aanmaken(S("bestek"));
    const int wp = addWorkPackage(onlyPortal.tabgrids, S("10.00.00"), S("Grondwerk"));
    const int p = addSubcontractor(onlyPortal.tabgrids, wp, S("i1"), S("Iemand"));
    onlyPortal.tabgrids.setCell(grid::ColAddressKey, p, grid::Unknown);
    AssessmentList portal;
    portal.fill(onlyPortal.tabgrids.first());
    EXPECT_TRUE(portal.judgementChanges().empty());
}

TEST_F(AssessmentTest, JudgementsReadSavedAndTakenOverAfterAnAdd) {
    testsupport::TestDatabase db;
    // Stored judgements are found by contractor and subcontractor id, so they have to land on the
    // sorted rows: id 12 is row 4 and id 5 is row 1.
    db.db().execute(S("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                    Database::quote(Own) + S(",\"12\",\"6\",NULL)"));
    db.db().execute(S("insert into `murvelin_onderaannemermemos` values (") + Database::quote(Own) +
                    S(",\"5\",\"oud\")"));
    AssessmentList a;
    a.fill(project.tabgrids.first());
    a.readJudgements(db.db(), Own);
    EXPECT_EQ(a.grid.cell(assess::Rating, 4), S("6"));
    EXPECT_EQ(a.grid.image(assess::MemoImage, 1), image::Memo);

    a.setMemo(1, QString());
    EXPECT_EQ(a.grid.image(assess::MemoImage, 1), -1);
    a.setTrusted(3, true);
    a.setRating(4, S("8"));
    // The add form stored the portal subcontractor as "40", trusted.
    db.db().execute(S("insert into `murvelin_contractor_subcontractor` values (\"40\",") +
                    Database::quote(Own) + u')');
    // Row 2 gets the new id and reference together with the judgement read back for 40. That turns
    // the unknown portal row into a known one, with Y as its trusted mark.
    a.takeOverAdded(2, S("40"), S("22.10.00i40"),
                    addressbook::SubcontractorJudgements(db.db(), Own).read(S("40")));
    EXPECT_EQ(a.grid.cell(assess::Trusted, 2), S("Y"));
    EXPECT_EQ(a.grid.image(assess::Method, 2), image::PortalKnown);
    a.save(db.db(), Own, QDate(2024, 3, 7));

    platform::Query q(db.db());
    q << S("select (select group_concat(subcontractor_id order by subcontractor_id) from "
           "murvelin_contractor_subcontractor) as t, (select group_concat(concat("
           "subcontractor_id,'=',rating_int)) from "
           "murvelin_subcontractor_ratings_by_contractors) as r, (select count(*) from "
           "murvelin_onderaannemermemos) as m");
    q.open();
    // The ids sort as text, which puts 40 before 7. The 7 comes from trusting row 3 and was
    // written by save; the 40 was already inserted above and must not appear twice.
    EXPECT_EQ(q.field(S("t")), S("40,7"));
    // The edited rating replaces the 6 inserted at the start, leaving a single row for 12.
    EXPECT_EQ(q.field(S("r")), S("12=8"));
    // The memo of subcontractor 5 was emptied in the list, and save turns that into a deleted row
    // rather than a stored empty text.
    EXPECT_EQ(q.field(S("m")), S("0"));
}

} // namespace
