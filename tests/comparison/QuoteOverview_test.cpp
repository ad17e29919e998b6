/*
 * Fills a QuoteOverview from a small in-memory project and checks the resulting grid, its
 * notifications, its edits and what it stores in the database. The base fixture builds two inputs:
 * the project grid with work packages and subcontractors, and the mirror grid with the stored
 * comparison. fill merges these into one list of rows, readAddressBook adds judgements from the
 * tables, the setters change them and save writes the differences back, so the tests call them in
 * that order. Overview rows 2 to 15 are addressed by fixed number throughout, so adding or
 * reordering fixture data shifts the expectations.
 */
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "comparison/overview/QuoteOverview.h"
#include "comparison/sheet/ComparisonRow.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "project/OpenProject.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace comparison::overview;
using namespace testsupport::projectgrid;
namespace grid = project::layout;
using platform::Database;
using platform::Query;

namespace {

QString S(const char* text) {
    return QString::fromUtf8(text);
}

const QString Own = S("OWN0000001");
const QString Masonry = S("22.10.00");
const QString Carpentry = S("23.00.00");
const QString Roofing = S("24.00.00");

// A project of three work packages: masonry with a stored comparison, an
// empty carpentry and roofing with one request.
class OverviewTest : public testing::Test {
protected:
    // Declared before project, which takes it in its constructor; members are built in declaration
    // order.
    core::Session session;
    project::OpenProject project{session, FullHd};
    // Row numbers in the project grid, set by SetUp. They differ from the row numbers in the
    // overview, which the tests write out as literals.
    int jansen = 0, portal = 0, newcomer = 0, declined = 0, asked = 0, jansenRoof = 0;

    void SetUp() override {
        session.open_project_keyno = S("1");
        // Two project grids exist so that the save test can check that a quote memo reaches both
        // of them.
        project.tabgrids.grid_aanmaken(S("bestek"));
        project.tabgrids.grid_aanmaken(S("tekeningen"));
        auto& g = project.tabgrids;
        const int wp = addWorkPackage(g, Masonry, S("Metselwerk"));
        jansen = addSubcontractor(g, wp, S("e12"), S("Jansen - Delft"));
        portal = addSubcontractor(g, wp, S("i7"), S("Portaal BV - Gouda"));
        newcomer = addSubcontractor(g, wp, S("i9"), S("Nieuw BV - Ede"));
        // With this marker instead of an address key the subcontractor counts as not in the
        // address book: its overview row shows the marker as reference, gets the unknown-portal
        // picture and cannot be edited.
        g.setCell(grid::ColAddressKey, newcomer, grid::Unknown);
        declined = addSubcontractor(g, wp, S("e13"), S("Pietersen - Zeist"));
        asked = addSubcontractor(g, wp, S("e14"), S("Klaassen - Epe"));
        // The row in asked is left out on purpose, as is the roofing request later on. Without a
        // date here both show picture 72, where the dated and declined row shows 31.
        for (int r : {jansen, portal, newcomer, declined})
            g.setCell(grid::ColWpCode, r, S("01-02-2024"));
        g.setCell(grid::ColQuote, declined, S("niet"));
        g.setCell(grid::ColMemo, jansen, S("quote memo Jansen"));
        const int wp2 = addWorkPackage(g, Carpentry, S("Timmerwerk"));
        (void)wp2;
        const int wp3 = addWorkPackage(g, Roofing, S("Dakwerk"));
        jansenRoof = addSubcontractor(g, wp3, S("e12"), S("Jansen - Delft"));

        using comparison::encodeMemos;
        namespace cell = comparison::row;
        // In the mirror a row is one work package and a column one field of its comparison. The
        // lists inside a cell separate fields with ^ and end each record with ~.
        platform::StringGrid& m = project.mirror;
        m.setColCount(cell::CellCount);
        m.setRowCount(2);
        m.setCell(cell::Code, 0, Masonry);
        m.setCell(cell::EstimateLine, 0, S("begroting^15000"));
        // The second record tests decoding: !94 stands for the ^ that would otherwise split the
        // field, and the outer blanks are dropped, so the row reads "Eigen ^ prijs". The third has
        // a key with no subcontractor row in the project grid.
        m.setCell(cell::Ranking, 0,
                  S("1^Jansen - Delft^14.000^^^e12^80^20^0^~"
                    "2^  Eigen !94 prijs  ^15.000^1.000^7,1^ZZ1^0^100^0^~"
                    "3^Weg BV^16.000^2.000^14,3^e99^100^0^0^~"));
        // The amount is stored without grouping and is shown as 12.345, while the estimate's 15000
        // stays as it is.
        m.setCell(cell::Blocked, 0, S("Portaal BV - Gouda ^12345^i7^~"));
        // Three kinds of key without a total: i9 is in the project grid, whose fuller name wins
        // over the stored one; ZZ2 is a hand-made quote and keeps its stored name, trimmed; e55 is
        // in neither the grid nor the ranking and ends up with an empty name.
        m.setCell(cell::WithoutTotal, 0, S("i9^Nieuw^~ZZ2^ Handwerk ^~e55^Verdwenen^~"));
        m.setCell(cell::Marked, 0, S("e99"));
        // The text contains @2@ so that the test notices if the memo encoding changes characters
        // of its own kind; it must come back exactly as written.
        m.setCell(cell::Memos, 0, encodeMemos({{S("ZZ1"), S("memo @2@ eigen")}}));
        // A comparison of a work package that is no longer in the grid.
        m.setCell(cell::Code, 1, S("99.99.99"));
        m.setCell(cell::Ranking, 1, S("1^Spook^1^^^e1^^^^~"));
    }

