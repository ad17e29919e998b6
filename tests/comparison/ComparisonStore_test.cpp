/*
 * Runs sheets through ComparisonStore into the project's mirror grid and back, in several tests by
 * way of the project row in a test database. A work package has one mirror row, found by its code,
 * whose cells hold the packed sheet, the memos and the lists derived from it. The path is: set the
 * store's code and row, load, change the sheet, recompute the totals, store, and open the row
 * again with a new sheet. Storing also writes assessments and memos of subcontractors into the
 * project grids, and those grids decide on loading which subcontractor columns remain. The later
 * tests feed in rows in the older text form, which must load without losing ids or price origins.
 */
#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "TestEnvironment.h"
#include "comparison/prices/PriceOrigins.h"
#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "core/Session.h"
#include "project/OpenProject.h"
#include "project/ProjectFormats.h"
#include "project/ProjectStore.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace testsupport::projectgrid;
namespace grid = project::layout;

namespace {

// The work package in the project grids, the store's kodeveld and the mirror row are matched on
// this text, so the tests must use the same value in all three.
const QString kCode = QStringLiteral("22.10.00");

// Gives every test an open project with one work package and two subcontractors who have quoted.
// The mirror starts without a row for the package, so a test that needs stored data writes it
// first.
class StoreTest : public testing::Test {
protected:
    // The project keeps working with the session it is built from, so the session has to be
    // declared before it: members are constructed in this order and destroyed in reverse.
    core::Session session;
    project::OpenProject project{session, FullHd};
    // These are row numbers in the project grids. The same number holds in each grid, which lets
    // tests walk over all grids with one row.
    int wp = 0;
    int jansen = 0; // e12, quoted
    int portal = 0; // i7, quoted

    void SetUp() override {
        session.open_project_keyno = QStringLiteral("1");
        // Two grids are made so that a test can see whether a write reaches every grid and not
        // just one of them.
        project.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
        project.tabgrids.grid_aanmaken(QStringLiteral("tekeningen"));
        wp = addWorkPackage(project.tabgrids, kCode, S("Metselwerk"));
        jansen = addSubcontractor(project.tabgrids, wp, S("e12"), S("Jansen"));
        portal = addSubcontractor(project.tabgrids, wp, S("i7"), S("Portaal BV"));
        project.tabgrids.setCell(grid::ColQuote, jansen, S("wel"));
        project.tabgrids.setCell(grid::ColQuote, portal, S("wel"));
    }

    // The code and the mirror row must be set before load(), which reads them. The name passed to
    // load() is used when the row has no calculator of its own; a stored one wins, as the old-form
    // test shows with "Kees".
    void open(ComparisonStore& store) {
        store.kodeveld = kCode;
        store.aktiviteitsveld = S("Metselwerk");
        store.mirror_rij = ComparisonStore::mirrorRowOf(project.mirror, kCode);
        store.load(40, S("Piet"));
    }
    QString mirrorCell(int c) const {
        const int m = ComparisonStore::mirrorRowOf(project.mirror, kCode);
        return m < 0 ? S("<none>") : project.mirror.cell(c, m);
    }
    QStringList keys(const ComparisonSheet& s) const {
        QStringList out;
        for (int k : s.groups())
            out << s.key(k);
        return out;
    }
    // Every cell of the sheet's grids as text, for comparing two sheets.
    static QStringList cells(const ComparisonSheet& s) {
        QStringList out;
        // The grid sizes go in first, so an extra empty row or column makes a difference too,
        // although empty cells are left out. Icons, widths and merges are not part of this list
        // and need checks of their own.
        out << QString::number(s.werkgrid.colCount()) << QString::number(s.werkgrid.rowCount());
        for (const platform::StringGrid* g :
             {&s.werkgrid, &s.resultaat, &s.percentages, &s.beggrid})
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->colCount(); ++c)
                    if (!g->cell(c, r).isEmpty())
                        out << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(g->cell(c, r));
        return out;
    }
};

