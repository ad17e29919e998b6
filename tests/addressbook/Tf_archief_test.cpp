/*
 * Drives the archive window of earlier quotes against a seeded test database and a fake main
 * window that holds two project grids. The tests call the window's click handlers directly, or
 * make a cell current and then act on it, and read the results back from its grid and from the
 * project grids. Boxes and dialogs are answered by a DialogScript, whose expectations are queued
 * before the call that opens them and checked with finished() afterwards. Row numbers such as HalB
 * hold while the unfiltered quotes of metselwerk are shown, so a test that filters or changes work
 * package has to count its rows anew.
 */
#include "ArchiveFixture.h"
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "GridInvariants.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/WorkPackageEntry.h"
#include "addressbook/u_archief.h"
#include "addressbook/u_murvelin_registered_subcontractor.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "addressbook/u_oa_memo.h"
#include "addressbook/u_oa_statistieken.h"
#include "app/ComparisonCommands.h"
#include "app/MainMenu.h"
#include "platform/Database.h"
#include "platform/StringGridView.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "project/SubcontractorNames.h"
#include "tender/planning/u_projectgegevens.h"
#include "widgets/ImageList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace addressbook;
using namespace archivefixture;
using namespace project::layout;
using namespace testsupport::projectgrid;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
using testsupport::gridsAreConsistent;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;
using A = Tf_archief;

namespace {

// Grid rows of the overview (header rows 0 and 1 above them):
//   2 Hal, 3 SUBB 3, 4 SUBD 5, 5 School, 6 SUBA 1, 7 Brug, 8 SUBB 1, 9 SUBA 2
constexpr int Hal = 2, HalB = 3, HalD = 4, School = 5, SchoolA = 6, Brug = 7, BrugB = 8, BrugA = 9;

// Gives each test a fresh database, program folder and main window with the work packages
// metselwerk and timmerwerk. The archive window is left to open(), because several tests first
// change the project or the database and need the window to start from that state.
class ArchiveWindowTest : public testing::Test {
protected:
    // The order matters: the archive is loaded before the main window is built on the same
    // database's settings, and both grids exist before the work packages are added. Metselwerk
    // goes in first, which makes it the first entry of ComboBox1 and the one on which "eerste
    // activiteit" is reported.
    void SetUp() override {
        archivefixture::load(db.db());
        main = std::make_unique<FakeMainWindow>(folder.path(), db.settings());
        main->session().login_contractor_id = Own;
        main->session().login_contractor_keyno = OwnKeyno;
        // Each list starts with a question mark entry. The project's own template is also in the
        // first list, which lets a test see that ComboBox21 selects it without a click.
        main->withAttachments = {S(" ?"), S("aanvraag met bijlagen"), S("kort.txt")};
        main->projectTemplate = S("aanvraag met bijlagen");
        main->withoutAttachments = {S("  ?"), S("aanvraag kort")};
        project::ProjectGrids& grids = main->project().tabgrids;
        grids.grid_aanmaken(S("bestek"));
        grids.grid_aanmaken(S("tekeningen"));
        describeAttachment(grids.grid(0), 19, S("bestek"));
        describeAttachment(grids.grid(1), 19, S("plattegrond"));
        // The returned value is the row of the work package in the project grids. Tests count from
        // it to find the rows entered below it, and compare it with currentRow().
        metselwerk = addWorkPackage(grids, Code, S("metselwerk"));
        timmerwerk = addWorkPackage(grids, S("22.00.00"), S("timmerwerk"));
        grids.grid(1).setCell(19, metselwerk, Marked);
        // Makes metselwerk the current row of the second grid before any window opens; the tests
        // then find metselwerk chosen in ComboBox1.
        grids.grid(1).setCurrentCell(ColName, metselwerk);
    }

    // The window works on the fixture's main window by reference, so it must be gone before the
    // fixture is torn down. A local unique_ptr in the test body sees to that.
    std::unique_ptr<Tf_archief> open() {
        auto window = std::make_unique<Tf_archief>(*main);
        window->show();
        return window;
    }

    // Takes the column first and the row second, as the grid's own cell() does. QTableView calls
    // such as columnSpan take them the other way round.
    QString text(const Tf_archief& w, int col, int row) { return w.datagrid.cell(col, row); }

