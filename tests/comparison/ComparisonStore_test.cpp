#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "TestEnvironment.h"
#include "comparison/sheet/ComparisonRow.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/ComparisonTotals.h"
#include "core/Session.h"
#include "project/OpenProject.h"
#include "project/ProjectFormats.h"
#include "project/ProjectStore.h"

#include <gtest/gtest.h>

using namespace comparison;
using namespace comparison::sheet;
using namespace testsupport::projectgrid;
namespace grid = project::layout;

namespace {

const QString kCode = QStringLiteral("22.10.00");

class StoreTest : public testing::Test {
protected:
    core::Session session;
    project::OpenProject project{session, FullHd};
    int wp = 0;
    int jansen = 0; // e12, quoted
    int portal = 0; // i7, quoted

    void SetUp() override {
        session.open_project_keyno = QStringLiteral("1");
        project.tabgrids.grid_aanmaken(QStringLiteral("bestek"));
        project.tabgrids.grid_aanmaken(QStringLiteral("tekeningen"));
        wp = addWorkPackage(project.tabgrids, kCode, S("Metselwerk"));
        jansen = addSubcontractor(project.tabgrids, wp, S("e12"), S("Jansen"));
        portal = addSubcontractor(project.tabgrids, wp, S("i7"), S("Portaal BV"));
        project.tabgrids.setCell(grid::ColQuote, jansen, S("wel"));
        project.tabgrids.setCell(grid::ColQuote, portal, S("wel"));
    }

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
    s.offerte_toevoegen(S("eigen ^ prijs"));
    s.offerte_toevoegen(S("begroting"));
    const int zz = s.groupOfKey(S("ZZ1"));
    const int e12 = s.groupOfKey(S("e12"));
    const int i7 = s.groupOfKey(S("i7"));
    platform::StringGrid& w = s.werkgrid;
    w.setCell(ColCode, 11, S("a~b"));
    w.setCell(ColDescription, 11, S("Metselen 1/2 steens ^ schoon"));
    w.setCell(ColQuantity, 11, S("12,5"));
    w.setCell(ColUnit, 11, S("m2"));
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
    const QString memo = S("f1`ansi `b vet`b0 \\ slash!13\n@2@ en @1@ `par ");
    w.setCell(zz, RowMemo, memo);
    w.setCell(e12, RowMemo, S("memo van Jansen @2@"));
    ASSERT_TRUE(s.toggleBlocked(i7, i7).isEmpty());
    s.setMarked(S("e12"));
    totals::recomputeAll(s);
    s.applyGroupLayout();
    const QStringList before = cells(s);

    store.storeAndMark();
    EXPECT_FALSE(mirrorCell(row::Cells).contains(u'`'));
    EXPECT_EQ(w.cell(zz, RowMemo), memo) << "the sheet keeps its memos after a store";
    // Saved with the project into its row of the database and opened again.
    testsupport::TestDatabase testDb;
    platform::Database& db = testDb.db();
    db.execute(S("insert into plivtor_projects (contractor_keyno, project_name) values "
                 "(\"1\", \"Brug\")"));
    platform::Query q(db);
    q << S("select max(project_keyno) as k from plivtor_projects");
    q.open();
    const QString key = q.field(S("k"));
    project::ProjectStore projects(db, S("COMP000001"), S("1"));
    project::ProjectSave save;
    save.projectKeyno = key;
    save.info.project_name = S("Brug");
    save.mirror = project::serialiseMirror(project.mirror);
    save.version = projects.version(key).value_or(QString());
    projects.save(save);
    const std::optional<project::StoredProject> stored = projects.load(key);
    ASSERT_TRUE(stored.has_value());
    project.mirror.setRowCount(1);
    project.mirror.clearRows(0, 1);
    project::parseMirror(stored->mirror, project.mirror);

