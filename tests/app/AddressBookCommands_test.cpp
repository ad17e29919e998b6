/*
 * Drives the address-book commands over a fake main window, which supplies the session, the
 * project and its grids, while a DialogScript answers the dialogs and messages the commands bring
 * up. The first tests call oa_toevoegen directly and check when it refuses and with which activity
 * its search form starts. The fixture's tests go through the grid's double-click dispatch and
 * check which dialog a column and row lead to, and what a change made there leaves behind in the
 * project. An expectation has to be queued before the command runs, because the dialog appears
 * during the call.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "addressbook/CompanyDataPanel.h"
#include "addressbook/search/u_murvelin_searchform.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_murvelin_unregistered_subcontractor.h"
#include "addressbook/u_oa_e.h"
#include "addressbook/u_oa_i.h"
#include "app/AddressBookCommands.h"
#include "app/MainMenu.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/SubcontractorNames.h"
#include "requests/GridDoubleClick.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace project::layout;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

// The main window's menu with the address-book commands, over a stand-in
// for the main window.
struct Commands {
    // Members are built in the order they are declared, not in the order of this list: window and
    // images have to come before menu, and menu before commands, because each is handed to the
    // next. Moving a declaration would pass on an object that has not been constructed yet.
    explicit Commands(FakeMainWindow& main) : menu(window, images), commands(menu, main, &window) {}
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu;
    app::AddressBookCommands commands;
};

TEST(AddressBookCommands, ADeadServerIsSaidPlainly) {
    testsupport::ProgramFolder folder;
    platform::DatabaseSettings dead;
    // Nothing is expected to listen on port 1, so the connection fails on any test machine; the
    // timeout of two seconds limits how long the test can hang on it.
    dead.port = 1;
    dead.name = QStringLiteral("nergens");
    dead.connectTimeoutSeconds = 2;
    FakeMainWindow main(folder.path(), dead);
    Commands c(main);
    DialogScript script;
    script.expectInfo(QStringLiteral("er kon geen verbinding gemaakt worden met de server,\n"
                                     "controleer de internetverbinding"));
    c.commands.oa_toevoegen(1);
    // Without this check a command that returned silently would pass too, since the script would
    // simply keep its unused expectation.
    EXPECT_TRUE(script.finished());
}

// The refusals are met one after another: no tab, then a tab without work packages, then a cursor
// away from any package. Each step takes away the cause of the refusal before it, so the blocks
// cannot be reordered. Each has a script of its own, which keeps an expectation from being
// answered by a later call.
TEST(AddressBookCommands, TheCurrentWorkPackageIsRequired) {
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    FakeMainWindow main(folder.path(), db.settings());
    main.session().open_project_keyno = QStringLiteral("1");
    Commands c(main);
    project::ProjectGrids& grids = main.project().tabgrids;
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
        c.commands.oa_toevoegen(1);
    }
    grids.grid_aanmaken(QStringLiteral("tab 1"));
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
        c.commands.oa_toevoegen(1);
    }
    const int a = testsupport::projectgrid::addWorkPackage(grids, QStringLiteral("21.11.11"),
                                                           QStringLiteral("Metselwerk"));
    // The second package makes the last check telling: a command that took the last package
    // instead of the one the subcontractor belongs to would show Dakwerk.
    const int b = testsupport::projectgrid::addWorkPackage(grids, QStringLiteral("22.22.22"),
                                                           QStringLiteral("Dakwerk"));
    const int sub = testsupport::projectgrid::addSubcontractor(grids, a, QStringLiteral("eS1"),
                                                               QStringLiteral("Bouw BV"));
    // b was taken before the subcontractor was added under a, so its package may have moved down a
    // row since; five rows further is past the filled rows either way.
    grids.setCurrentCell(ColName, b + 5);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U heeft geen activiteit geselecteerd"));
        c.commands.oa_toevoegen(1);
    }
    // From a subcontractor row: its work package.
    grids.setCurrentCell(ColName, sub);
    DialogScript script;
    // The callback inspects the form while the command is still waiting for it, and rejects it so
    // that the command returns without a choice. It looks at both the name shown in Edit4 and the
    // code in the criteria, since one could be right without the other.
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            EXPECT_EQ(form.Edit4->text(), QStringLiteral("Metselwerk"));
            EXPECT_EQ(form.criteria().activities.at(0).code, QStringLiteral("21.11.11"));
            form.reject();
        });
    c.commands.oa_toevoegen(1);
    EXPECT_TRUE(script.finished());
}

TEST(AddressBookCommands, ATemplatesSearchStartsFromItsOwnWorkPackage) {
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    FakeMainWindow main(folder.path(), db.settings());
    // An open project's current work package is not the template's.
    main.session().open_project_keyno = QStringLiteral("1");
    Commands c(main);
    project::ProjectGrids& grids = main.project().tabgrids;
    grids.grid_aanmaken(QStringLiteral("tab 1"));
    const int wp = testsupport::projectgrid::addWorkPackage(grids, QStringLiteral("21.11.11"),
                                                            QStringLiteral("Metselwerk"));
    // The cursor is put on a valid package on purpose: if the command fell back on the project,
    // the form would show Metselwerk and 21.11.11 instead of the template's 24.10.00.
    grids.setCurrentCell(ColName, wp);
    platform::StringGrid oagrid(4, 2);
    addressbook::SearchCallers callers;
    // Only the address of the local grid is handed over, so oagrid has to outlive the oa_toevoegen
    // call below.
    callers.templateGrid = &oagrid;
    callers.templateCode = QStringLiteral("24.10.00");
    callers.templateActivity = QStringLiteral("ruwbouwtimmerwerk");
    DialogScript script;
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            // The number given to oa_toevoegen arrives as the form's Tag, here 4.
            EXPECT_EQ(form.Tag, 4);
            EXPECT_EQ(form.Edit4->text(), QStringLiteral("ruwbouwtimmerwerk"));
            EXPECT_EQ(form.criteria().activities.at(0).code, QStringLiteral("24.10.00"));
            EXPECT_FALSE(form.menubutton_volgende_activiteit->isVisible());
            form.reject();
        });
    c.commands.oa_toevoegen(4, callers);
    EXPECT_TRUE(script.finished());
}

// A project with one work package holding an address-book subcontractor
// ("A Dak") and a portal one not yet in the address book ("Web BV", quote 7),
// and the grid's double-click connected to the commands.
class GridDoubleClickTest : public testing::Test {
protected:
    GridDoubleClickTest() : main(folder.path(), db.settings()), c(main) {
        main.session().open_project_keyno = QStringLiteral("42");
        // Connected before any test dispatches; a double-click sent earlier would reach no
        // command.
        c.commands.connectGrids(dblClick);
        grids.grid_aanmaken(QStringLiteral("bestek"));
        wp = testsupport::projectgrid::addWorkPackage(grids, QStringLiteral("11.10.00"),
                                                      QStringLiteral("grondwerk"));
        // The reference is a letter followed by the key of the record: eSUBA000001 leads to
        // address-book record SUBA000001, and i7 below to the quote with keyveld 7.
        known = testsupport::projectgrid::addSubcontractor(grids, wp, QStringLiteral("eSUBA000001"),
                                                           QStringLiteral("A Dak - Amsterdam"));
        portal = testsupport::projectgrid::addSubcontractor(grids, wp, QStringLiteral("i7"),
                                                            QStringLiteral("Web BV - Amsterdam"));
        // Unknown in this cell is what makes the row count as not yet in the address book. The
        // dialogs still find quote 7 afterwards, so that number does not come from this cell.
        grids.setCell(ColAddressKey, portal, Unknown);
        // The act_id is read from the package's ColGroup cell, so the quote belongs to the package
        // just made, whatever group number it was given. The 42 has to stay equal to
        // open_project_keyno above.
        db.db().execute(
            QStringLiteral("insert into `plivtor_internet_quotations` (`keyveld`,`project_keyno`,"
                           "`act_id`,`subcontractor_name`,`city`) values (7,42,") +
            platform::Database::quote(grids.first().cell(ColGroup, wp)) +
            QStringLiteral(",'Web BV','Amsterdam')"));
    }

    // Declaration order matters here: main takes the folder's path and the database settings, c
    // takes main, and grids refers into main's project. All of them exist before the constructor's
    // body fills the grid.
    testsupport::TestDatabase db{testsupport::TestDatabase::Seed::Yes};
    testsupport::ProgramFolder folder;
    FakeMainWindow main;
    Commands c;
    requests::GridDoubleClick dblClick;
    project::ProjectGrids& grids = main.project().tabgrids;
    // Row numbers as they were when the rows were added; a test that inserts or removes a row
    // above them has to look them up again.
    int wp = -1, known = -1, portal = -1;

    // Fetched anew on each call, so it follows the current tab instead of holding on to one grid.
    const platform::StringGrid& grid() { return *grids.get_tempgrid(); }
};

TEST_F(GridDoubleClickTest, ADoubleClickOnASubcontractorsNameShowsWhatIsKnownOfIt) {
    // The parts of the addressee are separated by #: the first, Piet, is expected in Edit5 and the
    // third, the mail address, in Edit7. The record inserted next names Jan as contact, so finding
    // Piet proves that the row goes before the record.
    grids.setCell(ColAddressee, known, QStringLiteral("Piet#06-1#piet@a.nl#"));
    db.db().execute(QStringLiteral(
        "insert into `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
        "`location_city`,`contact_name`) values ('SUBA000001','A Dak','Amsterdam','Jan')"));

    // The address book's data, with the contact the row was addressed to.
    DialogScript script;
    script.expectDialog<addressbook::Tf_oa_e>([](addressbook::Tf_oa_e& w) {
        w.show();
        EXPECT_EQ(w.gekozen_oa_id, QStringLiteral("SUBA000001"));
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("A Dak"));
        EXPECT_EQ(w.Edit5->text(), QStringLiteral("Piet"));
        EXPECT_EQ(w.Edit7->text(), QStringLiteral("piet@a.nl"));
        w.menubutton_sluiten->trigger();
    });
    // The two row numbers are the row clicked and the current row, in that order; here they are
    // the same, in the last dispatch of this test they differ.
    dblClick.dispatch({grid(), ColName, known, known, {}});
    EXPECT_TRUE(script.finished());

    // The portal's data, with the grids frozen while it is up; not yet in
    // the address book, it may be taken in.
    script.expectDialog<addressbook::Tf_oa_i>([this](addressbook::Tf_oa_i& w) {
        EXPECT_EQ(main.frozen, 1);
        w.show();
        EXPECT_EQ(w.gekozen_keyveld, QStringLiteral("7"));
        EXPECT_EQ(w.Edit1->text(), QStringLiteral("Web BV"));
        EXPECT_EQ(w.Edit4->text(), QStringLiteral("Amsterdam"));
        EXPECT_TRUE(w.Opnemen1->isEnabled());
        w.menubutton_sluiten->trigger();
    });
    // The grid's own cursor is set to match the current row passed to dispatch, and stays there
    // for the check after this one.
    grids.setCurrentCell(ColName, portal);
    dblClick.dispatch({grid(), ColName, portal, portal, {}});
    EXPECT_TRUE(script.finished());
    // Back to 0 means each freeze was undone; a count left at 1 would leave the grids frozen after
    // the dialog closed.
    EXPECT_EQ(main.frozen, 0);

    // The rules read the current row: a click on another row's name after
    // the cursor stayed on the portal row still shows the portal row.
    script.expectDialog<addressbook::Tf_oa_i>([](addressbook::Tf_oa_i& w) {
        EXPECT_EQ(w.gekozen_keyveld, QStringLiteral("7"));
        w.reject();
    });
    dblClick.dispatch({grid(), ColName, known, portal, {}});
    EXPECT_TRUE(script.finished());
}

TEST_F(GridDoubleClickTest, TheDetailsIconOpensTheRecordAndARenameReachesTheProject) {
    QFile shipped(testsupport::sourcePath(QStringLiteral("src/addressbook/netnummers.dat")));
    // Stops at once if the shipped file cannot be opened. Going on would write an empty file into
    // the program folder and make the test fail further down for an unclear reason.
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    folder.write(QStringLiteral("netnummers.dat"), shipped.readAll());
    db.db().execute(QStringLiteral(
        "insert into `murvelin_onderaannemers` (`subcontractor_id`,`onderaannemer`,"
        "`location_adr1`,`location_zip`,`location_city`,`location_country`,`mail_adr1`,"
        "`mail_zip`,`mail_city`,`mail_country`,`contact_phone`,`contact_email`) values "
        "('SUBA000001','A Dak','Straat 1','2611 AA','Delft','Nederland','Postbus 1','2600 AA',"
        "'Delft','Nederland','015-2222222','info@a.nl')"));
    // No column names are given, so the values go in by position; a column added to this table
    // breaks the statement.
    db.db().execute(QStringLiteral("insert into `murvelin_subcontractor_profession_code` values "
                                   "('SUBA000001','11.10.00')"));

    // Nobody's record opens editable, without the plain save; a rename
    // stored there is noted for the project.
    DialogScript script;
    script.expectDialog<addressbook::Tf_murvelin_unregistered_subcontractor>(
        [](addressbook::Tf_murvelin_unregistered_subcontractor& edit) {
            edit.show();
            // The title carries the project's name for the row: it says Amsterdam, while the
            // stored record has Delft.
            EXPECT_EQ(edit.windowTitle(), QStringLiteral("bedrijfsgegevens van A Dak - Amsterdam"));
            EXPECT_EQ(edit.Tag, 0);
            EXPECT_FALSE(edit.Opslaan1->isEnabled());
            addressbook::CompanyDataPanel& p = *edit.panel;
            p.Edit1->setText(QStringLiteral("A Dak en Zn"));
            // The places are typed key by key and confirmed with Return, because setText would
            // skip the field's key handling. Read-only is lifted first, since a read-only
            // QLineEdit ignores typed text.
            for (QLineEdit* place : {p.Edit33, p.Edit43}) {
                place->clear();
                place->setReadOnly(false);
                QTest::keyClicks(place, QStringLiteral("Delft"));
                QTest::keyClick(place, Qt::Key_Return);
            }
            edit.opslaan_met_vergrendeling_menubuttonClick();
            // Result 1 is the outcome after storing; the cases below close with 2 and must leave
            // the project as it was.
            EXPECT_EQ(edit.result(), 1);
        });
    dblClick.dispatch({grid(), ColDetails, known, known, {}});
    EXPECT_TRUE(script.finished());
    // The noted number is a row of idgrid, not of the project grid. It is asserted because the
    // cells read below are those of row 0.
    ASSERT_EQ(main.renamedRows, QList<int>{0});
    namespace names = project::subcontractor_names;
    const platform::StringGrid& idgrid = main.project().idgrid;
    EXPECT_EQ(idgrid.cell(names::kReference, 0), grid().cell(ColAddressKey, known));
    EXPECT_EQ(idgrid.cell(names::kId, 0), QStringLiteral("SUBA000001"));
    EXPECT_EQ(idgrid.cell(names::kShown, 0), QStringLiteral("A Dak - Amsterdam"));
    // The current name joins the new company name and place, A Dak en Zn and Delft, while kShown
    // keeps the text the project still displays. Both are needed to tell what has to be replaced
    // by what.
    EXPECT_EQ(idgrid.cell(names::kCurrent, 0), QStringLiteral("A Dak en Zn - Delft"));

    // Closed unsaved: nothing noted.
    script.expectDialogResult(2);
    dblClick.dispatch({grid(), ColDetails, known, known, {}});
    EXPECT_TRUE(script.finished());
    // Still the one entry from the stored rename; a second would mean that closing unsaved was
    // taken for a change.
    EXPECT_EQ(main.renamedRows.size(), 1);

    // The "S" column of a portal row not yet in the address book offers to
    // take it in, filled from its quote; cancelled, nothing changes.
    script.expectDialog<addressbook::Tf_murvelin_oa_toevoegen>(
        [](addressbook::Tf_murvelin_oa_toevoegen& add) {
            EXPECT_EQ(add.panel->Edit1->text(), QStringLiteral("Web BV"));
            add.done(2);
        });
    grids.setCurrentCell(ColSelect, portal);
    dblClick.dispatch({grid(), ColSelect, portal, portal, {}});
    EXPECT_TRUE(script.finished());
    // Had the company been taken in, this cell would no longer be Unknown.
    EXPECT_EQ(grid().cell(ColAddressKey, portal), Unknown);
    EXPECT_EQ(main.saves, 0);
}

} // namespace