    // Both inputs of fill are read at the moment of the call, so a test can change the project
    // first and still use this.
    const platform::StringGrid& current() const { return *project.get_tempgrid(); }
};

// Row by row: type, key, rank text or state picture, name, amount,
// reference.
QStringList rows(const QuoteOverview& o) {
    QStringList out;
    const auto& g = o.grid;
    // Starts below the header rows, so index 0 of the result is overview row 2.
    for (int r = kFirstRow; r < g.rowCount(); ++r) {
        // A caption is one merged cell.
        if (g.cell(col::Type, r) == kActivity) {
            out << kActivity + u'|' + g.cell(0, r);
            continue;
        }
        // The picture number is -1 where a cell has none. A ranked row without a picture thus
        // reads "1/-1", and an unranked one with a picture "/36".
        out << QStringList{g.cell(col::Type, r),
                           g.cell(col::Key, r),
                           g.cell(col::Rank, r) + u'/' + QString::number(g.image(col::Rank, r)),
                           g.cell(col::Name, r),
                           g.cell(col::Amount, r),
                           g.cell(col::Reference, r)}
                   .join(u'|');
    }
    return out;
}

// The expected order within a package is the estimate line, the ranked quotes, the blocked ones,
// those without a total, and then the project grid's subcontractors that the comparison does not
// mention. Roofing has no comparison and lists straight from the project grid, carpentry has only
// its caption, and the stored comparison 99.99.99 yields no row. A reference is the package code
// followed by the key, such as 22.10.00 and e12.
TEST_F(OverviewTest, RowsFromTheComparisonAndTheProjectGrid) {
    QuoteOverview o;
    o.fill(current(), project.mirror);
    const QStringList expected = {
        S("activiteit|Metselwerk"),
        S("begroting||/-1|begroting|15000|begroting"),
        S("|e12|1/-1|Jansen - Delft|14.000|22.10.00e12"),
        S("|ZZ1|2/6|Eigen ^ prijs|15.000|onbekend"),
        // Marked, but its subcontractor's row is gone: no reference.
        S("geselecteerd|e99|3/-1|Weg BV|16.000|"),
        S("|i7|/36|Portaal BV - Gouda|12.345|22.10.00i7"),
        S("|i9|/6|Nieuw BV - Ede||onbekend"),
        S("|ZZ2|/6|Handwerk||onbekend"),
        S("|e55|/6|||"),
        S("|e13|/31|Pietersen - Zeist||22.10.00e13"),
        S("|e14|/72|Klaassen - Epe||22.10.00e14"),
        S("activiteit|Timmerwerk"),
        S("activiteit|Dakwerk"),
        S("|e12|/72|Jansen - Delft||24.00.00e12"),
    };
    // Comparing the whole list at once also catches rows that are doubled, missing or out of
    // order.
    EXPECT_EQ(rows(o), expected);
    const auto& g = o.grid;
    // Captions are merged over columns 0 to 19.
    EXPECT_TRUE(g.isMergeBase(0, 2));
    EXPECT_TRUE(g.isMerged(19, 2));
    // Memos: the hand-made quote's from the comparison, right-aligned;
    // Jansen's from the project grid.
    EXPECT_EQ(g.cell(col::QuoteMemo, 5), S("memo @2@ eigen"));
    // The picture has its own column beside the text, and here the alignment is checked too
    // because it depends on where the memo came from.
    EXPECT_EQ(g.image(col::QuoteMemoImage, 5), image::QuoteMemo);
    EXPECT_EQ(g.imageAlignment(col::QuoteMemoImage, 5), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(g.cell(col::QuoteMemoAtOpening, 4), S("quote memo Jansen"));
    EXPECT_EQ(g.image(col::QuoteMemoImage, 4), image::QuoteMemo);
    // Request method.
    EXPECT_EQ(g.image(col::Method, 4), image::ByMail);
    // The first letter of the key decides: e12 was asked by mail, i7 and i9 through the portal,
    // where i9 differs by its unknown address key. The hand-made ZZ1 has no method and so no
    // picture.
    EXPECT_EQ(g.image(col::Method, 7), image::PortalKnown);
    EXPECT_EQ(g.image(col::Method, 8), image::PortalUnknown);
    EXPECT_EQ(g.image(col::Method, 5), -1);
    // Headers.
    EXPECT_EQ(g.cell(0, 0), S("oa kenmerken"));
    EXPECT_EQ(g.cell(col::Name, 1), S("naam en vestigingsplaats onderaannemer"));
    EXPECT_EQ(g.cell(col::Amount, 0), S("resultaten van de offerteaanvragen"));
    // Which rows are the address book's.
    std::vector<int> book;
    // Only rows with a real reference qualify. That leaves out captions, the estimate, ZZ1 and
    // ZZ2, i9 with its unknown marker, and e99 and e55, which have no reference at all.
    for (int r = kFirstRow; r < g.rowCount(); ++r)
        if (o.isAddressBookRow(r))
            book.push_back(r);
    EXPECT_EQ(book, (std::vector<int>{4, 7, 11, 12, 15}));
    // The id is the key without its letter, while the ref keeps it: row 7 gives "7" and "i7".
    EXPECT_EQ(o.oa_id(7), S("7"));
    EXPECT_EQ(o.oa_ref(7), S("i7"));
}

// What a grid tells the view that shows it.
struct Told : platform::StringGridObserver {
    // Resets are counted apart from all finer notifications, so a test can demand one reset and
    // nothing else.
    int resets = 0;
    int others = 0;
    void gridCellsChanged(const platform::CellRect&) override { ++others; }
    void gridRowsInserted(int, int) override { ++others; }
    void gridRowsRemoved(int, int) override { ++others; }
    void gridColsInserted(int, int) override { ++others; }
    void gridColsRemoved(int, int) override { ++others; }
    void gridRowsResized(int, int) override { ++others; }
    void gridColsResized(int, int) override { ++others; }
    void gridMergesChanged() override { ++others; }
    void gridFixedChanged() override { ++others; }
    void gridCurrentChanged() override { ++others; }
    void gridReset() override { ++resets; }
};

// The window shows the overview while it fills: the view takes in the
// filled grid once, with a span per caption, and hears of no single row,
// cell or merge on the way; so does a second filling.
TEST_F(OverviewTest, FillingTellsAnAttachedViewOnce) {
    QuoteOverview o;
    // The view is attached before the first fill, because the test is about what a view hears
    // while the grid changes under it.
    platform::StringGridView view(&o.grid);
    view.show();
    Told told;
    // Listens at the grid itself, while the signal spies below listen at the view's model.
    // Together they show that neither layer passes on single changes.
    o.grid.addObserver(&told);
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy rowsIn(view.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy cells(view.model(), &QAbstractItemModel::dataChanged);
    // The counters are not cleared between rounds, so after each filling the expected number of
    // resets equals the round. The second round checks that emptying the old rows is not reported
    // separately either.
    for (int filling = 1; filling <= 2; ++filling) {
        o.fill(current(), project.mirror);
        EXPECT_EQ(told.resets, filling);
        EXPECT_EQ(told.others, 0);
        EXPECT_EQ(resets.count(), filling);
        EXPECT_EQ(rowsIn.count(), 0);
        EXPECT_EQ(cells.count(), 0);
        // The model counts the header rows as well, so both row counts must agree without an
        // offset.
        EXPECT_EQ(view.model()->rowCount(), o.grid.rowCount());
        // These are the three caption rows. The columns 0 to ShareKp are merged, hence a span of
        // the column's index plus one.
        for (int r : {2, 13, 14})
            EXPECT_EQ(view.columnSpan(r, 0), col::ShareKp + 1) << "caption row " << r;
        // The header merges have to survive a reset too: one title over both header rows and one
        // over six result columns.
        EXPECT_EQ(view.rowSpan(0, 0), 2);
        EXPECT_EQ(view.columnSpan(0, col::Amount), 6);
    }
    // Locals are destroyed in reverse order, so told goes before o. Taking it off first keeps the
    // grid from holding a pointer to a destroyed observer.
    o.grid.removeObserver(&told);
}

TEST_F(OverviewTest, AnEmptyProjectAndAFirstPackageWithoutSubcontractors) {
    // A session and project of its own, since the fixture's project already has subcontractors and
    // a comparison.
    core::Session s;
    project::OpenProject empty{s, FullHd};
    empty.tabgrids.grid_aanmaken(S("bestek"));
    addWorkPackage(empty.tabgrids, S("10.00.00"), S("Grondwerk"));
    addWorkPackage(empty.tabgrids, S("11.00.00"), S("Heiwerk"));
    QuoteOverview o;
    o.fill(empty.tabgrids.first(), empty.mirror);
    // A package directly followed by another gives two captions in a row, with no empty line
    // between them.
    EXPECT_EQ(rows(o), (QStringList{S("activiteit|Grondwerk"), S("activiteit|Heiwerk")}));
    QuoteOverview none;
    platform::StringGrid blank;
    none.fill(blank, empty.mirror);
    // Without any package the two header rows are still followed by one row, so the grid does not
    // end at its headers.
    EXPECT_EQ(none.grid.rowCount(), 3);
}

// A caption is one merged cell, so each of its columns reads the work
// package's description: none of them may pass for a quote's key and draw a
// picture over the caption, on screen or on paper.
TEST_F(OverviewTest, CaptionRowsCarryNoPictureOnScreenOrOnPaper) {
    QuoteOverview o;
    o.fill(current(), project.mirror);
    // The printed grid keeps the row numbers of the overview, which lets the loop use one r for
    // both.
    const platform::StringGrid printed = o.printgrid_vullen();
    int captions = 0;
    for (int r = kFirstRow; r < o.grid.rowCount(); ++r) {
        if (o.grid.cell(col::Type, r) != kActivity)
            continue;
        ++captions;
        // Checks all columns, also those outside the merge, because a picture in any of them would
        // show on the caption line.
        for (int c = 0; c < col::Count; ++c)
            EXPECT_EQ(o.grid.image(c, r), -1) << "column " << c << ", row " << r;
        for (int c = 0; c < printed.colCount(); ++c)
            EXPECT_EQ(printed.image(c, r), -1) << "printed column " << c << ", row " << r;
        EXPECT_TRUE(printed.isMergeBase(0, r));
        EXPECT_EQ(printed.cell(0, r), o.grid.cell(0, r));
    }
    // Guards the loop above: without captions it would check nothing and still pass.
    EXPECT_EQ(captions, 3);
}

class OverviewDbTest : public OverviewTest {
protected:
    // Each test gets its own database object, so what one test saves cannot reach the next.
    testsupport::TestDatabase db;

    void SetUp() override {
        // The project must be built first; the ids stored below match the keys e12, i7, e13 and
        // e14 given there.
        OverviewTest::SetUp();
        Database& d = db.db();
        // Covers the four keeper cases. 12 has our own key as status, 13 another company's, and 7
        // and 14 are pending, one expiring in 2030 and one already in 2001.
        d.execute(S("insert into `murvelin_onderaannemers` (`subcontractor_id`,`status`,"
                    "`registration_expires`) values (\"12\",") +
                  Database::quote(Own) +
                  S(",NULL),(\"7\",\"pending\",\"2030-01-01 00:00:00\"),"
                    "(\"13\",\"OTHER00001\",NULL),(\"14\",\"pending\",\"2001-01-01 00:00:00\")"));
        // The rows of the other company are there to prove that reading filters on the contractor
        // and that saving leaves them alone.
        d.execute(S("insert into `murvelin_contractor_subcontractor` values (\"12\",") +
                  Database::quote(Own) + S("),(\"13\",\"OTHER00001\")"));
        // 14 is rated but not trusted, so that the save test can remove a rating on its own.
        d.execute(S("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                  Database::quote(Own) + S(",\"12\",\"7\",NULL),(") + Database::quote(Own) +
                  S(",\"14\",\"4\",NULL)"));
        d.execute(S("insert into `murvelin_onderaannemermemos` values (") + Database::quote(Own) +
                  S(",\"12\",\"betrouwbaar\")"));
        d.execute(S("insert into `oa_data` (`aan_id`,`oa_id`,`volgno`,`datum`) values (") +
                  Database::quote(Own) +
                  S(",\"12\",\"1\",\"2023-04-05\"),(\"OTHER00001\",\"13\","
                    "\"2\",\"2023-04-05\")"));
    }

    // Dumps the stored trust, ratings and memos as text lines. The rating's value is not part of
    // it, so a changed rating leaves the list the same and needs a query of its own.
    QStringList judgementRows() {
        QStringList out;
        Query q(db.db());
        for (const char* t : {"murvelin_contractor_subcontractor",
                              "murvelin_subcontractor_ratings_by_contractors"}) {
            // The query object is reused, so its previous statement is cleared before the next is
            // put in.
            q.clear();
            q << S("select `contractor_id`,`subcontractor_id` from `") + S(t) + u'`';
            q.open();
            for (q.first(); !q.eof(); q.next())
                out << S(t).left(20) + u'|' + q.field(S("contractor_id")) + u'|' +
                           q.field(S("subcontractor_id"));
        }
        q.clear();
        q << S("select `oa_keyveld`,`memo` from `murvelin_onderaannemermemos`");
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << S("memo|") + q.field(S("oa_keyveld")) + u'|' + q.field(S("memo"));
        // The statements have no order clause; sorting makes the list comparable whatever order
        // the database returns.
        out.sort();
        return out;
    }
};

// The moment is passed in so that the expiry dates give a fixed outcome: on 1 January 2026 the
// 2030 registration still runs and the 2001 one has lapsed.
TEST_F(OverviewDbTest, JudgementsArchiveAndKeepersOfEveryRowOfASubcontractor) {
    QuoteOverview o;
    o.fill(current(), project.mirror);
    Told told;
    // Attached after fill and removed right after the read, so only the notifications of
    // readAddressBook are counted.
    o.grid.addObserver(&told);
    o.readAddressBook(db.db(), Own, QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
    o.grid.removeObserver(&told);
    // Five statements for the five tables the fixture fills, although one subcontractor appears in
    // two packages.
    EXPECT_EQ(o.statementsRun(), 5);
    EXPECT_EQ(told.resets, 1) << "a view hears of the read once";
    EXPECT_EQ(told.others, 0);
    const auto& g = o.grid;
    for (int r : {4, 15}) { // Jansen in two work packages
        EXPECT_TRUE(g.hasCheckBox(col::Trusted, r));
        EXPECT_EQ(g.cell(col::Trusted, r), S("Y")) << r;
        // The value at opening is kept beside the current one, in another notation: "true" where
        // the visible cell says Y.
        EXPECT_EQ(g.cell(col::TrustedAtOpening, r), S("true"));
        EXPECT_EQ(g.cell(col::Rating, r), S("7"));
        EXPECT_EQ(g.cell(col::Memo, r), S("betrouwbaar"));
        EXPECT_EQ(g.image(col::MemoImage, r), image::Memo);
        EXPECT_EQ(g.image(col::ArchiveImage, r), image::Archived);
        EXPECT_EQ(g.cell(col::Archived, r), S("A"));
        EXPECT_EQ(g.image(col::Maintainer, r), image::ManagedByUs);
    }
    // Row 7 is the pending registration that still runs, row 11 the subcontractor kept by another
    // company.
    EXPECT_EQ(g.image(col::Maintainer, 7), image::ManagedBySelf);
    EXPECT_EQ(g.image(col::Maintainer, 11), image::ManagedByOther);
    EXPECT_EQ(g.image(col::Maintainer, 12), -1) << "expired and pending";
    EXPECT_EQ(g.cell(col::Trusted, 11), S("N")) << "another company's trust is not ours";
    EXPECT_EQ(g.cell(col::Archived, 11), QString()) << "another company's archive";
    EXPECT_EQ(g.cell(col::Rating, 12), S("4"));
    // No check box where there is no address-book subcontractor.
    for (int r : {2, 3, 5, 6, 8, 9, 10})
        EXPECT_FALSE(g.hasCheckBox(col::Trusted, r)) << r;
    // The first archive row carries 12 and 1, the values stored as oa_id and volgno for our own
    // company.
    EXPECT_EQ(o.datagrid.cell(0, 0), S("12"));
    EXPECT_EQ(o.datagrid.cell(1, 0), S("1"));

    // A project without address-book rows asks nothing.
    core::Session s;
    project::OpenProject empty{s, FullHd};
    empty.tabgrids.grid_aanmaken(S("bestek"));
    QuoteOverview none;
    none.fill(empty.tabgrids.first(), empty.mirror);
    none.readAddressBook(db.db(), Own);
    // The count stays at zero because there is no id to ask for.
    EXPECT_EQ(none.statementsRun(), 0);
}

TEST_F(OverviewDbTest, EditingReachesEveryRowAndSavingWritesTheDifferenceOnce) {
    QuoteOverview o;
    o.fill(current(), project.mirror);
    o.readAddressBook(db.db(), Own);
    // Rows that are not the address book's cannot be edited.
    for (int r : {3, 5, 6, 8, 9})
        EXPECT_FALSE(o.canEdit(col::Trusted, r) || o.canEdit(col::Rating, r)) << r;
    // Being editable depends on the column as well as the row: on the same row the rating is open
    // and the name closed.
    EXPECT_TRUE(o.canEdit(col::Rating, 4));
    EXPECT_FALSE(o.canEdit(col::Name, 4));

    // Jansen: untrusted, rated 10, memo cleared, from his second row.
    o.setTrusted(15, false);
    // The return value is the message for the user, empty if there is none. 10 is accepted as the
    // highest rating, 11 gives a message, and "a" is dropped without one; afterwards the rating
    // still reads 10.
    EXPECT_EQ(o.setRating(15, S("10")), QString());
    EXPECT_EQ(o.setRating(15, S("11")), S("U kunt geen beoordelingscijfer hoger dan 10 geven"));
    EXPECT_EQ(o.setRating(15, S("a")), QString());
    o.setMemo(15, QString());
    EXPECT_EQ(o.grid.cell(col::Trusted, 4), S("N"));
    EXPECT_EQ(o.grid.cell(col::Rating, 4), S("10"));
    EXPECT_EQ(o.grid.image(col::MemoImage, 4), -1);
    // Portaal BV trusted and with a memo; Klaassen's rating cleared.
    o.setTrusted(7, true);
    // The quotation marks test the quoting on the way to the database, where texts are themselves
    // written between double quotes.
    o.setMemo(7, S("snel \"en\" goed"));
    EXPECT_EQ(o.grid.image(col::MemoImage, 7), image::Memo);
    // An empty rating removes the stored row of 14 on saving, which is why it is missing from the
    // expected list.
    o.setRating(12, QString());
    // Nothing for the rows without a reference.
    o.setTrusted(6, true);
    o.setRating(6, S("5"));
    EXPECT_EQ(o.grid.cell(col::Rating, 6), QString());
    // A quote memo of Pietersen and of the hand-made quote.
    o.setQuoteMemo(11, S("memo Pietersen"));
    o.setQuoteMemo(5, S("blijft in de vergelijking"));

    // Only differences with the values at opening are written: trust of 12 goes and that of 7
    // comes, the memo of 12 goes and that of 7 comes, the rating of 14 goes. The rating row of 12
    // stays, with a new value.
    o.save(db.db(), Own, project.tabgrids, QDate(2024, 3, 7));
    const QStringList expected = {
        S("memo|7|snel \"en\" goed"),
        S("murvelin_contractor_|OTHER00001|13"),
        S("murvelin_contractor_|OWN0000001|7"),
        S("murvelin_subcontract|OWN0000001|12"),
    };
    EXPECT_EQ(judgementRows(), expected);
    Query q(db.db());
    q << S("select `rating_int` from `murvelin_subcontractor_ratings_by_contractors` where "
           "`subcontractor_id`=\"12\"");
    q.open();
    EXPECT_EQ(q.field(S("rating_int")), S("10"));
    // A quote memo goes to the project grids, not to the database, and only the edited row may
    // change there.
    for (const platform::StringGrid* g : project.tabgrids.grids()) {
        EXPECT_EQ(g->cell(grid::ColMemo, declined), S("memo Pietersen"));
        EXPECT_EQ(g->cell(grid::ColMemo, jansen), S("quote memo Jansen"));
    }
    // Saving again writes nothing more.
    o.save(db.db(), Own, project.tabgrids, QDate(2024, 3, 7));
    EXPECT_EQ(judgementRows(), expected);
}

TEST_F(OverviewDbTest, AnAddedPortalSubcontractorTakesItsStoredJudgements) {
    QuoteOverview o;
    o.fill(current(), project.mirror);
    o.readAddressBook(db.db(), Own);
    // What the add form stored for the new subcontractor "50".
    db.db().execute(S("insert into `murvelin_contractor_subcontractor` values (\"50\",") +
                    Database::quote(Own) + u')');
    db.db().execute(S("insert into `murvelin_subcontractor_ratings_by_contractors` values (") +
                    Database::quote(Own) + S(",\"50\",\"8\",\"2024-03-07\")"));
    // Taken after the form's inserts and before the takeover, so it is exactly what saving must
    // leave in place.
    const QStringList stored = judgementRows();
    // Reads through the same tables the form wrote to, so the row receives stored values and not
    // typed ones.
    addressbook::SubcontractorJudgements judgements(db.db(), Own);
    o.takeOverAdded(8, S("50"), judgements.read(S("50")));
    // The old key i9 gives way to the new id: package code, i and 50. Row 9 had the same unknown
    // marker as row 8, so the takeover must go by row and not by the marker's text.
    EXPECT_EQ(o.grid.cell(col::Reference, 8), S("22.10.00i50"));
    EXPECT_EQ(o.grid.image(col::Method, 8), image::PortalKnown);
    EXPECT_EQ(o.grid.cell(col::Trusted, 8), S("Y"));
    EXPECT_EQ(o.grid.cell(col::Rating, 8), S("8"));
    // The hand-made quote and the rows without a reference stay as they were.
    EXPECT_EQ(o.grid.cell(col::Reference, 9), grid::Unknown);
    EXPECT_EQ(o.grid.cell(col::Reference, 10), QString());
    // The taken values have to count as values at opening too. Otherwise trust and rating 8 would
    // look like new edits and be inserted once more.
    o.save(db.db(), Own, project.tabgrids);
    EXPECT_EQ(judgementRows(), stored) << "no second insert of what the form stored";
}

TEST_F(OverviewTest, TheSelectionMarkMovesWithinItsWorkPackage) {
    QuoteOverview o;
    o.fill(current(), project.mirror);
    auto& g = o.grid;
    // Row 3 is the estimate line. The refusal comes back as a text and the mark from the stored
    // comparison stays on row 6.
    EXPECT_EQ(o.Onderaannemerselecteren(3, current()),
              S("U kunt een begrotingsregel niet selecteren"));
    EXPECT_EQ(g.cell(col::Type, 6), kSelected);
    // An empty text means success. Marking row 4 takes the mark off row 6, since a package has one
    // at most.
    EXPECT_EQ(o.Onderaannemerselecteren(4, current()), QString());
    EXPECT_EQ(g.cell(col::Type, 4), kSelected);
    EXPECT_EQ(g.cell(col::Type, 6), QString());
    // A mark in another work package stays.
    o.Onderaannemerselecteren(15, current());
    EXPECT_EQ(g.cell(col::Type, 4), kSelected);
    // Removing from the caption row or the estimate line.
    o.Selectieverwijderen(3, current());
    EXPECT_EQ(g.cell(col::Type, 4), QString());
    EXPECT_EQ(g.cell(col::Type, 15), kSelected);
    o.Selectieverwijderen(14, current());
    EXPECT_EQ(g.cell(col::Type, 15), QString());
    // A caption cannot be marked.
    o.Onderaannemerselecteren(2, current());
    EXPECT_EQ(g.cell(col::Type, 2), kActivity);
}

} // namespace