    ComparisonSheet again;
    ComparisonStore reopened(again, project);
    open(reopened);
    EXPECT_EQ(reopened.calculatorveld, S("Piet"));
    EXPECT_EQ(cells(again), before);
    EXPECT_EQ(again.werkgrid.cell(again.groupOfKey(S("ZZ1")), RowMemo), memo);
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
    ASSERT_TRUE(s.toggleBlocked(s.groupOfKey(S("i7")), 30).isEmpty());
    s.setMarked(S("e12"));
    totals::recomputeAll(s);
    store.offerteformulier_invoeren();
    EXPECT_EQ(mirrorCell(row::Code), kCode);
    EXPECT_EQ(mirrorCell(row::Description), S("Metselwerk"));
    EXPECT_EQ(mirrorCell(row::Ranking), S("1^Jan!94sen^1.500^500^50 ^e12^100^0^0^~"));
    EXPECT_EQ(mirrorCell(row::Blocked), S("      Portaal BV^1400^i7^~"));
    EXPECT_EQ(mirrorCell(row::EstimateLine), S("begroting^1.000"));
    EXPECT_EQ(mirrorCell(row::WithoutTotal), S("ZZ1^leeg^~"));
    EXPECT_EQ(mirrorCell(row::Marked), S("e12"));
}

TEST_F(StoreTest, APendingQuoteBecomesAColumnOnce) {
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
    const int niet = addSubcontractor(project.tabgrids, wp, S("e13"), S("Niet BV"));
    const int vervallen = addSubcontractor(project.tabgrids, wp, S("e14"), S("Weg BV"));
    addSubcontractor(project.tabgrids, wp, S("e16"), S("Zwijgt BV")); // no answer
    project.tabgrids.setCell(grid::ColQuote, niet, S("niet"));
    project.tabgrids.setCell(grid::ColQuote, vervallen, S("vervallen"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    open(store);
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
    project.idgrid.setCell(0, 0, kCode + S("e12"));
    project.idgrid.setCell(2, 0, S("e12"));
    project.idgrid.setCell(4, 0, S("Jansen & Zn - Utrecht"));
    refreshNames(project, ComparisonStore::mirrorRowOf(project.mirror, kCode));
    EXPECT_EQ(mirrorCell(row::WithoutTotal), S("e12^Jansen & Zn - Utrecht^~"));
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
    store.offerteformulier_invoeren();
    EXPECT_EQ(decodeMemos(mirrorCell(row::Memos)),
              (std::vector<StoredMemo>{{S("ZZ1"), S("eigen memo")}}));
    for (platform::StringGrid* g : project.tabgrids.grids())
        EXPECT_EQ(g->cell(grid::ColMemo, jansen), S("memo Jansen"));
}

TEST_F(StoreTest, ARowInTheOldFormLoadsAndUnreadableItemsAreSkipped) {
    project.mirror.setCell(row::Code, 0, kCode);
    project.mirror.setCell(row::Estimator, 0, S("Kees"));
    project.mirror.setCell(
        row::Cells, 0,
        S("0^0^70~1^0^1~11^11^Metselen ^ voegen~x^11^kapot~14^0^eigen~15^0^eigen~16^0^eigen~"
          "17^0^eigen~18^0^eigen~14^1^ZZ1~14^2^1~15^2^2~16^2^3~17^2^4~18^2^5~14^10^ehp~"
          "15^10^300~16^10^opmerkingen~15^11^300~15^3^300~16^3^100~"));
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
    EXPECT_EQ(s.uniek_rownummer(), S("71"));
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
    EXPECT_EQ(keys(s), QStringList{S("e12")});
}

TEST_F(StoreTest, AnUnloadedSheetIsNeverStored) {
    project.mirror.setCell(row::Code, 0, kCode);
    project.mirror.setCell(row::Cells, 0, S("#v2~14^1^ZZ1~"));
    ComparisonSheet s;
    ComparisonStore store(s, project);
    store.kodeveld = kCode;
    store.offerteformulier_invoeren();
    EXPECT_EQ(project.mirror.cell(row::Cells, 0), S("#v2~14^1^ZZ1~"));
}

} // namespace
