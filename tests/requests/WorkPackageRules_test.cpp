/*
 * Checks the rules for adding, changing, deleting and sorting work packages and for the toggles
 * that put attachments on them. A work package occupies the same row in the grid of every tab, so
 * most tests make one call and then compare all grids, ending with the consistency check. Rows
 * returned by add are used as handles, and they shift when rows are inserted above them. Methods
 * that can refuse return the message, and an empty string means that they went ahead. Deleting
 * also touches the quotations in the database and a separate comparison grid.
 */
#include "GridInvariants.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "requests/WorkPackageRules.h"

#include <gtest/gtest.h>

using requests::WorkPackageRules;
using Entry = requests::WorkPackageRules::Entry;
using namespace project::layout;
using namespace testsupport::projectgrid;
using testsupport::gridsAreConsistent;

namespace {

// The defaults ask for no marks at all, so a call with only a code and a description gives a plain
// work package.
Entry wp(const QString& code, const QString& description, bool wholeTab = false,
         const QString& tab = {}, bool allTabs = false) {
    return Entry{code, description, wholeTab, tab, allTabs};
}

// Three tabs, each with two attachments in use (columns 19 and 20); the
// second of "tekeningen" is lapsed.
struct ThreeTabs {
    // marking and rules are built from grids, and rules from marking as well, so the three must
    // stay declared in this order.
    project::ProjectGrids grids{FullHd};
    project::AttachmentMarking marking{grids};
    WorkPackageRules rules{grids, marking};

