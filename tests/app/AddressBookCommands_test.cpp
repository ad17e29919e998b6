#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "addressbook/search/u_murvelin_searchform.h"
#include "app/AddressBookCommands.h"
#include "app/MainMenu.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "widgets/ImageList.h"

#include <QLineEdit>
#include <QMainWindow>
#include <gtest/gtest.h>

using namespace project::layout;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;

namespace {

// The main window's menu with the address-book commands, over a stand-in
// for the main window.
struct Commands {
    explicit Commands(FakeMainWindow& main) : menu(window, images), commands(menu, main, &window) {}
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu;
    app::AddressBookCommands commands;
};

TEST(AddressBookCommands, ADeadServerIsSaidPlainly) {
    testsupport::ProgramFolder folder;
    platform::DatabaseSettings dead;
    dead.port = 1;
    dead.name = QStringLiteral("nergens");
    dead.connectTimeoutSeconds = 2;
    FakeMainWindow main(folder.path(), dead);
    Commands c(main);
    DialogScript script;
    script.expectInfo(QStringLiteral("er kon geen verbinding gemaakt worden met de server,\n"
                                     "controleer de internetverbinding"));
    c.commands.oa_toevoegen(1);
    EXPECT_TRUE(script.finished());
}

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
    const int b = testsupport::projectgrid::addWorkPackage(grids, QStringLiteral("22.22.22"),
                                                           QStringLiteral("Dakwerk"));
    const int sub = testsupport::projectgrid::addSubcontractor(grids, a, QStringLiteral("eS1"),
                                                               QStringLiteral("Bouw BV"));
    grids.setCurrentCell(ColName, b + 5);
    {
        DialogScript script;
        script.expectInfo(QStringLiteral("U heeft geen activiteit geselecteerd"));
        c.commands.oa_toevoegen(1);
    }
    // From a subcontractor row: its work package.
    grids.setCurrentCell(ColName, sub);
    DialogScript script;
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            EXPECT_EQ(form.Edit4->text(), QStringLiteral("Metselwerk"));
            EXPECT_EQ(form.criteria().activities.at(0).code, QStringLiteral("21.11.11"));
            form.reject();
        });
    c.commands.oa_toevoegen(1);
    EXPECT_TRUE(script.finished());
}

} // namespace