    // The main window is built from the database and the folder, so these are declared first:
    // members are destroyed in reverse order, and main goes before what it was built from.
    TestDatabase db{TestDatabase::Seed::Yes};
    ProgramFolder folder;
    std::unique_ptr<FakeMainWindow> main;
    int metselwerk = -1;
    int timmerwerk = -1;
};

// Checks the whole overview after opening: project rows, quote rows, pictures and contacts, and
// that the project grids are frozen for as long as the window lives.
TEST_F(ArchiveWindowTest, ShowsTheCurrentWorkPackagesQuotesWithPicturesAndContacts) {
    auto window = open();
    const Tf_archief& w = *window;
    EXPECT_EQ(main->frozen, 1) << "the project grids are frozen while the archive is open";
    EXPECT_EQ(w.windowTitle(), S("archief van beoordeelde offertes in het verleden"));
    ASSERT_EQ(w.ComboBox1->count(), 2);
    EXPECT_EQ(w.ComboBox1->currentText(), S("metselwerk"));
    // Two header rows, three project rows and five quote rows make 10.
    EXPECT_EQ(w.datagrid.rowCount(), 10);
    EXPECT_EQ(text(w, 1, Hal), S("Hal - Gouda (aanbestedingsdatum 1-6-2024)"));
    // A missing place or date is written out as "onbekend" in the project row instead of being
    // left blank. The date of Hal above shows that day and month carry no leading zero.
    EXPECT_EQ(text(w, 1, School), S("School - plaats onbekend (aanbestedingsdatum onbekend)"));
    EXPECT_EQ(text(w, A::ColProjectKey, Brug), S("5"));
    EXPECT_EQ(text(w, A::ColOpen, Brug), S("open"));
    EXPECT_EQ(w.datagrid.image(A::ColIcon, Brug), 76);

    // A picture number of -1 means that the cell has no picture. The field list tells whether the
    // row has a drop-down list of contacts at all.
    struct Case {
        int row;
        QString id;
        int status, trusted, memo, statistics;
        QString rating, volgno, contact, phone, email;
        bool list;
    };
    // SUBA stands in two projects and must show the same rating, status and contact in both rows,
    // while its sequence number differs (1 and 2). SUBD has no contact details and no status
    // picture, yet still gets the general "calculatie afdeling" as its contact, without a list.
    const Case cases[] = {
        {HalB, SubB, 78, -1, 74, 75, QString(), S("3"), S("calculatie afdeling"), S("015-2222222"),
         S("info@b.nl"), true},
        {HalD, SubD, -1, -1, -1, 75, QString(), S("5"), S("calculatie afdeling"), QString(),
         QString(), false},
        {SchoolA, SubA, 80, 77, -1, 75, S("8"), S("1"), S("Jan"), S("06-11111111"), S("jan@a.nl"),
         true},
        {BrugA, SubA, 80, 77, -1, 75, S("8"), S("2"), S("Jan"), S("06-11111111"), S("jan@a.nl"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(text(w, A::ColId, c.row), c.id);
        EXPECT_EQ(w.datagrid.image(A::ColStatus, c.row), c.status);
        EXPECT_EQ(w.datagrid.image(A::ColTrusted, c.row), c.trusted);
        EXPECT_EQ(w.datagrid.image(A::ColMemo, c.row), c.memo);
        EXPECT_EQ(w.datagrid.image(A::ColStatistics, c.row), c.statistics);
        EXPECT_EQ(text(w, A::ColRating, c.row), c.rating);
        EXPECT_EQ(text(w, A::ColVolgno, c.row), c.volgno);
        EXPECT_EQ(text(w, A::ColContact, c.row), c.contact);
        EXPECT_EQ(text(w, A::ColContactPhone, c.row), c.phone);
        EXPECT_EQ(text(w, A::ColContactEmail, c.row), c.email);
        // contactList() gives null for a row without a list, as for HalD, so callers must check
        // before using the result on an arbitrary row.
        EXPECT_EQ(w.contactList(c.row) != nullptr, c.list);
        EXPECT_EQ(w.datagrid.image(A::ColWith, c.row), 81);
        EXPECT_EQ(w.datagrid.image(A::ColWithout, c.row), 45);
    }
    EXPECT_EQ(text(w, 6, HalB), S("1.300,00"));
    EXPECT_EQ(text(w, A::ColName, HalB), S("B Bouw - Delft"));
    EXPECT_EQ(text(w, A::ColMemoText, HalB), S("let op"));
    EXPECT_EQ(w.contactList(SchoolA)->currentText(), S("Jan"));
    // Destroying the window is what releases the project grids: the count goes from 1 back to 0.
    window.reset();
    EXPECT_EQ(main->frozen, 0);
}

// SchoolA and BrugA are both quotes of SUBA. The choice is made in the first row and must show in
// the second too, in its list as well as in its e-mail cell.
TEST_F(ArchiveWindowTest, AContactChosenInOneRowHoldsForEveryRowOfTheSubcontractor) {
    auto window = open();
    window->contactList(SchoolA)->setCurrentIndex(2);
    // The handler is called by hand with the text just selected, so the test does not depend on
    // which signal of the combo box reaches it.
    window->contactChosen(SchoolA, window->contactList(SchoolA)->currentText());
    for (const int row : {SchoolA, BrugA}) {
        EXPECT_EQ(window->contactList(row)->currentText(), S("Kees"));
        EXPECT_EQ(text(*window, A::ColContactEmail, row), S("kees@a.nl"));
    }
}

// Covers two separate refusals. One comes from the work package, which already holds SUBA; the
// other from the row, which is marked "aanwezig" once SUBB has been entered from this window. In
// between, SUBB is entered for real and the resulting cells are followed through saving and
// loading.
TEST_F(ArchiveWindowTest, EnteringASubcontractorWritesEveryGridAndIsRefusedTheSecondTime) {
    // SUBA is in the work package already, from the address book.
    const auto a = WorkPackageEntry::readSubcontractor(db.db(), SubA);
    ASSERT_TRUE(a);
    // Entered before the window opens, so the window meets a project that already contains SUBA.
    // The entry takes two rows below metselwerk, which shifts the place where SUBB lands later.
    WorkPackageEntry::enter(main->project().tabgrids, metselwerk, *a, {},
                            WorkPackageEntry::Attachments::Without, S("x"));
    main->project().tabgrids.grid(1).setCurrentCell(ColName, metselwerk);
    auto window = open();
    Tf_archief& w = *window;
    // Entered without attachments, so without its address key: not shown as
    // present; the work package itself refuses a second entry.
    for (const int row : {SchoolA, BrugA}) {
        EXPECT_EQ(text(w, A::ColPresent, row), QString());
        EXPECT_EQ(w.datagrid.image(A::ColWith, row), 81);
    }

    DialogScript script;
    // The three boxes are listed in the order of the three calls below: a subcontractor already in
    // the work package, a project row instead of a quote row, and SUBD, which has a quote but no
    // record in the address book any more.
    script.expectInfo(S("A Dak is al geselecteerd voor deze activiteit"))
        .expectInfo(S("dit is geen onderaannemersregel"))
        .expectInfo(S("deze onderaannemer staat niet meer in het adressenbestand"));
    // toevoegen works on the current row, so the cell has to be set first. Its argument chooses
    // with (true) or without (false) attachments, matching the column made current here.
    w.datagrid.setCurrentCell(A::ColWith, SchoolA);
    w.toevoegen(true);
    w.datagrid.setCurrentCell(A::ColWith, Hal);
    w.toevoegen(true);
    w.datagrid.setCurrentCell(A::ColWithout, HalD);
    w.toevoegen(false);

    // B with attachments by a double-click on its picture, with the
    // project's template, which the list chose by itself.
    EXPECT_EQ(w.ComboBox21->currentText(), S("aanvraag met bijlagen"));
    w.datagridDblClick(A::ColWith, HalB);
    EXPECT_TRUE(script.finished());
    // The double-click was on Hal's row, but Brug's row of the same subcontractor must change as
    // well. Both lose the two pictures that offer entering, and -1 shows that they are gone.
    for (const int row : {HalB, BrugB}) {
        EXPECT_EQ(text(w, A::ColPresent, row), S("aanwezig"));
        EXPECT_EQ(w.datagrid.image(A::ColWith, row), -1);
        EXPECT_EQ(w.datagrid.image(A::ColWithout, row), -1);
    }
    project::ProjectGrids& grids = main->project().tabgrids;
    // With metselwerk at row m, SUBA fills m+1 and m+2. SUBB therefore stands at m+3, its request
    // at m+4, and timmerwerk has moved down to m+5.
    const int sub = metselwerk + 3;
    grids.forEachGrid([&](const platform::StringGrid& grid) {
        // Unqualified column names come from the project grid layout; those with A:: belong to the
        // archive's own grid. The two sets must not be mixed, since both have a ColName.
        EXPECT_EQ(grid.cell(ColCode, sub), S("e") + SubB);
        // Contact, phone and e-mail are joined into one cell, each closed by "#", the last one
        // included.
        EXPECT_EQ(grid.cell(ColAddressee, sub), S("calculatie afdeling#015-2222222#info@b.nl#"));
        EXPECT_EQ(grid.cell(ColName, sub), S("      B Bouw - Delft"));
        // The address key is the code cell with the work package code in front of it, which ties
        // the subcontractor to this one work package. The same subcontractor under another work
        // package would have another key.
        EXPECT_EQ(grid.cell(ColAddressKey, sub), S("21.11.00e") + SubB);
        EXPECT_EQ(grid.cell(ColCode, sub + 1), S("aboe") + SubB);
        EXPECT_EQ(grid.cell(ColAttachments, sub + 1), S(",2-10,"));
        // The request row is indented deeper than the subcontractor, 15 blanks against 6, so the
        // depth in the list is part of the stored text and counts in comparisons.
        EXPECT_EQ(grid.cell(ColName, sub + 1), QString(15, u' ') + S("aanvraag met bijlagen"));
        EXPECT_EQ(grid.cell(ColName, sub + 2), S("timmerwerk"));
    });
    EXPECT_TRUE(gridsAreConsistent(grids));
    EXPECT_GT(main->refreshes, 0);

    // A second time: refused by the row.
    script.expectInfo(S("B Bouw - Delft is al opgenomen in deze activiteit"));
    // Tried from Brug's row, although the entry was made from Hal's. The text differs from the one
    // for SUBA above because here the row itself is marked as present.
    w.datagrid.setCurrentCell(A::ColWith, BrugB);
    w.toevoegen(true);
    EXPECT_TRUE(script.finished());

    // The project saved and opened again has the same cells.
    const QString stored = project::serialiseProjectGrids(project::gridsForSaving(grids));
    project::ProjectGrids reopened{FullHd};
    project::loadStoredGrids(reopened, project::parseProjectGrids(stored));
    // Compares the fixed columns of both grids from the first data row down. The trace gives grid,
    // column and row, in that order.
    for (int g = 0; g < 2; ++g)
        for (int row = FirstDataRow; row < grids.grid(g).rowCount(); ++row)
            for (int col = 0; col < FixedCols; ++col)
                EXPECT_EQ(reopened.grid(g).cell(col, row), grids.grid(g).cell(col, row))
                    << g << " " << col << "," << row;
    EXPECT_TRUE(gridsAreConsistent(reopened));
}

// Walks through the window in one long session: filters first, then folding, then the buttons that
// move between work packages. Each part leaves the full list of 10 rows for the next, so the steps
// can't be reordered freely.
TEST_F(ArchiveWindowTest, FiltersCollapseAndTheWorkPackageButtons) {
    auto window = open();
    Tf_archief& w = *window;
    ASSERT_EQ(w.opdrachtgeverbox->count(), 2);
    EXPECT_EQ(w.bouwtypebox->count(), 3);
    w.opdrachtgeverbox->item(1)->setCheckState(Qt::Checked); // Provincie
    w.nieuwe_zoekaktieClick();
    // Two header rows, School and its single quote remain.
    EXPECT_EQ(w.datagrid.rowCount(), 4);
    EXPECT_EQ(text(w, 1, 2), S("School - plaats onbekend (aanbestedingsdatum onbekend)"));

    DialogScript script;
    // Checks in different boxes must all hold. School is the Provincie project but was tendered
    // "onderhands", so asking for "openbaar" as well leaves nothing.
    script.expectInfo(S("er zijn geen offertes gevonden die voldoen aan uw criteria"));
    w.aanbestedingstypebox->item(1)->setCheckState(Qt::Checked); // openbaar
    w.nieuwe_zoekaktieClick();
    EXPECT_TRUE(script.finished());
    w.in_uitklappenClick(); // nothing to collapse
    w.opdrachtgeverbox->item(1)->setCheckState(Qt::Unchecked);
    w.aanbestedingstypebox->item(1)->setCheckState(Qt::Unchecked);
    // A box without any check does not filter, which is why clearing both brings back all 10 rows.
    w.nieuwe_zoekaktieClick();
    ASSERT_EQ(w.datagrid.rowCount(), 10);

    // A double-click on a project's picture folds its quotes away and back.
    w.datagridDblClick(A::ColIcon, Brug);
    // Folding sets the row height to 0 and keeps the rows in the grid, so row numbers stay valid
    // while a project is folded. The project's ColOpen cell turns from "open" to empty at the same
    // time.
    EXPECT_EQ(w.datagrid.rowHeight(BrugB), 0);
    EXPECT_EQ(w.datagrid.rowHeight(BrugA), 0);
    EXPECT_EQ(text(w, A::ColOpen, Brug), QString());
    EXPECT_GT(w.datagrid.rowHeight(HalB), 0);
    w.datagridDblClick(A::ColIcon, Brug);
    EXPECT_GT(w.datagrid.rowHeight(BrugA), 0);
    // The button: headers only, then everything.
    w.in_uitklappenClick();
    for (const int row : {HalB, HalD, SchoolA, BrugB, BrugA})
        EXPECT_EQ(w.datagrid.rowHeight(row), 0) << row;
    for (const int row : {Hal, School, Brug})
        EXPECT_GT(w.datagrid.rowHeight(row), 0) << row;
    w.in_uitklappenClick();
    EXPECT_GT(w.datagrid.rowHeight(HalD), 0);

    // The first box belongs to the step back from metselwerk. The first step forward succeeds
    // silently, and the second box comes from the second step forward, at timmerwerk, which is why
    // finished() is checked only after that one.
    script.expectInfo(S("U heeft de eerste activiteit bereikt"))
        .expectInfo(S("U heeft de laatste activiteit bereikt"));
    w.vorige_aktiviteitClick();
    w.volgende_aktiviteitClick();
    EXPECT_EQ(w.ComboBox1->currentText(), S("timmerwerk"));
    // One quote of timmerwerk, in Brug.
    ASSERT_EQ(w.datagrid.rowCount(), 4);
    // Rows 0 and 1 are headers and row 2 is Brug, so the quote is at row 3.
    EXPECT_EQ(text(w, A::ColVolgno, 3), S("4"));
    EXPECT_EQ(main->project().tabgrids.grid(0).currentRow(), timmerwerk)
        << "every grid goes to the chosen work package";
    w.volgende_aktiviteitClick();
    EXPECT_TRUE(script.finished());
    w.eerste_aktiviteitClick();
    EXPECT_EQ(w.datagrid.rowCount(), 10);

    // A work package nobody quoted for.
    db.db().execute(S("delete from `oa_data` where `act_kode`='22.00.00'"));
    script.expectInfo(S("er zijn geen offertes aanwezig voor de aktiviteit: \"timmerwerk\""));
    w.laatste_aktiviteitClick();
    EXPECT_TRUE(script.finished());
    // An empty result still has one row below the two headers, and its height is 0. Code that
    // counts quotes from rowCount() has to allow for this hidden row.
    EXPECT_EQ(w.datagrid.rowCount(), 3);
    EXPECT_EQ(w.datagrid.rowHeight(2), 0);
}

// What a grid tells the view that shows it.
struct Told : platform::StringGridObserver {
    int resets = 0;
    // Counts every notification except a full reset. The test wants this to stay 0, so a new
    // observer callback should be added to the overrides here or it would go uncounted.
    int others = 0;
    void gridCellsChanged(const platform::CellRect&) override { ++others; }
    void gridRowsInserted(int, int) override { ++others; }
    void gridRowsRemoved(int, int) override { ++others; }
    void gridRowsResized(int, int) override { ++others; }
    void gridCellsMerged(const platform::CellRect&) override { ++others; }
    void gridCellsSplit(const platform::CellRect&) override { ++others; }
    void gridMergesChanged() override { ++others; }
    void gridCurrentChanged() override { ++others; }
    void gridReset() override { ++resets; }
};

// Building the rows anew, for another work package or filter, reaches the
// view as one change, whatever the number of rows; the header's merges stay
// and every project row is one merged cell again.
TEST_F(ArchiveWindowTest, BuildingTheRowsTellsTheViewOnce) {
    auto window = open();
    Tf_archief& w = *window;
    Told told;
    // Registered after the window has opened, so the first build of the rows is not counted.
    w.datagrid.addObserver(&told);
    w.opdrachtgeverbox->item(1)->setCheckState(Qt::Checked); // Provincie
    w.nieuwe_zoekaktieClick();
    ASSERT_EQ(w.datagrid.rowCount(), 4);
    w.opdrachtgeverbox->item(1)->setCheckState(Qt::Unchecked);
    w.nieuwe_zoekaktieClick();
    // The observer is declared after the window and is therefore destroyed before it. It has to be
    // removed first, or the grid would keep a pointer to an object that is gone.
    w.datagrid.removeObserver(&told);
    // One reset for each of the two searches, the one that shrinks the list to 4 rows and the one
    // that restores 10.
    EXPECT_EQ(told.resets, 2);
    EXPECT_EQ(told.others, 0);
    ASSERT_EQ(w.datagrid.rowCount(), 10);
    for (const int row : {Hal, School, Brug}) {
        EXPECT_TRUE(w.datagrid.isMergeBase(1, row)) << row;
        // The grid and the view are both asked, because the merge must be known to the data and
        // also have reached the view's spans. The view takes row before column.
        EXPECT_EQ(w.datagridView->columnSpan(row, 1), 20) << row;
    }
    // HalB was another kind of row under the filter's shorter list; a quote row must not keep a
    // merge left over from an earlier build.
    EXPECT_FALSE(w.datagrid.isMerged(1, HalB));
    EXPECT_EQ(w.datagridView->columnSpan(0, 1), 5) << "the header keeps its merges";
    EXPECT_EQ(w.datagridView->rowSpan(0, A::ColWith), 2);
}

// The same double-click is tried before and after the project details window is linked. Afterwards
// the dialog must show the data of the archived project whose row was clicked.
TEST_F(ArchiveWindowTest, AProjectRowShowsItsProjectFromTheArchivesOwnList) {
    auto window = open();
    Tf_archief& w = *window;
    // Until the program links the project details window nothing opens.
    DialogScript script;
    w.datagridDblClick(1, Brug);
    EXPECT_TRUE(script.dialogs().isEmpty());

    QMainWindow mainWindow;
    widgets::ImageList images;
    app::MainMenu menu{mainWindow, images};
    // Constructing this object is the whole of the linking: nothing is called on it, and the
    // double-clicks below open the dialog from here on.
    app::ComparisonCommands linked{menu, *main};
    struct Case {
        int row;
        QStringList fields; // name, number, street, postcode, place, ..., client, architect
    };
    // Between them the two projects cover filled and missing fields. Missing ones read "onbekend",
    // and the quotes in the architect's name must come through unchanged.
    const Case cases[] = {
        {Brug,
         {S("Brug"), S("P5"), S("onbekend"), S("onbekend"), S("Utrecht"), S("brug"), S("openbaar"),
          S("Gemeente"), S("Arch \"A\"")}},
        {School,
         {S("School"), S("P7"), S("onbekend"), S("onbekend"), S("onbekend"), S("school"),
          S("onderhands"), S("Provincie"), S("onbekend")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The callback runs while the double-click below is still waiting for the dialog, so the
        // references it captures are valid. It ends with reject(), which lets that call return.
        script.expectDialog<tender::Tf_projectgegevens>([&](tender::Tf_projectgegevens& d) {
            d.show();
            EXPECT_EQ(d.Tag, 1);
            EXPECT_EQ(d.project_sleutel, text(w, A::ColProjectKey, c.row));
            // The edit fields are numbered from 1 and the list from 0: the name at index 0 is in
            // Edit1, the architect at index 8 in Edit9.
            for (int i = 0; i < c.fields.size(); ++i)
                EXPECT_EQ(d.Edit(i + 1)->text(), c.fields.at(i)) << "Edit" << i + 1;
            d.reject();
        });
        w.datagridDblClick(A::ColName, c.row);
        EXPECT_TRUE(script.finished());
    }
    // The picture of a project row still folds it, and opens nothing.
    w.datagridDblClick(A::ColIcon, Brug);
    EXPECT_EQ(w.datagrid.rowHeight(BrugB), 0);
    // Still the two dialogs of the cases above, so the click on the picture added none.
    EXPECT_EQ(script.dialogs().size(), 2);
}

// Follows the company record opened from a quote row. SUBA opens the window for registered
// subcontractors, SUBB the one for unregistered ones, so both kinds are needed to cover the
// double-click.
TEST_F(ArchiveWindowTest, TheRecordWindowChangesTheRowsOnlyWhenItStored) {
    auto window = open();
    Tf_archief& w = *window;
    DialogScript script;
    // Closed without saving: the row keeps what is stored.
    script
        .expectDialog<Tf_murvelin_registered_subcontractor>(
            [](Tf_murvelin_registered_subcontractor& view) {
                EXPECT_EQ(view.windowTitle(), S("bedrijfsgegevens van A Dak - Amsterdam"));
                // Clearing this box is the change that would remove the trusted picture (77) from
                // the rows. The answer No discards it, so 77 must still be there afterwards.
                view.CheckBox1->setChecked(false);
                view.memubutton_sluitenClick();
            })
        .expectBox(platform::BoxKind::Custom, S("wijzigingen opslaan?"), platform::BoxButton::No);
    w.datagridDblClick(A::ColName, SchoolA);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.datagrid.image(A::ColTrusted, SchoolA), 77);

    // Saved: read back from the database.
    script.expectDialog<Tf_murvelin_registered_subcontractor>(
        [](Tf_murvelin_registered_subcontractor& view) {
            view.CheckBox1->setChecked(false);
            view.menubutton_opslaanClick();
        });
    w.datagridDblClick(A::ColName, BrugA);
    EXPECT_TRUE(script.finished());
    // Saved from Brug's row, but the picture must go from both rows of SUBA.
    for (const int row : {SchoolA, BrugA})
        EXPECT_EQ(w.datagrid.image(A::ColTrusted, row), -1) << row;

    // The company's own record opens for editing, its plain save hidden.
    script.expectDialog<Tf_murvelin_unregistered_subcontractor>(
        [](Tf_murvelin_unregistered_subcontractor& edit) {
            // Opened from the archive, this window offers saving through its other command; the
            // rename test below uses that one.
            EXPECT_FALSE(edit.menubutton_opslaan->isVisible());
            edit.memubutton_sluitenClick();
        });
    w.datagridDblClick(A::ColName, HalB);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(text(w, A::ColName, HalB), S("B Bouw - Delft"));

    // Memo and statistics.
    script.expectDialog<Tf_oa_memo>([](Tf_oa_memo& memo) {
        EXPECT_EQ(memo.windowTitle(), S("memo behorende bij: B Bouw - Delft"));
        EXPECT_EQ(memo.Memo1->toPlainText(), S("let op"));
        EXPECT_TRUE(memo.Memo1->isReadOnly());
        memo.menubutton_sluiten->trigger();
    });
    w.datagridDblClick(A::ColMemo, HalB);
    script.expectDialog<Tf_oa_statistieken>([](Tf_oa_statistieken& statistics) {
        EXPECT_EQ(statistics.windowTitle(), S("statistieken van B Bouw - Delft"));
        EXPECT_EQ(statistics.gekozen_oa_id, S("SUBB000002"));
        statistics.menubutton_sluiten->trigger();
    });
    w.datagridDblClick(A::ColStatistics, HalB);
    // No expectation is queued for this click, as SUBD's row has no memo picture. The check that
    // follows covers the two dialogs before it.
    w.datagridDblClick(A::ColMemo, HalD); // no memo: nothing opens
    EXPECT_TRUE(script.finished());
}

// With no work package there is nothing to search for or move to. Opening, searching and stepping
// forward must all cope, and the step reports the last work package at once.
TEST_F(ArchiveWindowTest, AProjectWithoutWorkPackagesOpensEmpty) {
    main->project().tabgrids.clear();
    auto window = open();
    EXPECT_EQ(window->ComboBox1->count(), 0);
    // The same two headers and one extra row as for a work package without quotes.
    EXPECT_EQ(window->datagrid.rowCount(), 3);
    window->nieuwe_zoekaktieClick();
    DialogScript script;
    script.expectInfo(S("U heeft de laatste activiteit bereikt"));
    window->volgende_aktiviteitClick();
    EXPECT_TRUE(script.finished());
}

} // namespace

namespace {

// A new name saved from the archive has to arrive in three places: the rows of that subcontractor
// in the window, the database record behind them, and the project's list of names, where it is
// found by the address key.
TEST_F(ArchiveWindowTest, ASavedRenameReachesTheRowsAndTheProject) {
    QFile shipped(testsupport::sourcePath(S("src/addressbook/netnummers.dat")));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Puts the source tree's own data file in the program folder before the archive and record
    // windows open, so they run with the real contents.
    folder.write(S("netnummers.dat"), shipped.readAll());
    // Completes SUBB's addresses, and the insert below gives it a profession code. Both come
    // before readSubcontractor, so the entry in the project is made from the completed record.
    db.db().execute(S("update `murvelin_onderaannemers` set `location_adr1`='Straat 1',"
                      "`location_zip`='2611 AA',`location_country`='Nederland',"
                      "`mail_adr1`='Postbus 1',`mail_zip`='2600 AA',`mail_city`='Delft',"
                      "`mail_country`='Nederland' where `subcontractor_id`='SUBB000002'"));
    db.db().execute(S("insert into `murvelin_subcontractor_profession_code` values "
                      "('SUBB000002','11.10.00')"));
    const auto b = WorkPackageEntry::readSubcontractor(db.db(), SubB);
    ASSERT_TRUE(b);
    project::ProjectGrids& grids = main->project().tabgrids;
    // Keeps the row at which SUBB was entered, because its address key is needed at the end to
    // check the reference in the name list.
    const int row = WorkPackageEntry::enter(grids, metselwerk, *b, {},
                                            WorkPackageEntry::Attachments::With, S("x"))
                        .subcontractorRow;
    grids.grid(1).setCurrentCell(ColName, metselwerk);
    auto window = open();
    Tf_archief& w = *window;

    DialogScript script;
    script.expectDialog<Tf_murvelin_unregistered_subcontractor>(
        [](Tf_murvelin_unregistered_subcontractor& edit) {
            CompanyDataPanel& p = *edit.panel;
            p.Edit1->setText(S("B Bouw en Zn"));
            // Both places are typed with key events and closed with Return, since setText would
            // not emit textEdited or returnPressed. Read-only is lifted first because a read-only
            // line edit ignores typing.
            for (QLineEdit* place : {p.Edit33, p.Edit43}) {
                place->clear();
                place->setReadOnly(false);
                QTest::keyClicks(place, S("Delft"));
                QTest::keyClick(place, Qt::Key_Return);
            }
            edit.opslaan_met_vergrendeling_menubuttonClick();
            EXPECT_EQ(edit.result(), 1);
        });
    w.datagridDblClick(A::ColName, HalB);
    EXPECT_TRUE(script.finished());
    // The record was opened from Hal's row, and Brug's row must follow. SUBA's row is checked
    // afterwards to show that other subcontractors keep their names.
    for (const int r : {HalB, BrugB})
        EXPECT_EQ(text(w, A::ColName, r), S("B Bouw en Zn - Delft")) << r;
    EXPECT_EQ(text(w, A::ColName, SchoolA), S("A Dak - Amsterdam"));
    // Exactly one rename is reported to the main window, for row 0 of the name list. The ASSERT
    // guards the reads of that row below.
    ASSERT_EQ(main->renamedRows, QList<int>{0});
    namespace names = project::subcontractor_names;
    const platform::StringGrid& idgrid = main->project().idgrid;
    // The reference must equal the address key in the project grid, which links the new name to
    // the right entry. The id and the current name, including the place, are checked next to it.
    EXPECT_EQ(idgrid.cell(names::kReference, 0), grids.first().cell(ColAddressKey, row));
    EXPECT_EQ(idgrid.cell(names::kId, 0), SubB);
    EXPECT_EQ(idgrid.cell(names::kCurrent, 0), S("B Bouw en Zn - Delft"));
}

} // namespace