TEST_F(StoreTest, GoldenRoundTripThroughTheProjectRow) {
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    EXPECT_EQ(store.calculatorveld, S("Piet"));
    s.addQuoteGroup(S("e12"), S("      Jansen"));
    s.addQuoteGroup(S("i7"), S("      Portaal BV"));
    // The texts in this test are full of characters that the stored forms use as separators, such
    // as ^ ~ ` @ and |. Each of them has to come back as text and not split a cell.
    s.offerte_toevoegen(S("eigen ^ prijs"));
    s.offerte_toevoegen(S("begroting"));
    // The groups are looked up after the last one is added, since each addition moves the earlier
    // ones. Here ZZ1 stands at 19, i7 at 24 and e12 at 29, behind the estimate at 14.
    const int zz = s.groupOfKey(S("ZZ1"));
    const int e12 = s.groupOfKey(S("e12"));
    const int i7 = s.groupOfKey(S("i7"));
    platform::StringGrid& w = s.werkgrid;
    w.setCell(ColCode, 11, S("a~b"));
    w.setCell(ColDescription, 11, S("Metselen 1/2 steens ^ schoon"));
    w.setCell(ColQuantity, 11, S("12,5"));
    w.setCell(ColUnit, 11, S("m2"));
    // Each origin code gets its own line: code 1 on row 12 up to code 6 on row 17. Their totals
    // run from 100 to 600, so the subtotal on row 18 has a block to sum.
    for (int origin = 1; origin <= 6; ++origin) {
        const int row = 11 + origin;
        w.setCell(ColDescription, row, QStringLiteral("regel %1").arg(origin));
        w.setCell(zz + UnitPrice, row, S("10,5"));
        w.setCell(zz + LineTotal, row, QString::number(100 * origin));
        w.setCell(zz + OriginCode, row, QString::number(origin));
        w.setCell(zz + OriginData, row, S("3#m2|x@@@y|"));
    }
    w.setCell(e12 + LineTotal, 11, S("1500"));
    w.setCell(e12 + Remarks, 11, S("incl. ~ steigers / ^"));
    w.setCell(i7 + LineTotal, 11, S("1400"));
    w.setCell(ColLabels, 18, Subtotal);
    w.setCell(ColCode, 18, S("subtotaal metselwerk"));
    // The memo contains pieces such as @1@ and @2@, which are marks in the stored memo form, next
    // to a backslash, a newline and backticks. A decoder that took them for marks would cut the
    // memo short.
    const QString memo = S("f1`ansi `b vet`b0 \\ slash!13\n@2@ en @1@ `par ");
    w.setCell(zz, RowMemo, memo);
    w.setCell(e12, RowMemo, S("memo van Jansen @2@"));
    ASSERT_TRUE(s.toggleBlocked(i7, i7).isEmpty());
    s.setMarked(S("e12"));
    // The totals and the layout are brought up to date before the snapshot. Otherwise a difference
    // after reopening could come from a recalculation instead of from the storage.
    totals::recomputeAll(s);
    s.applyGroupLayout();
    const QStringList before = cells(s);

    store.storeAndMark();
    // A backtick ends a cell in the project text, so a loose one in the packed sheet would break
    // the row apart when the project is read.
    EXPECT_FALSE(mirrorCell(row::Cells).contains(u'`'));
    EXPECT_EQ(w.cell(zz, RowMemo), memo) << "the sheet keeps its memos after a store";
    // Saved with the project into its row of the database and opened again.
    testsupport::TestDatabase testDb;
    platform::Database& db = testDb.db();
    db.execute(S("insert into plivtor_projects (contractor_keyno, project_name) values "
                 "(\"1\", \"Brug\")"));
    platform::Query q(db);
    // The highest key is that of the row inserted just above, as nothing else adds projects in
    // this test.
    q << S("select max(project_keyno) as k from plivtor_projects");
    q.open();
    const QString key = q.field(S("k"));
    project::ProjectStore projects(db, S("COMP000001"), S("1"));
    project::ProjectSave save;
    save.projectKeyno = key;
    save.info.project_name = S("Brug");
    save.mirror = project::serialiseMirror(project.mirror);
    // The save passes along the version of the row it is based on; it is read first because this
    // row was inserted directly and not opened through the store.
    save.version = projects.version(key).value_or(QString());
    projects.save(save);
    const std::optional<project::StoredProject> stored = projects.load(key);
    ASSERT_TRUE(stored.has_value());
    // The mirror is emptied before parsing, so what the second sheet shows can only come from the
    // database text. Shrinking leaves row 0 with its old cells, hence the separate clearing.
    project.mirror.setRowCount(1);
    project.mirror.clearRows(0, 1);
    project::parseMirror(stored->mirror, project.mirror);

    ComparisonSheet again;
    ComparisonStore reopened(again, project);
    open(reopened);
    EXPECT_EQ(reopened.calculatorveld, S("Piet"));
    EXPECT_EQ(cells(again), before);
    EXPECT_EQ(again.werkgrid.cell(again.groupOfKey(S("ZZ1")), RowMemo), memo);
    // The snapshot holds no icons. They are derived again on loading: the memo icon in the remarks
    // column, the block icon in the group's first column.
    EXPECT_EQ(again.werkgrid.image(again.groupOfKey(S("ZZ1")) + Remarks, RowHeader), ImageMemo);
    EXPECT_EQ(again.werkgrid.image(again.groupOfKey(S("i7")), RowHeader), ImageBlocked);
    EXPECT_EQ(again.werkgrid.image(again.groupOfKey(S("e12")) + Remarks, RowHeader), ImageMemo);
    EXPECT_TRUE(again.werkgrid.isMergeBase(ColCode, 18));
}

