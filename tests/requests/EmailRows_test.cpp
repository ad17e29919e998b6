/*
 * Exercises the menu actions on e-mail and subcontractor rows: adding, relinking, marking as sent,
 * deleting and selecting. Most actions work on the selected rows, or on the current row when
 * nothing is selected, and return a refusal text that is empty on success. The tests put rows in a
 * known state, run an action and compare the codes of the rows, often in all grids, since each tab
 * repeats the same rows. Actions that insert or remove rows make the stored row numbers stale, so
 * refreshRows has to follow before subs or mails are used again.
 */
#include "GridInvariants.h"
#include "QtPrinters.h"
#include "RequestFixture.h"
#include "TestEnvironment.h"
#include "platform/Database.h"
#include "requests/EmailRows.h"

#include <gtest/gtest.h>

using requests::EmailRows;
using namespace requeststest;
using testsupport::gridsAreConsistent;

namespace {

// Lists the codes from the first data row down to the first row without a name. Work package rows
// have an empty code and appear as empty strings, so an index in the list is the row number minus
// FirstDataRow.
QStringList codes(const platform::StringGrid& g) {
    QStringList result;
    for (int row = FirstDataRow; !g.cell(ColName, row).isEmpty(); ++row)
        result << g.cell(ColCode, row);
    return result;
}

// Empties both columns that can select a row. A selection left behind would make an action work on
// those rows instead of the current one.
void clearSelections(RequestProject& p) {
    p.grids.forEachGrid([](platform::StringGrid& g) {
        for (int row = FirstDataRow; row < g.rowCount(); ++row) {
            g.setCell(ColSelect, row, QString());
            g.setCell(ColMark, row, QString());
        }
    });
}

// The block of the first subcontractor holds an unsent and a sent mail, so "after the block"
// differs from "after the current row".
TEST(EmailRows, AddingOneRowGoesAfterTheSubcontractorsBlock) {
    RequestProject p({QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")});
    clearSelections(p);
    testsupport::projectgrid::addEmail(p.grids, p.subs[0], QStringLiteral("abv"));
    // The added e-mail row has moved the rows below it, among them the second subcontractor.
    p.refreshRows();
    EmailRows rows(p.grids);
    platform::StringGrid& g = *p.grids.get_tempgrid();
    const int rowCount = g.rowCount();

    // The position of the current row within the block must not matter: from the subcontractor and
    // from its first mail, the new row goes to the end of the block.
    for (const int current : {p.subs[0], p.subs[0] + 1}) {
        SCOPED_TRACE(current);
        g.setCurrentCell(3, current);
        EXPECT_EQ(rows.emailmenuitemClick(QStringLiteral("kort.txt")), QString());
    }
    // Both additions show as "aloe1" behind the sent mail, and the second subcontractor follows
    // untouched. The empty code at the end is the next work package.
    EXPECT_EQ(codes(g), (QStringList{QString(), QStringLiteral("e1"), QStringLiteral("aboe1"),
                                     QStringLiteral("abve1"), QStringLiteral("aloe1"),
                                     QStringLiteral("aloe1"), QStringLiteral("e2"),
                                     QStringLiteral("aboe2"), QString()}));
    // The subcontractor row is followed by "aboe1" and "abve1", which puts the first added row at
    // an offset of 3.
    const int added = p.subs[0] + 3;
    // The name of an e-mail row is the template's file name behind 15 spaces.
    EXPECT_EQ(g.cell(ColName, added), QString(15, u' ') + QStringLiteral("kort.txt"));
    EXPECT_EQ(g.cell(ColGroup, added), g.cell(ColGroup, p.wp));
    // Each addition inserts its row and appends a spare row.
    EXPECT_EQ(g.rowCount(), rowCount + 4);
    EXPECT_TRUE(gridsAreConsistent(p.grids));

    // A work package row belongs to no subcontractor, so there is no block to add to.
    g.setCurrentCell(3, p.wp);
    EXPECT_EQ(rows.emailmenuitemClick(QStringLiteral("kort.txt")),
              QStringLiteral("U dient eerst een onderaannemer te selecteren voordat u een e-mail "
                             "kunt toevoegen"));
    project::ProjectGrids none{testsupport::projectgrid::FullHd};
    EXPECT_EQ(EmailRows(none).emailmenuitemClick(QStringLiteral("kort.txt")),
              QStringLiteral("er zijn nog geen bijlagentabs aangemaakt"));
}

// With several subcontractors selected, one action adds a row to each of them and moves the
// selection from the subcontractors to the new rows.
TEST(EmailRows, ThreeSelectedSubcontractorsGetThreeSelectedEmailRows) {
    RequestProject p(
        {QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl"), QStringLiteral("c@x.nl")});
    clearSelections(p);
    p.grids.forEachGrid([&](platform::StringGrid& g) {
        for (const int sub : p.subs)
            g.setCell(ColSelect, sub, Selected);
    });
    EmailRows rows(p.grids);
    EXPECT_EQ(rows.emailmenuitemClick(QStringLiteral("kort.txt")), QString());
    p.refreshRows();
    // The selection must be the same in each grid: the "alo" rows are selected, and no older row
    // is.
    for (const platform::StringGrid* g : p.grids.grids()) {
        int selectedNew = 0;
        for (int row = FirstDataRow; !g->cell(ColName, row).isEmpty(); ++row) {
            const QString code = g->cell(ColCode, row);
            if (code.startsWith(QStringLiteral("alo"))) {
                EXPECT_EQ(g->cell(ColSelect, row), Selected);
                ++selectedNew;
            } else {
                EXPECT_FALSE(EmailRows::isSelected(*g, row)) << row;
            }
        }
        EXPECT_EQ(selectedNew, 3);
    }
    // Skips the work package at index 0 and takes three rows for each of the three subcontractors.
    EXPECT_EQ(
        codes(p.grids.first()).mid(1, 9),
        (QStringList{QStringLiteral("e1"), QStringLiteral("aboe1"), QStringLiteral("aloe1"),
                     QStringLiteral("e2"), QStringLiteral("aboe2"), QStringLiteral("aloe2"),
                     QStringLiteral("e3"), QStringLiteral("aboe3"), QStringLiteral("aloe3")}));
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST(EmailRows, RelinkingIsRefusedForSentRowsAndClearsTheTextOfOthers) {
    RequestProject p({QStringLiteral("a@x.nl")});
    clearSelections(p);
    EmailRows rows(p.grids);
    platform::StringGrid& g = *p.grids.get_tempgrid();
    const int mail = p.mails[0];
    g.setCurrentCell(3, mail);
    // The first three codes are refused for their state, whichever template is offered. The last
    // two are unsent but meet the wrong menu: "abo" rows carry attachments and "alo" rows do not,
    // and each kind has its own action for linking a template.
    const struct {
        const char* code;
        bool withAttachments;
        const char* refusal;
    } cases[] = {{"abve1", true, "deze email is al verzonden en kan niet vervangen worden"},
                 {"abge1", true, "deze email is al verzonden en kan niet vervangen worden"},
                 {"abae1", true, "deze email is al verzonden en kan niet vervangen worden"},
                 {"aboe1", false, "aan deze regel zijn bijlagen gekoppeld"},
                 {"aloe1", true, "aan deze regel zijn geen bijlagen gekoppeld"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        p.grids.setCell(ColCode, mail, QString::fromLatin1(c.code));
        // Set anew for each case, to show that a refused action leaves the row's own mail text
        // alone.
        p.grids.setCell(ColMailText, mail, QStringLiteral("eigen tekst"));
        const QString refusal =
            c.withAttachments ? rows.emailkoppelenmenuitemClick(QStringLiteral("nieuw.txt"))
                              : rows.emailkoppelenzonderbijlagenClick(QStringLiteral("n.txt"));
        EXPECT_EQ(refusal, QString::fromLatin1(c.refusal));
        EXPECT_EQ(g.cell(ColMailText, mail), QStringLiteral("eigen tekst"));
    }
    // The same row and action succeed once the code is "aboe1"; the own text then goes, as it
    // would otherwise remain beside the new template.
    p.grids.setCell(ColCode, mail, QStringLiteral("aboe1"));
    EXPECT_EQ(rows.emailkoppelenmenuitemClick(QStringLiteral("nieuw.txt")), QString());
    for (const platform::StringGrid* grid : p.grids.grids()) {
        EXPECT_EQ(grid->cell(ColName, mail), QString(15, u' ') + QStringLiteral("nieuw.txt"));
        EXPECT_EQ(grid->cell(ColMailText, mail), QString());
    }
    g.setCurrentCell(3, p.subs[0]);
    EXPECT_EQ(rows.emailkoppelenmenuitemClick(QStringLiteral("x.txt")),
              QStringLiteral("dit is geen e-mailregel"));

    // With a selection: matching rows are relinked, the others lose their mark.
    testsupport::projectgrid::addEmail(p.grids, p.subs[0], QStringLiteral("abv"));
    p.refreshRows();
    // The current row is still the subcontractor, which was refused just before. That the action
    // now succeeds shows that a selection takes precedence over the current row.
    for (const int row : p.mails)
        g.setCell(ColSelect, row, Selected);
    EXPECT_EQ(rows.emailkoppelenmenuitemClick(QStringLiteral("derde.txt")), QString());
    EXPECT_EQ(g.cell(ColName, p.mails[0]), QString(15, u' ') + QStringLiteral("derde.txt"));
    EXPECT_EQ(g.cell(ColSelect, p.mails[0]), Selected);
    // The sent mail is passed over without a refusal text; losing its selection is what shows that
    // it was not relinked.
    EXPECT_EQ(g.cell(ColSelect, p.mails[1]), QString());
    EXPECT_EQ(g.cell(ColCode, p.mails[1]), QStringLiteral("abve1"));
}

TEST(EmailRows, MarkingAsSentWritesTheTextOfAnUnsentRow) {
    RequestProject p({QStringLiteral("a@x.nl")});
    EmailRows rows(p.grids);
    platform::StringGrid& g = *p.grids.get_tempgrid();
    int asked = 0;
    // Stands in for filling in the template and counts its calls, so that the test can tell
    // whether a text was asked for.
    const auto textOf = [&](int) {
        ++asked;
        return QStringLiteral("ingevulde tekst");
    };
    g.setCurrentCell(3, p.subs[0]);
    EXPECT_EQ(rows.Emailmarkerenalsverzonden1Click(textOf),
              QStringLiteral("dit is geen e-mail regel"));
    g.setCurrentCell(3, p.mails[0]);
    EXPECT_EQ(rows.Emailmarkerenalsverzonden1Click(textOf), QString());
    // The second call finds the row already sent: it gives no refusal, but asks for no text
    // either, which would overwrite the one that was sent.
    EXPECT_EQ(rows.Emailmarkerenalsverzonden1Click(textOf), QString());
    EXPECT_EQ(asked, 1);
    for (const platform::StringGrid* grid : p.grids.grids()) {
        EXPECT_EQ(grid->cell(ColCode, p.mails[0]), QStringLiteral("abve1"));
        EXPECT_EQ(grid->cell(ColMailText, p.mails[0]), QStringLiteral("ingevulde tekst"));
    }
}

TEST(EmailRows, DeletingEmailRows) {
    RequestProject p({QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")});
    EmailRows rows(p.grids);
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // Both mails are selected; a selected subcontractor row stays.
    g.setCell(ColMark, p.subs[0], Selected);
    EXPECT_EQ(rows.Emailverwijderen1Click(), QString());
    EXPECT_EQ(codes(g),
              (QStringList{QString(), QStringLiteral("e1"), QStringLiteral("e2"), QString()}));
    clearSelections(p);
    p.refreshRows();
    // With the selection gone the current row decides, and a subcontractor row is refused instead
    // of silently skipped.
    g.setCurrentCell(3, p.subs[0]);
    EXPECT_EQ(rows.Emailverwijderen1Click(), QStringLiteral("dit is geen e-mailregel"));
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

// Adds a database with portal quotes to the tests. The expected counts are absolute, so the
// quotation table must be empty when a test starts.
class PortalQuotes : public ::testing::Test {
protected:
    // Inserts a quote for the given project and returns its key. A subcontractor that came through
    // the portal carries this key in its code, behind an "i".
    QString addQuote(const QString& project) {
        platform::Query q(db.db());
        q << QStringLiteral("insert into plivtor_internet_quotations(project_keyno, "
                            "subcontractor_name) values (%1, \"portaal\")")
                 .arg(platform::Database::quote(project));
        q.execute();
        return QString::number(q.lastInsertId());
    }
    // Counts over all projects, so that a delete reaching into another project would show.
    int quotes() {
        platform::Query q(db.db());
        q << QStringLiteral("select count(*) as n from plivtor_internet_quotations");
        q.open();
        return q.field(QStringLiteral("n")).toInt();
    }
    testsupport::TestDatabase db;
};

// Two menus remove subcontractors: the internet menu takes portal ones, the e-mail menu also those
// from the address book. Project "6" has a quote as well, which must survive.
TEST_F(PortalQuotes, RemovingASubcontractorTakesItsBlockAndItsPortalQuote) {
    RequestProject p({QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")});
    clearSelections(p);
    const QString key = addQuote(QStringLiteral("5"));
    const QString otherProject = addQuote(QStringLiteral("6"));
    (void)otherProject;
    const int portal = testsupport::projectgrid::addSubcontractor(
        p.grids, p.wp, QStringLiteral("i") + key, QStringLiteral("Portaal B.V."));
    testsupport::projectgrid::addEmail(p.grids, portal, QStringLiteral("abo"));
    // Added after the mail of the portal subcontractor, which lies lower: the other way round,
    // this insertion would have shifted the row number in portal.
    testsupport::projectgrid::addEmail(p.grids, p.subs[0], QStringLiteral("abv"));
    p.refreshRows();
    EmailRows rows(p.grids);
    platform::StringGrid& g = *p.grids.get_tempgrid();
    const int rowCount = g.rowCount();

    // The internet menu refuses an address-book subcontractor.
    g.setCurrentCell(3, p.subs[0] + 1);
    EXPECT_EQ(rows.Onderaannemerverwijderen2Click(db.db(), QStringLiteral("5")),
              QStringLiteral("dit is geen internet offerteaanvraag"));
    // The e-mail menu removes a subcontractor with its two e-mail rows.
    EXPECT_EQ(rows.Onderaannemerverwijderen(db.db(), QStringLiteral("5")),
              QStringLiteral("U heeft geen onderaannemer geselecteerd"));
    // This menu wants the subcontractor row itself; the e-mail row below it was refused just
    // before.
    g.setCurrentCell(3, p.subs[0]);
    EXPECT_EQ(rows.Onderaannemerverwijderen(db.db(), QStringLiteral("5")), QString());
    // Three rows go: the subcontractor and its mails "aboe1" and "abve1".
    EXPECT_EQ(g.rowCount(), rowCount - 3);
    // An address-book subcontractor has no portal quote, so both quotes remain.
    EXPECT_EQ(quotes(), 2);

    // The portal subcontractor, from its e-mail row, with its quote only.
    p.refreshRows();
    // After the removal the portal subcontractor is the second one. Unlike the e-mail menu, the
    // internet menu accepts one of its e-mail rows as the current row.
    g.setCurrentCell(3, p.subs[1] + 1);
    EXPECT_EQ(codes(g)[p.subs[1] - FirstDataRow], QStringLiteral("i") + key);
    EXPECT_EQ(rows.Onderaannemerverwijderen2Click(db.db(), QStringLiteral("5")), QString());
    // What remains is the quote of project "6".
    EXPECT_EQ(quotes(), 1);
    EXPECT_EQ(codes(g),
              (QStringList{QString(), QStringLiteral("e2"), QStringLiteral("aboe2"), QString()}));
    EXPECT_TRUE(gridsAreConsistent(p.grids));
}

TEST_F(PortalQuotes, SelectedSubcontractorsFromTheEmailMenu) {
    RequestProject p({QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")});
    clearSelections(p);
    const QString key = addQuote(QStringLiteral("5"));
    const int portal = testsupport::projectgrid::addSubcontractor(
        p.grids, p.wp, QStringLiteral("i") + key, QStringLiteral("Portaal B.V."));
    p.refreshRows();
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // The two rows are selected through different columns, and both must be removed in the one
    // call.
    g.setCell(ColSelect, portal, Selected);
    g.setCell(ColMark, p.subs[0], Selected);
    EmailRows rows(p.grids);
    EXPECT_EQ(rows.Onderaannemerverwijderen(db.db(), QStringLiteral("5")), QString());
    EXPECT_EQ(codes(g),
              (QStringList{QString(), QStringLiteral("e2"), QStringLiteral("aboe2"), QString()}));
    // The e-mail menu, too, deletes the quote of a portal subcontractor that it removes.
    EXPECT_EQ(quotes(), 0);
    // No portal key: no statement (an empty list would be a broken delete).
    EXPECT_NO_THROW(EmailRows::deletePortalQuotes(db.db(), QStringLiteral("5"), {}));
}

TEST(EmailRows, SelectionSubmenusMarkTheirRowsInEveryGrid) {
    RequestProject p({QStringLiteral("a@x.nl"), QStringLiteral("b@x.nl")});
    clearSelections(p);
    // Under timmerwerk: one subcontractor with a sent mail and one without template.
    const int wp2 = p.wp + 5;
    const int sub = testsupport::projectgrid::addSubcontractor(p.grids, wp2, QStringLiteral("e9"),
                                                               QStringLiteral("Timmer"));
    testsupport::projectgrid::addEmail(p.grids, sub, QStringLiteral("abv"));
    // A name of "  ?" in place of a file name is how a row without a template is recognised, which
    // the NotLinked case below relies on.
    testsupport::projectgrid::addEmail(p.grids, sub, QStringLiteral("alo"), {},
                                       QStringLiteral("  ?"));
    p.refreshRows();
    platform::StringGrid& g = *p.grids.get_tempgrid();
    // Leaves one subcontractor in each quote state: the first received, the second received and
    // assessed, the third nothing.
    p.grids.setCell(ColQuote, p.subs[0], QStringLiteral("wel"));
    p.grids.setCell(ColQuote, p.subs[1], QStringLiteral("wel"));
    p.grids.setCell(ColAssessed, p.subs[1], QStringLiteral("beoordeeld"));
    EXPECT_EQ(EmailRows::activityCaptions(g),
              (QStringList{QStringLiteral("metselwerk"), QStringLiteral("timmerwerk")}));
    EmailRows rows(p.grids);
    using E = EmailRows::EmailSelection;
    using Q = EmailRows::QuoteSelection;
    // An empty caption selects across all work packages. NotSent gives 2 because the row without a
    // template does not count as unsent, and Received gives 1 because the assessed quote is no
    // longer counted there.
    const struct {
        std::function<int()> select;
        int marked;
    } cases[] = {
        {[&] { return rows.selectEmails(E::NotSent, QString()); }, 2},
        {[&] { return rows.selectEmails(E::NotSent, QStringLiteral("timmerwerk")); }, 0},
        {[&] { return rows.selectEmails(E::NotLinked, QString()); }, 1},
        {[&] { return rows.selectEmails(E::Sent, QStringLiteral("timmerwerk")); }, 1},
        {[&] { return rows.selectEmails(E::Downloaded, QString()); }, 0},
        {[&] { return rows.selectSubcontractors(Q::NotReceived, QString()); }, 1},
        {[&] { return rows.selectSubcontractors(Q::Received, QStringLiteral("metselwerk")); }, 1},
        {[&] { return rows.selectSubcontractors(Q::Assessed, QString()); }, 1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Without this the marks of the previous case would be counted along.
        clearSelections(p);
        EXPECT_EQ(cases[i].select(), cases[i].marked);
        for (const platform::StringGrid* grid : p.grids.grids()) {
            int marked = 0;
            for (int row = FirstDataRow; !grid->cell(ColName, row).isEmpty(); ++row)
                marked += grid->cell(ColSelect, row) == Selected;
            // The returned number must match the rows selected in each grid, not just in the one
            // on screen.
            EXPECT_EQ(marked, cases[i].marked);
        }
    }
}

// Name, telephone and e-mail share one cell, each closed by a '#'.
TEST(EmailRows, TheAddresseeOfASubcontractor) {
    RequestProject p({QStringLiteral("a@x.nl")});
    platform::StringGrid& g = *p.grids.get_tempgrid();
    EXPECT_EQ(EmailRows::addressee(g, p.subs[0]),
              (QStringList{QStringLiteral("Bouwer 1"), QStringLiteral("0123"),
                           QStringLiteral("a@x.nl")}));
    // A '#' within the name is dropped on storing, because it would split the cell in the wrong
    // place on reading.
    EmailRows(p.grids).setAddressee(p.subs[0], QStringLiteral("Piet #2"), QStringLiteral("06"),
                                    QStringLiteral("p@x.nl"));
    for (const platform::StringGrid* grid : p.grids.grids())
        EXPECT_EQ(grid->cell(ColAddressee, p.subs[0]), QStringLiteral("Piet 2#06#p@x.nl#"));
    // A row without an addressee gives three empty strings and not an empty list, so the parts can
    // be taken by index.
    EXPECT_EQ(EmailRows::addressee(g, p.wp), (QStringList{QString(), QString(), QString()}));
}

} // namespace