    ThreeTabs() {
        for (const char* name : {"bestek", "tekeningen", "rapporten"}) {
            platform::StringGrid& g = grids.grid_aanmaken(QString::fromLatin1(name));
            describeAttachment(g, 19, QStringLiteral("%1 a").arg(QLatin1String(name)));
            describeAttachment(g, 20, QStringLiteral("%1 b").arg(QLatin1String(name)));
        }
        grids.grid(1).setCell(20, RowLapsed, Lapsed);
        // Swallows the messages of the marking, so that no test here has to answer them.
        marking.setInform([](const QString&) {});
    }
    platform::StringGrid& tab(int i) { return grids.grid(i); }
    // Gives one string per tab with the cells of columns 19 and 20 around a bar: "|X" means that
    // only the second attachment is marked, "|" that neither is.
    QStringList marks(int row) {
        QStringList result;
        for (const platform::StringGrid* g : grids.grids())
            result << g->cell(19, row) + u'|' + g->cell(20, row);
        return result;
    }
    // Reads the first grid only, down to the first row without a name, which ends the data; spare
    // rows below are left out.
    QStringList column(int col) {
        QStringList result;
        const platform::StringGrid& g = grids.first();
        for (int row = FirstDataRow; !g.cell(ColName, row).isEmpty(); ++row)
            result << g.cell(col, row);
        return result;
    }
};

TEST(WorkPackageRules, CodesAndDescriptionsAreUniqueWhenAddingAndWhenChanging) {
    ThreeTabs p;
    const int metsel = p.rules.add(wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk")));
    const int timmer = p.rules.add(wp(QString(), QStringLiteral("timmerwerk")));
    const struct {
        Entry entry;
        // The row being changed, or -1 when the entry is to be added; it keeps an entry from
        // clashing with itself.
        int ownRow;
        // Empty when the entry is accepted. QString treats null and empty as equal, so it does not
        // matter which of the two the rule returns.
        const char* refusal;
    } cases[] = {
        {wp(QStringLiteral("21.11.00"), QStringLiteral("ander")), -1, "deze kode is al aanwezig"},
        {wp(QStringLiteral("30.00.00"), QStringLiteral(" metselwerk ")), -1,
         "deze omschrijving is al aanwezig"},
        {wp(QString(), QStringLiteral("nog een zonder code")), -1, ""},
        {wp(QStringLiteral("1"), QStringLiteral("  ")), -1,
         "U dient een omschrijving op te geven door een stabukode/omschrijving in te voeren"},
        {wp(QStringLiteral("2"), QStringLiteral("x"), true, QString()), -1,
         "u dient een tab te selecteren"},
        // Changing: the own values are free, another's are not.
        {wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk")), metsel, ""},
        {wp(QStringLiteral("21.11.00"), QStringLiteral("timmerwerk")), metsel,
         "deze omschrijving is al aanwezig"},
        {wp(QStringLiteral("21.11.00"), QStringLiteral("timmerwerk")), timmer,
         "deze kode is al aanwezig"},
    };
    // entryRefusal only judges the entry and writes nothing, so the cases do not affect each
    // other.
    for (const auto& c : cases)
        EXPECT_EQ(p.rules.entryRefusal(c.entry, c.ownRow), QString::fromUtf8(c.refusal))
            << c.entry.description.toStdString();
}

TEST(WorkPackageRules, AddingWritesEveryGridAndMarksAsAsked) {
    ThreeTabs p;
    const int rowCount = p.tab(0).rowCount();
    // Column 20 of "bestek" goes on every work package.
    p.tab(0).setCell(20, RowAllMarked, AllOfTab);
    // No marks are asked for, yet "bestek" gives "|X": its column 20 was set above to go on every
    // work package.
    const int plain = p.rules.add(wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk")));
    EXPECT_EQ(p.marks(plain),
              (QStringList{QStringLiteral("|X"), QStringLiteral("|"), QStringLiteral("|")}));
    const int tab = p.rules.add(wp(QStringLiteral("22.00.00"), QStringLiteral("timmerwerk"), true,
                                   QStringLiteral("tekeningen")));
    // The request marks only the first attachment of "tekeningen", since the second is lapsed. The
    // mark in "bestek" again comes from its own column.
    EXPECT_EQ(p.marks(tab),
              (QStringList{QStringLiteral("|X"), QStringLiteral("X|"), QStringLiteral("|")}));
    EXPECT_EQ(p.tab(1).cell(ColAttachments, tab), AllOfTab);
    EXPECT_EQ(p.tab(0).cell(ColAttachments, tab), QString());
    // All tabs at once still passes over the lapsed attachment, so "tekeningen" stays at "X|"
    // while the other two give "X|X".
    const int all = p.rules.add(
        {QStringLiteral("23.00.00"), QStringLiteral("stukadoorwerk"), false, QString(), true});
    EXPECT_EQ(p.marks(all),
              (QStringList{QStringLiteral("X|X"), QStringLiteral("X|"), QStringLiteral("X|X")}));
    for (const platform::StringGrid* g : p.grids.grids()) {
        EXPECT_EQ(g->cell(ColAttachments, all), AllOfAllTabs);
        // The row of the first addition still holds its code after two more, so new work packages
        // do not push earlier ones down.
        EXPECT_EQ(g->cell(ColWpCode, plain), QStringLiteral("21.11.00"));
        EXPECT_EQ(g->mergeAt(ColName, plain).cols, 11);
        // Three additions in a project of three tabs: nine spare rows.
        EXPECT_EQ(g->rowCount(), rowCount + 9);
    }
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(WorkPackageRules, ChangingRewritesTheRowAndAddsMarksOnly) {
    ThreeTabs p;
    const int row = p.rules.add(
        {QStringLiteral("21.11.00"), QStringLiteral("metselwerk"), true, QStringLiteral("bestek")});
    // entryOf rebuilds the entry from the grids, including the name of the tab whose attachments
    // were asked for.
    EXPECT_EQ(p.rules.entryOf(row), (wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk"),
                                        true, QStringLiteral("bestek"), false)));
    p.rules.change(row, wp(QStringLiteral("21.12.00"), QStringLiteral("metsel- en lijmwerk"), true,
                           QStringLiteral("rapporten")));
    // The whole-tab setting moves from "bestek" to "rapporten", but the marks it once placed on
    // "bestek" remain: a change adds marks and takes none away.
    EXPECT_EQ(p.tab(0).cell(ColAttachments, row), QString());
    EXPECT_EQ(p.tab(2).cell(ColAttachments, row), AllOfTab);
    EXPECT_EQ(p.marks(row),
              (QStringList{QStringLiteral("X|X"), QStringLiteral("|"), QStringLiteral("X|X")}));
    for (const platform::StringGrid* g : p.grids.grids())
        EXPECT_EQ(g->cell(ColName, row), QStringLiteral("metsel- en lijmwerk"));
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

class WorkPackageDelete : public ::testing::Test {
protected:
    // Returns the new row's key as text, ready to be put behind the "i" of a portal
    // subcontractor's key.
    QString addQuote(const QString& project) {
        platform::Query q(db.db());
        q << QStringLiteral("insert into plivtor_internet_quotations(project_keyno) values (%1)")
                 .arg(platform::Database::quote(project));
        q.execute();
        return QString::number(q.lastInsertId());
    }
    // Counts the quotations of all projects together, so a row deleted from the wrong project
    // shows up too.
    int quotes() {
        platform::Query q(db.db());
        q << QStringLiteral("select count(*) as n from plivtor_internet_quotations");
        q.open();
        return q.field(QStringLiteral("n")).toInt();
    }
    testsupport::TestDatabase db;
};

TEST_F(WorkPackageDelete, AFourRowGroupGoesWithItsPortalQuotesAndComparison) {
    ThreeTabs p;
    const int first = p.rules.add(wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk")));
    const int second = p.rules.add(wp(QStringLiteral("22.00.00"), QStringLiteral("timmerwerk")));
    const QString portalKey = addQuote(QStringLiteral("5"));
    const QString sameKeyOtherProject = addQuote(QStringLiteral("6"));
    addSubcontractor(p.grids, first, QStringLiteral("e1"), QStringLiteral("Bouwer"));
    const int portal =
        addSubcontractor(p.grids, first, QStringLiteral("i") + portalKey, QStringLiteral("Web"));
    addEmail(p.grids, portal, QStringLiteral("abo"));
    // Two subcontractors and an e-mail were inserted under the first work package, so the second
    // has moved down three rows from the number that add returned.
    const int otherSub = addSubcontractor(
        p.grids, second + 3, QStringLiteral("i") + sameKeyOtherProject, QStringLiteral("Ander"));
    (void)otherSub;
    // The codes stand in the opposite order to the grids, so the right comparison row can only be
    // found by its code, not by its position.
    platform::StringGrid mirror(10, 2);
    mirror.setCell(0, 0, QStringLiteral("22.00.00"));
    mirror.setCell(0, 1, QStringLiteral("21.11.00"));
    const int rowCount = p.tab(0).rowCount();

    p.grids.setCurrentTab(0);
    // Twenty rows down lies beyond the data. deleteRefusal goes by the current cell, whereas
    // remove is told its row.
    p.tab(0).setCurrentCell(6, FirstDataRow + 20);
    EXPECT_EQ(p.rules.deleteRefusal(),
              QStringLiteral("u heeft nog nog geen activiteit geselecteerd"));
    p.tab(0).setCurrentCell(6, first + 2);
    p.grids.setCurrentTab(0);
    EXPECT_EQ(p.rules.deleteRefusal(), QString());
    // The row lies inside the group, not on its heading, and still the whole group must go: work
    // package, two subcontractors and e-mail.
    p.rules.remove(first + 2, db.db(), QStringLiteral("5"), mirror);
    for (const platform::StringGrid* g : p.grids.grids())
        EXPECT_EQ(g->rowCount(), rowCount);
    EXPECT_EQ(p.column(ColName).first(), QStringLiteral("timmerwerk"));
    // What remains is the second work package and its one subcontractor.
    EXPECT_EQ(p.column(ColName).size(), 2);
    EXPECT_EQ(quotes(), 1); // the quotation of project 6 stays
    EXPECT_EQ(mirror.rowCount(), 1);
    EXPECT_EQ(mirror.cell(0, 0), QStringLiteral("22.00.00"));
    EXPECT_TRUE(gridsAreConsistent(p.grids));

    // A group without portal subcontractors deletes nothing on the portal;
    // the last comparison row is emptied, not removed.
    p.tab(0).setCurrentCell(6, FirstDataRow + 1);
    // The remaining subcontractor refers to the quotation of project 6, while remove is called for
    // project 5. Neither that quotation nor this new one may go, so the count becomes 1 + 1 = 2.
    const QString otherProjectKey = addQuote(QStringLiteral("5"));
    (void)otherProjectKey;
    p.rules.remove(FirstDataRow + 1, db.db(), QStringLiteral("5"), mirror);
    EXPECT_EQ(quotes(), 2);
    p.tab(0).setCurrentCell(6, FirstDataRow);
    p.rules.remove(FirstDataRow, db.db(), QStringLiteral("5"), mirror);
    EXPECT_EQ(mirror.rowCount(), 1);
    EXPECT_EQ(mirror.cell(0, 0), QString());
    EXPECT_EQ(p.rules.deleteRefusal(), QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(WorkPackageRules, SortingPutsGroupsInCodeOrderInEveryGrid) {
    ThreeTabs p;
    // With no work packages there is nothing to sort, and the message says so.
    EXPECT_EQ(p.rules.sort(), QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
    const int late = p.rules.add(wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk")));
    const int none = p.rules.add(wp(QString(), QStringLiteral("zonder code")));
    const int early = p.rules.add(wp(QStringLiteral("12.00.00"), QStringLiteral("grondwerk")));
    const int sub =
        addSubcontractor(p.grids, late, QStringLiteral("e1"), QStringLiteral("Metselaar"));
    addEmail(p.grids, sub, QStringLiteral("alo"));
    // early was returned before the subcontractor and the e-mail were inserted above it, hence the
    // correction by two rows.
    addSubcontractor(p.grids, early + 2, QStringLiteral("e2"), QStringLiteral("Graver"));
    (void)none;
    EXPECT_EQ(p.rules.sort(), QString());
    // An empty code sorts first, then 12.00.00, then 21.11.00. Subcontractors and e-mails have no
    // place of their own in the order: they travel with their work package and keep their
    // indentation.
    const QStringList expected = {
        QStringLiteral("zonder code"),     QStringLiteral("grondwerk"),
        QStringLiteral("      Graver"),    QStringLiteral("metselwerk"),
        QStringLiteral("      Metselaar"), QStringLiteral("               aanvraag")};
    // Each grid is checked, as a row that moved in one tab only would put marks on the wrong work
    // package.
    for (int i = 0; i < p.grids.count(); ++i) {
        QStringList names;
        const platform::StringGrid& g = p.grids.grid(i);
        for (int row = FirstDataRow; !g.cell(ColName, row).isEmpty(); ++row)
            names << g.cell(ColName, row);
        EXPECT_EQ(names, expected) << i;
        EXPECT_EQ(g.colCount(), p.grids.first().colCount());
    }
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(WorkPackageRules, TheAllAttachmentsToggles) {
    ThreeTabs p;
    const int a = p.rules.add(wp(QStringLiteral("21.11.00"), QStringLiteral("metselwerk")));
    const int b = p.rules.add(wp(QStringLiteral("22.00.00"), QStringLiteral("timmerwerk")));
    platform::StringGrid& bestek = p.tab(0);
    p.grids.setCurrentTab(0);

    // Every work package on one attachment, twice: the second only takes the
    // column's mark away.
    bestek.setCurrentCell(19, FirstDataRow);
    // The first round marks both work packages and the column; the second clears the column's mark
    // but leaves the two cells as they are.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(p.rules.Alleactiviteitenoptab1Click(), QString());
        EXPECT_EQ(bestek.cell(19, a), Marked);
        EXPECT_EQ(bestek.cell(19, b), Marked);
    }
    EXPECT_EQ(bestek.cell(19, RowAllMarked), QString());
    // An image index of -1 means no icon, so the sign has to go together with the cell's text.
    EXPECT_EQ(bestek.image(19, RowAllMarkedIcon), -1);
    // No attachment was described in column 25, so there is nothing here to mark.
    bestek.setCurrentCell(25, FirstDataRow);
    EXPECT_EQ(p.rules.Alleactiviteitenoptab1Click(),
              QStringLiteral("u heeft nog geen bijlage geselecteerd"));
    p.grids.setCurrentTab(1);
    p.tab(1).setCurrentCell(20, FirstDataRow);
    EXPECT_EQ(p.rules.Alleactiviteitenoptab1Click(),
              QStringLiteral("u kunt geen wijzigingen aanbrengen in een vervallen bijlage"));

    // All of this tab on work package b, then all tabs.
    p.grids.setCurrentTab(2);
    p.tab(2).setCurrentCell(3, b);
    EXPECT_EQ(p.rules.Allebijlagenoptab1Click(), QString());
    EXPECT_EQ(p.tab(2).cell(ColAttachments, b), AllOfTab);
    // The "X|" of "bestek" is left over from the first toggle; only "rapporten", the current tab,
    // has been filled by this one.
    EXPECT_EQ(p.marks(b),
              (QStringList{QStringLiteral("X|"), QStringLiteral("|"), QStringLiteral("X|X")}));
    EXPECT_EQ(p.rules.Allebijlagenoptab1Click(), QString());
    EXPECT_EQ(p.tab(2).cell(ColAttachments, b), QString());
    EXPECT_EQ(p.rules.Alle_bijlagen_op_alle_tabs1Click(), QString());
    EXPECT_EQ(p.marks(b),
              (QStringList{QStringLiteral("X|X"), QStringLiteral("X|"), QStringLiteral("X|X")}));
    for (const platform::StringGrid* g : p.grids.grids())
        EXPECT_EQ(g->cell(ColAttachments, b), AllOfAllTabs);
    // Pressed again, the toggle clears the setting in ColAttachments, but the marks it placed
    // stay, as the line for "bestek" shows.
    EXPECT_EQ(p.rules.Alle_bijlagen_op_alle_tabs1Click(), QString());
    EXPECT_EQ(p.tab(0).cell(ColAttachments, b), QString());
    EXPECT_EQ(p.marks(b).first(), QStringLiteral("X|X"));

    // There are only two work packages, so this row belongs to none.
    p.tab(2).setCurrentCell(3, FirstDataRow + 5);
    EXPECT_EQ(p.rules.Allebijlagenoptab1Click(),
              QStringLiteral("U heeft nog geen activiteit geselecteerd"));
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

} // namespace
