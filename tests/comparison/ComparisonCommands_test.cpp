/*
 * Drives the comparison commands the way a user would, by triggering menu actions and dispatching
 * grid double-clicks, and checks the dialogs and messages that come up. ComparisonCommands
 * connects the menu to the main window and its project, so the tests on project data fill the
 * session and the grids before they fire the action. DialogScript is told beforehand what to
 * expect, and finished tells at the end whether all of it came.
 */
#include "DialogScript.h"
#include "FakeMainWindow.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"
#include "TestEnvironment.h"

#include "app/ComparisonCommands.h"
#include "app/MainMenu.h"
#include "comparison/assessment/u_beoordelingsregels.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "comparison/sheet/u_spiegel.h"
#include "requests/GridDoubleClick.h"
#include "widgets/ImageList.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace testsupport::projectgrid;
using testsupport::DialogScript;
using testsupport::FakeMainWindow;
namespace grid = project::layout;

namespace {

class CommandsTest : public testing::Test {
protected:
    // Declaration order is construction order: main needs the folder's path, menu needs window and
    // images, and commands needs menu and main. Destruction runs the other way, so a member
    // outlives the later ones that were built on it.
    testsupport::ProgramFolder folder;
    FakeMainWindow main{folder.path()};
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    app::ComparisonCommands commands{menu, main};
};

TEST_F(CommandsTest, OffertesBeoordelenOpensTheSheetOfTheWorkPackageAtTheCursor) {
    // The action is enabled even without a project, so the command itself has to answer when there
    // are no tabs and, later, when a tab has no work packages.
    EXPECT_TRUE(menu.Offertesbeoordelen1->isEnabled());
    DialogScript script;
    // Registered before the trigger, because the message appears while the action is still
    // running.
    script.expectInfo(S("er zijn nog geen bijlagentabs aanwezig"));
    menu.Offertesbeoordelen1->trigger();
    main.session().open_project_keyno = QStringLiteral("1");
    project::ProjectGrids& grids = main.project().tabgrids;
    grids.grid_aanmaken(QStringLiteral("bestek"));
    script.expectInfo(S("er zijn nog geen activiteiten ingevoerd"));
    menu.Offertesbeoordelen1->trigger();

    addWorkPackage(grids, S("21.00.00"), S("Grondwerk"));
    const int wp = addWorkPackage(grids, S("22.10.00"), S("Metselwerk"));
    const int sub = addSubcontractor(grids, wp, S("e12"), S("Jansen"));
    // The cursor stands on a subcontractor row of the second work package, so the command has to
    // find the package that row belongs to: 22.10.00, not 21.00.00 at the top.
    grids.setCurrentCell(6, sub);
    script.expectDialog<comparison::Tf_spiegel>([](comparison::Tf_spiegel& w) {
        EXPECT_EQ(w.kodeveld->text(), S("22.10.00"));
        EXPECT_EQ(w.windowTitle(), S("offertevergelijkingsformulier voor Metselwerk"));
        EXPECT_EQ(w.mirror_rij, -1);
        w.Sluiten1Click();
    });
    menu.Offertesbeoordelen1->trigger();
    EXPECT_TRUE(script.finished());
    // Checked after two refusals and one opened dialog, so a value left behind by one of these
    // paths would show here.
    EXPECT_EQ(main.frozen, 0);
}

TEST(ComparisonMenu, TheAssessmentRulesOpenFromTheMainMenu) {
    testsupport::TestDatabase db;
    testsupport::ProgramFolder folder;
    // This test does without the fixture because its main window is built with the settings of a
    // test database.
    FakeMainWindow main{folder.path(), db.settings()};
    QMainWindow window;
    widgets::ImageList images;
    app::MainMenu menu{window, images};
    app::ComparisonCommands commands{menu, main};
    EXPECT_TRUE(menu.isBuilt(menu.Beoordelingsregelsaanmakenaanpassen1));
    DialogScript script;
    script.expectDialog<comparison::Tf_beoordelingsregels>(
        [](comparison::Tf_beoordelingsregels& w) {
            EXPECT_EQ(w.windowTitle(), S("beoordelingsregels invoeren"));
            w.done(2);
        });
    menu.Beoordelingsregelsaanmakenaanpassen1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(CommandsTest, TheMemoOfASubcontractorRowOpensFromTheProjectGrid) {
    main.session().open_project_keyno = QStringLiteral("1");
    project::ProjectGrids& grids = main.project().tabgrids;
    grids.grid_aanmaken(QStringLiteral("bestek"));
    // The second tab is there to show that a memo is stored in each tab and not just in the
    // current one.
    grids.grid_aanmaken(QStringLiteral("tekeningen"));
    const int wp = addWorkPackage(grids, S("22.10.00"), S("Metselwerk"));
    const int sub = addSubcontractor(grids, wp, S("e12"), S("Jansen"));
    requests::GridDoubleClick dblClick;
    // Links the dispatcher to the commands, which has to happen before the first dispatch for the
    // double-click to reach the memo dialog.
    commands.connectGrids(dblClick);
    DialogScript script;
    script.expectDialog<comparison::Tf_mirror_memo>([](comparison::Tf_mirror_memo& m) {
        EXPECT_EQ(m.Tag, 1);
        EXPECT_EQ(m.windowTitle(), S("memo voor: Jansen"));
        EXPECT_TRUE(m.RichEdit2->toPlainText().isEmpty());
        m.RichEdit2->setPlainText(S("belt terug over de steigers"));
        m.invoerenClick();
    });
    dblClick.dispatch({*grids.get_tempgrid(), grid::ColStatusIcon, sub, sub, {}});
    // A subcontractor has the same row number in both tabs, so sub can be used on each grid.
    for (platform::StringGrid* g : grids.grids())
        EXPECT_FALSE(g->cell(grid::ColMemo, sub).isEmpty());
    // Opened again, it shows the stored memo.
    script.expectDialog<comparison::Tf_mirror_memo>([](comparison::Tf_mirror_memo& m) {
        EXPECT_EQ(m.RichEdit2->toPlainText(), S("belt terug over de steigers"));
        m.sluitenClick();
    });
    // The same cell is double-clicked again with a new dialog, so the text it shows has to come
    // from what invoerenClick stored.
    dblClick.dispatch({*grids.get_tempgrid(), grid::ColStatusIcon, sub, sub, {}});
    EXPECT_TRUE(script.finished());
}

TEST_F(CommandsTest, ASpareRowBelowTheWorkPackagesIsNoWorkPackage) {
    main.session().open_project_keyno = QStringLiteral("1");
    project::ProjectGrids& grids = main.project().tabgrids;
    grids.grid_aanmaken(QStringLiteral("bestek"));
    const int wp = addWorkPackage(grids, S("22.10.00"), S("Metselwerk"));
    addSubcontractor(grids, wp, S("e12"), S("Jansen"));
    platform::StringGrid* grid = main.project().get_tempgrid();
    ASSERT_NE(grid, nullptr);
    // The last row has no work package code, although there is a package higher up. The command
    // may not fall back on 22.10.00 from here and gives the same message as for a tab without
    // packages.
    const int spare = grid->rowCount() - 1;
    ASSERT_TRUE(grid->cell(grid::ColWpCode, spare).isEmpty());
    grids.setCurrentCell(6, spare);
    // Taken before the trigger, to prove that the refusal leaves the mirror without an extra row.
    const int mirrorRows = main.project().mirror.rowCount();
    DialogScript script;
    script.expectInfo(S("er zijn nog geen activiteiten ingevoerd"));
    menu.Offertesbeoordelen1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(script.dialogs().isEmpty());
    EXPECT_EQ(main.project().mirror.rowCount(), mirrorRows);
}

} // namespace