TEST_F(StoreTest, TheStoredListsForTheOverview) {
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    s.addQuoteGroup(S("e12"), S("      Jan^sen"));
    s.addQuoteGroup(S("i7"), S("      Portaal BV"));
    s.offerte_toevoegen(S("leeg"));
    s.offerte_toevoegen(S("begroting"));
    s.werkgrid.setCell(s.groupOfKey(S("e12")) + LineTotal, 11, S("1500"));
    s.werkgrid.setCell(s.groupOfKey(S("i7")) + LineTotal, 11, S("1400"));
    s.werkgrid.setCell(s.groupOfKey(S("ZZ2")) + LineTotal, 11, S("1000"));
    // Blocking takes i7 out of the ranking, and the column without prices never enters it. The
    // four groups therefore end up in four different lists: ranked, blocked, estimate and without
    // total.
    ASSERT_TRUE(s.toggleBlocked(s.groupOfKey(S("i7")), 30).isEmpty());
    s.setMarked(S("e12"));
    totals::recomputeAll(s);
    store.offerteformulier_invoeren();
    EXPECT_EQ(mirrorCell(row::Code), kCode);
    EXPECT_EQ(mirrorCell(row::Description), S("Metselwerk"));
    // The fields are rank, name, total, difference, percentage, key and the three shares. Against
    // the estimate of 1000, a total of 1500 is 500 or 50 percent more. The ^ in the name is
    // written as !94, its character code, because ^ separates the fields.
    EXPECT_EQ(mirrorCell(row::Ranking), S("1^Jan!94sen^1.500^500^50 ^e12^100^0^0^~"));
    // Unlike in the ranking, the name keeps its leading spaces here and the total is written
    // without a thousands point.
    EXPECT_EQ(mirrorCell(row::Blocked), S("      Portaal BV^1400^i7^~"));
    EXPECT_EQ(mirrorCell(row::EstimateLine), S("begroting^1.000"));
    EXPECT_EQ(mirrorCell(row::WithoutTotal), S("ZZ1^leeg^~"));
    EXPECT_EQ(mirrorCell(row::Marked), S("e12"));
}

TEST_F(StoreTest, APendingQuoteBecomesAColumnOnce) {
    // The same quote is announced twice on purpose: the list of pending keys and the list without
    // totals must both hold e12 once, and opening the sheet must make one column of it.
    addPendingQuote(project, kCode, S("Metselwerk"), S("e12"), S("      Jansen"));
    addPendingQuote(project, kCode, S("Metselwerk"), S("e12"), S("      Jansen"));
    EXPECT_EQ(mirrorCell(row::Pending), S("e12,"));
    EXPECT_EQ(mirrorCell(row::WithoutTotal), S("e12^Jansen^~"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    EXPECT_EQ(keys(s), QStringList{S("e12")});
    EXPECT_EQ(s.name(14), S("      Jansen"));
}

TEST_F(StoreTest, DroppedOutAndVanishedSubcontractorsLoseTheirColumns) {
    // Together with the fixture this covers each answer: e12 and i7 quoted, e13 declined, e14
    // dropped, e16 gave no answer, and e15 is used further on without being in the grids at all.
    const int niet = addSubcontractor(project.tabgrids, wp, S("e13"), S("Niet BV"));
    const int vervallen = addSubcontractor(project.tabgrids, wp, S("e14"), S("Weg BV"));
    addSubcontractor(project.tabgrids, wp, S("e16"), S("Zwijgt BV")); // no answer
    project.tabgrids.setCell(grid::ColQuote, niet, S("niet"));
    project.tabgrids.setCell(grid::ColQuote, vervallen, S("vervallen"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    // All six get a column first, whatever their answer. After storing and reopening only the two
    // with "wel" are left, next to the hand-made column, which does not depend on the grids.
    for (const char* key : {"e12", "e13", "e14", "e15", "e16", "i7"})
        s.addQuoteGroup(S(key), S(key));
    s.offerte_toevoegen(S("eigen"));
    store.offerteformulier_invoeren();

    ComparisonSheet again;
    ComparisonStore reopened(again, project);
    open(reopened);
    EXPECT_EQ(keys(again), (QStringList{S("ZZ1"), S("i7"), S("e12")}));
}

TEST_F(StoreTest, NamesComeFromTheChangedNamesList) {
    addPendingQuote(project, kCode, S("Metselwerk"), S("e12"), S("Jansen"));
    // A changed name is found by the work package code and the subcontractor key joined into one
    // text; column 4 holds the new name.
    project.idgrid.setCell(0, 0, kCode + S("e12"));
    project.idgrid.setCell(2, 0, S("e12"));
    project.idgrid.setCell(4, 0, S("Jansen & Zn - Utrecht"));
    refreshNames(project, ComparisonStore::mirrorRowOf(project.mirror, kCode));
    EXPECT_EQ(mirrorCell(row::WithoutTotal), S("e12^Jansen & Zn - Utrecht^~"));
    // The list is emptied before the sheet is opened, so the new name must have been written into
    // the mirror row by refreshNames and is not looked up again.
    project.idgrid.setRowCount(1);
    project.idgrid.clearRows(0, 1);
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    EXPECT_EQ(s.name(14), S("Jansen & Zn - Utrecht"));
}

TEST_F(StoreTest, RankedAndBlockedQuotesAreAssessedInEveryGrid) {
    const int other = addSubcontractor(project.tabgrids, wp, S("e20"), S("Ander BV"));
    project.tabgrids.setCell(grid::ColQuote, other, S("wel"));
    // This one starts as assessed and then gets a column without a price or a block. Storing must
    // take the mark away again, so the test sees both directions.
    project.tabgrids.setCell(grid::ColAssessed, other, S("beoordeeld"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    s.addQuoteGroup(S("e12"), S("Jansen"));
    s.addQuoteGroup(S("i7"), S("Portaal"));
    s.addQuoteGroup(S("e20"), S("Ander"));
    s.werkgrid.setCell(s.groupOfKey(S("e12")) + LineTotal, 11, S("10"));
    ASSERT_TRUE(s.toggleBlocked(s.groupOfKey(S("i7")), 30).isEmpty());
    totals::recomputeAll(s);
    store.storeAndMark();
    for (platform::StringGrid* g : project.tabgrids.grids()) {
        EXPECT_EQ(g->cell(grid::ColAssessed, jansen), S("beoordeeld"));
        EXPECT_EQ(g->cell(grid::ColAssessed, portal), S("beoordeeld"));
        EXPECT_TRUE(g->cell(grid::ColAssessed, other).isEmpty());
    }
}

TEST_F(StoreTest, StoringWithoutQuoteColumnsRemovesOrEmptiesTheRow) {
    // Row 0 belongs to another work package. It must survive both the adding of a row behind it
    // and the removal of that row when the last quote column goes.
    project.mirror.setCell(row::Code, 0, S("11.00.00"));
    project.mirror.setCell(row::Cells, 0, S("#v2~"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    s.offerte_toevoegen(S("eigen"));
    store.offerteformulier_invoeren();
    EXPECT_EQ(project.mirror.rowCount(), 2);
    ASSERT_TRUE(s.deleteQuoteColumn(14, true).isEmpty());
    store.offerteformulier_invoeren();
    EXPECT_EQ(project.mirror.rowCount(), 1);
    EXPECT_EQ(project.mirror.cell(row::Code, 0), S("11.00.00"));

    // Now the mirror is a single blank row. Storing fills that row instead of adding one, and
    // afterwards it is emptied instead of removed, because the mirror keeps at least one row.
    project.mirror.removeRows(0, 1);
    project.mirror.setRowCount(1);
    s.offerte_toevoegen(S("weer"));
    store.offerteformulier_invoeren();
    ASSERT_EQ(project.mirror.rowCount(), 1);
    ASSERT_TRUE(s.deleteQuoteColumn(14, true).isEmpty());
    store.offerteformulier_invoeren();
    EXPECT_EQ(project.mirror.rowCount(), 1);
    for (int c = 0; c < row::CellCount; ++c)
        EXPECT_TRUE(project.mirror.cell(c, 0).isEmpty()) << c;
}

TEST_F(StoreTest, MemosSurviveAStoreAndASecondStore) {
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    s.addQuoteGroup(S("e12"), S("Jansen"));
    s.offerte_toevoegen(S("eigen"));
    s.werkgrid.setCell(s.groupOfKey(S("ZZ1")), RowMemo, S("eigen memo"));
    s.werkgrid.setCell(s.groupOfKey(S("e12")), RowMemo, S("memo Jansen"));
    store.storeAndMark();
    // The second store starts from a sheet that was already stored once. If the first had left
    // encoded memos in the sheet, they would be encoded twice now.
    store.offerteformulier_invoeren();
    // Memos go to two places: that of a hand-made column stays in the mirror row, that of a
    // subcontractor goes to the memo column of the project grids. Only ZZ1 may therefore appear in
    // this list.
    EXPECT_EQ(decodeMemos(mirrorCell(row::Memos)),
              (std::vector<StoredMemo>{{S("ZZ1"), S("eigen memo")}}));
    for (platform::StringGrid* g : project.tabgrids.grids())
        EXPECT_EQ(g->cell(grid::ColMemo, jansen), S("memo Jansen"));
}

TEST_F(StoreTest, ARowInTheOldFormLoadsAndUnreadableItemsAreSkipped) {
    // The packed text has no "#v2" in front, which marks it as the old form of col^row^text~
    // items. Only the first two ^ separate, so "Metselen ^ voegen" stays whole, and the item with
    // column "x" is passed over without stopping the rest.
    project.mirror.setCell(row::Code, 0, kCode);
    project.mirror.setCell(row::Estimator, 0, S("Kees"));
    project.mirror.setCell(
        row::Cells, 0,
        S("0^0^70~1^0^1~11^11^Metselen ^ voegen~x^11^kapot~14^0^eigen~15^0^eigen~16^0^eigen~"
          "17^0^eigen~18^0^eigen~14^1^ZZ1~14^2^1~15^2^2~16^2^3~17^2^4~18^2^5~14^10^ehp~"
          "15^10^300~16^10^opmerkingen~15^11^300~15^3^300~16^3^100~"));
    // In this form @1@ parts the key from the text and @2@ ends the memo. Within the text @3@
    // stands for a backtick, @# for a backslash and !13 for a carriage return, which gives the
    // text checked below.
    project.mirror.setCell(row::Memos, 0, S("ZZ1@1@f1@3@ansi @#x!13y@2@"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    EXPECT_EQ(store.calculatorveld, S("Kees"));
    EXPECT_EQ(s.werkgrid.cell(ColDescription, 11), S("Metselen ^ voegen"));
    EXPECT_EQ(keys(s), QStringList{S("ZZ1")});
    EXPECT_EQ(s.werkgrid.cell(14, RowMemo), S("f1`ansi \\x\ry"));
    EXPECT_EQ(s.resultaat.cell(1, 0), S("eigen"));
    EXPECT_EQ(s.resultaat.cell(2, 0), S("300"));
    // The counter of handed-out ids stands at 70: lines stored without an id
    // get theirs above it.
    EXPECT_EQ(s.werkgrid.cell(ColLineId, 11), S("71"));
}

TEST_F(StoreTest, AWorkPackageMissingFromTheGridsKeepsItsQuotes) {
    // Nothing says its subcontractors dropped out: their columns stay.
    project.mirror.setCell(row::Code, 0, S("99.00.00"));
    project.mirror.setCell(row::Cells, 0,
                           S("#v2~14^0^Jansen~14^1^e12~14^2^1~15^2^2~16^2^3~17^2^4~18^2^5~"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    store.kodeveld = S("99.00.00");
    store.mirror_rij = 0;
    store.load(30);
    // The grids do know e12 as a subcontractor, but under another work package; that must not
    // count for this one.
    EXPECT_EQ(keys(s), QStringList{S("e12")});
}

TEST_F(StoreTest, AnUnloadedSheetIsNeverStored) {
    project.mirror.setCell(row::Code, 0, kCode);
    project.mirror.setCell(row::Cells, 0, S("#v2~14^1^ZZ1~"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    store.kodeveld = kCode;
    // The sheet has no quote columns because load() was not called. Stored as it is, it would look
    // like a sheet whose quotes were all deleted, and the row would be lost.
    store.offerteformulier_invoeren();
    EXPECT_EQ(project.mirror.cell(row::Cells, 0), S("#v2~14^1^ZZ1~"));
}

// A project row in the database whose comparison was written by an older
// version: the project text without its version piece, cell 3 without its
// version item, and a subtotal row stored without a line id.
TEST_F(StoreTest, ASheetWithoutACodeIsNeverStored) {
    project.mirror.setCell(row::Code, 0, kCode);
    ComparisonSheet s;
    ComparisonStore store(s, project);
    store.kodeveld = QString();
    store.load(30);
    s.offerte_toevoegen(S("eigen"));
    // Storing twice shows that no row is added on either call: a row without a code could not be
    // found again, so each store might add another.
    store.storeAndMark();
    store.storeAndMark();
    EXPECT_EQ(project.mirror.rowCount(), 1);
    EXPECT_EQ(project.mirror.cell(row::Code, 0), kCode);
}

// Adds a database and a project row to the fixture, so that a test can start from text as the
// older versions wrote it. The usual order is insertProject, openProject, work on the sheet,
// storeAndMark, saveProject and openProject again.
class OldFormRowTest : public StoreTest {
protected:
    // The order of these members matters: db refers to testDb, and projects is built with db.
    testsupport::TestDatabase testDb;
    platform::Database& db = testDb.db();
    project::ProjectStore projects{db, S("COMP000001"), S("1")};
    QString key;
    QString version; // of the row as this test opened or last saved it

    void insertProject(const QString& mirrorText) {
        db.execute(S("insert into plivtor_projects (contractor_keyno, project_name, mirror) "
                     "values (\"1\", \"Brug\", ") +
                   platform::Database::quote(mirrorText) + S(")"));
        platform::Query q(db);
        q << S("select max(project_keyno) as k from plivtor_projects");
        q.open();
        key = q.field(S("k"));
    }
    // The project opened from its row, as opening a project reads it.
    void openProject() {
        const std::optional<project::StoredProject> stored = projects.load(key);
        // A failed ASSERT leaves only this function; the calling test would go on with the mirror
        // as it was.
        ASSERT_TRUE(stored.has_value());
        version = stored->version;
        project.mirror.setRowCount(1);
        project.mirror.clearRows(0, 1);
        project::parseMirror(stored->mirror, project.mirror);
    }
    void saveProject() {
        project::ProjectSave save;
        save.projectKeyno = key;
        save.info.project_name = S("Brug");
        save.mirror = project::serialiseMirror(project.mirror);
        save.version = version;
        // save() returns the version the row has from now on. Keeping it lets a test save again
        // without reopening first.
        version = projects.save(save);
    }
    static QString lineIds(const ComparisonSheet& s, int from, int to) {
        QStringList ids;
        for (int r = from; r <= to; ++r)
            ids << s.werkgrid.cell(ColLineId, r);
        return ids.join(u',');
    }
};

TEST_F(OldFormRowTest, StoredLineIdsStayThroughLoadStoreAndReopen) {
    // Cell 3 as the older versions wrote it: every cell "col^row^text~", row
    // by row; the layout numbered rows 1-10 and the lines; the subtotal row
    // was inserted later and has no id; the line under it was numbered 14.
    QString cells = S("0^0^14~1^0^1~");
    // The old form repeats the group's name in all five columns, while the sheet now reads it as
    // one cell. The column numbers 1 to 5 on row 2 come from c - 13.
    for (int c = 14; c <= 18; ++c)
        cells += S("%1^0^eigen~").arg(c);
    cells += S("0^1^1~1^1^aktiviteitsnummer~14^1^ZZ1~0^2^2~1^2^kode~");
    for (int c = 14; c <= 18; ++c)
        cells += S("%1^2^%2~").arg(c).arg(c - 13);
    cells += S("0^3^3~1^3^omschrijving~0^4^4~1^4^calculator~");
    for (int r = 5; r <= 10; ++r)
        cells += S("0^%1^%1~").arg(r);
    // The figures agree with each other: 50 + 60 + 70 gives the subtotal 180, and with the 90 of
    // the last line the header total is 270. Row 14 has no item in column 0, so it is the one line
    // here without an id.
    cells += S("10^10^kode~11^10^omschrijving~12^10^hoeveelheid~13^10^ehd~14^10^ehp~15^10^270~"
               "16^10^opmerkingen~"
               "0^11^1~11^11^Metselen~12^11^10~13^11^m2~14^11^5~15^11^50~"
               "0^12^2~11^12^Voegen~15^12^60~"
               "0^13^3~11^13^Lateien~15^13^70~"
               "1^14^sub~10^14^subtotaal gevel~11^14^subtotaal gevel~12^14^subtotaal gevel~"
               "13^14^subtotaal gevel~15^14^180~"
               "0^15^14~11^15^Steigers~15^15^90~");
    // The project text of the older versions: "col~row~text`" column by
    // column, without the version piece.
    insertProject(S("0~0~") + kCode + S("`1~0~Metselwerk`2~0~Kees`3~0~") + cells + S("`"));
    openProject();

    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    ASSERT_EQ(s.werkgrid.cell(ColDescription, 15), S("Steigers"));
    EXPECT_EQ(lineIds(s, 11, 13), S("1,2,3")) << "ids like header row numbers stay";
    EXPECT_EQ(s.rowOfLineId(S("14")), 15) << "the line under the subtotal keeps its id";
    const QString subtotalId = s.werkgrid.cell(ColLineId, 14);
    // The highest id in use and the counter both stand at 14, so the subtotal row gets 15. Were it
    // numbered after its row, it would take the 14 of the line below it.
    EXPECT_EQ(subtotalId, S("15")) << "a row without an id gets one above the highest";
    // Every line of the sheet has an id of its own.
    QSet<QString> ids;
    for (int r = FirstLineRow; r < s.werkgrid.rowCount(); ++r)
        ids.insert(s.werkgrid.cell(ColLineId, r));
    EXPECT_EQ(ids.size(), s.werkgrid.rowCount() - FirstLineRow);
    EXPECT_EQ(s.werkgrid.cell(15, RowHeader), S("270"));

    store.storeAndMark();
    saveProject();
    openProject();
    ComparisonSheet again;
    ComparisonStore reopened(again, project);
    open(reopened);
    // The id given on loading has to be stored as well. Otherwise the subtotal row could get
    // another one at each opening, and references to it would no longer hold.
    EXPECT_EQ(lineIds(again, 11, 15), S("1,2,3,") + subtotalId + S(",14"));
    EXPECT_EQ(again.rowOfLineId(S("2")), 12);
    EXPECT_EQ(again.werkgrid.cell(15, 12), S("60"));
    // New lines go on above every id the sheet has handed out.
    EXPECT_GT(again.uniek_rownummer().toLongLong(), 15);
}

TEST_F(OldFormRowTest, PriceOriginsKeepTheirFieldsThroughTheProjectRow) {
    // An older row: own labour of line 11 and a price-table price of line 12
    // stored with their fields joined as they were.
    QString cells = S("1^0^1~");
    for (int c = 14; c <= 18; ++c)
        cells += S("%1^0^eigen~").arg(c);
    cells += S("14^1^ZZ1~");
    for (int c = 14; c <= 18; ++c)
        cells += S("%1^2^%2~").arg(c).arg(c - 13);
    cells += S("0^11^1~11^11^Metselen~12^11^3~13^11^m2~15^11^255~17^11^5~"
               "18^11^m2|2|40|10|5||~"
               "0^12^2~11^12^Voegen~12^12^2~13^12^m2~14^12^10,00~15^12^20~17^12^6~"
               "18^12^oud@@@10,00@@@0@@@10,00@@@0@@@~");
    insertProject(S("0~0~") + kCode + S("`1~0~Metselwerk`3~0~") + cells + S("`"));
    openProject();
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
    const int k = s.groupOfKey(S("ZZ1"));
    ASSERT_EQ(k, 14);
    platform::StringGrid& w = s.werkgrid;
    w.setCell(ColDescription, 13, S("Lijmen"));
    w.setCell(ColQuantity, 13, S("3"));
    w.setCell(ColUnit, 13, S("m|2"));
    // The unit contains the | that separates the labour fields. Written without care it would
    // shift the norm and the rate one field along and change the total.
    const origins::Labour labour{S("m|2"), S("2"), S("40"), S("10"), S("5"), QString()};
    origins::writeLabour(s, k, 13, labour, origins::labourTotal(S("3"), labour));
    w.setCell(ColDescription, 14, S("Gevel"));
    w.setCell(ColQuantity, 14, S("4"));
    // The description contains the separator @@@ and also ends in @, directly against the
    // separator that follows it, so a plain split would cut it in the wrong place.
    ASSERT_TRUE(origins::writeTakenPrice(
        s, k, 14, {S("gevel @@@ achter@"), S("12,50"), 0, S("12,50"), false}));
    for (int r = 11; r <= 14; ++r)
        totals::recomputeLineFromEditor(s, r); // the editor passes over every line
    totals::recomputeAll(s);
    const QStringList totalsBefore = {w.cell(15, 11), w.cell(15, 12), w.cell(15, 13),
                                      w.cell(15, 14)};
    EXPECT_EQ(totalsBefore, QStringList({S("255"), S("20"), S("255"), S("50")}));
    EXPECT_EQ(s.resultaat.cell(2, 0), S("580"));

    store.storeAndMark();
    saveProject();
    openProject();
    ComparisonSheet again;
    ComparisonStore reopened(again, project);
    open(reopened);
    for (int r = 11; r <= 14; ++r)
        totals::recomputeLineFromEditor(again, r);
    totals::recomputeAll(again);
    const platform::StringGrid& g = again.werkgrid;
    EXPECT_EQ(QStringList({g.cell(15, 11), g.cell(15, 12), g.cell(15, 13), g.cell(15, 14)}),
              totalsBefore);
    EXPECT_EQ(again.resultaat.cell(2, 0), S("580"));
    EXPECT_EQ(origins::Labour::fromData(g.cell(18, 13)).unit, S("m|2"));
    EXPECT_EQ(origins::Labour::fromData(g.cell(18, 13)).norm, S("2"));
    const origins::TakenPrice taken = origins::TakenPrice::fromData(g.cell(18, 14));
    EXPECT_EQ(taken.description, S("gevel @@@ achter@"));
    EXPECT_EQ(taken.start, S("12,50"));
    EXPECT_EQ(taken.entered, S("12,50"));
    EXPECT_EQ(origins::TakenPrice::fromData(g.cell(18, 12)).description, S("oud"));
    // What this version writes without a separator inside stays in the old form.
    EXPECT_EQ(g.cell(18, 11), S("m2|2|40|10|5||"));
}

} // namespace
