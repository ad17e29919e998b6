// Every way of closing a project that holds unsaved work asks first; an
// unchanged project closes without a question.
#include "DialogScript.h"
#include "MainWindowFixture.h"
#include "ProjectGridFixture.h"
#include "QtPrinters.h"

#include "app/MainMenu.h"
#include "app/ProjectCloseGuard.h"
#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "platform/Database.h"
#include "project/ProjectGridLayout.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

using app::Tf_s;
using platform::BoxButton;
using platform::Database;
using testsupport::DialogScript;
using namespace project::layout;

namespace {

const QString kQuestion = S("Wilt u het project opslaan?");

// The ways a user closes the open project: two that close the project and
// leave the program running, and two that close the main window itself.
enum class Way { ProjectSluiten, VorplandoSluiten, CloseBox, AllWindows };

bool closesWindow(Way way) {
    return way == Way::CloseBox || way == Way::AllWindows;
}

class ProjectCloseGuardTest : public testsupport::MainWindowWithProject {
protected:
    QString key;

    // "Brug" with a tab and a work package, saved.
    Tf_s& startSaved() {
        Tf_s& w = start();
        w.tabgrids.grid_aanmaken(S("bestek"));
        testsupport::projectgrid::addWorkPackage(w.tabgrids, S("21.11.00"), S("metselwerk"));
        w.menus_instellen(true);
        EXPECT_TRUE(w.Opslaan1Click());
        key = w.session().open_project_keyno;
        EXPECT_FALSE(key.isEmpty());
        return w;
    }

    // Closes as the user does; true when it closed (the project, or the
    // window).
    static bool close(Tf_s& w, Way way) {
        switch (way) {
        case Way::ProjectSluiten:
            w.menu().Projectsluiten1->trigger();
            return !w.session().projectOpen();
        case Way::VorplandoSluiten:
            w.menu().vorplando_sluiten->trigger();
            return !w.session().projectOpen();
        case Way::CloseBox:
            // What the window system sends for the close box and Alt+F4.
            return w.windowHandle()->close() && !w.isVisible();
        case Way::AllWindows:
            // Every window asked to close at once.
            QApplication::closeAllWindows();
            return !w.isVisible();
        }
        return false;
    }

    QString storedGrids() {
        platform::Query q(testDb.db());
        q << S("select grids from plivtor_projects where project_keyno=") + Database::quote(key);
        q.open();
        return q.field(S("grids"));
    }

    static bool shows(const Tf_s& w, const QString& workPackage) {
        const platform::StringGrid& grid = w.tabgrids.first();
        for (int row = FirstDataRow; row < grid.rowCount(); ++row)
            if (grid.cell(ColName, row) == workPackage)
                return true;
        return false;
    }

    void reopen(Tf_s& w) {
        ASSERT_TRUE(w.project_inlezen(w.pointerFilePath(S("Brug"))));
        w.menus_instellen(true);
    }
};

class EveryWayOfClosing : public ProjectCloseGuardTest, public testing::WithParamInterface<Way> {};

TEST_P(EveryWayOfClosing, AsksForAChangedProjectAndDoesWhatTheAnswerSays) {
    const Way way = GetParam();
    Tf_s& w = startSaved();

    // A work package added a minute ago.
    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    {
        // Annuleren, and Escape or the question's close box: all stays.
        for (const BoxButton answer : {BoxButton::Cancel, BoxButton::None}) {
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, kQuestion, answer);
            EXPECT_FALSE(close(w, way));
            EXPECT_TRUE(script.finished());
            ASSERT_EQ(script.boxes().size(), 1u);
            EXPECT_EQ(script.boxes()[0].buttons,
                      BoxButton::Yes | BoxButton::No | BoxButton::Cancel);
            EXPECT_EQ(script.boxes()[0].defaultButton, BoxButton::Cancel);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.session().open_project_keyno, key);
            EXPECT_TRUE(shows(w, S("kozijnen")));
        }
    }
    {
        // Nee: closed, nothing stored.
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, kQuestion, BoxButton::No);
        EXPECT_TRUE(close(w, way));
        EXPECT_TRUE(script.finished());
        EXPECT_FALSE(storedGrids().contains(S("kozijnen")));
        EXPECT_TRUE(storedGrids().contains(S("metselwerk")));
    }
    if (closesWindow(way)) {
        // The window comes back with the work it held; closing the same
        // state again does not ask again.
        w.show();
        DialogScript script;
        EXPECT_TRUE(close(w, way));
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        w.show();
    } else {
        // Opened again, untouched: no question.
        reopen(w);
        EXPECT_FALSE(shows(w, S("kozijnen")));
        DialogScript script;
        EXPECT_TRUE(close(w, way));
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
        reopen(w);
        testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    }
    {
        // Ja: stored in the database, then closed.
        testsupport::projectgrid::addWorkPackage(w.tabgrids, S("40.10.00"), S("dakwerk"));
        DialogScript script;
        script.expectBox(platform::BoxKind::Custom, kQuestion, BoxButton::Yes);
        EXPECT_TRUE(close(w, way));
        EXPECT_TRUE(script.finished());
        EXPECT_TRUE(storedGrids().contains(S("kozijnen")));
        EXPECT_TRUE(storedGrids().contains(S("dakwerk")));
    }
    {
        // Saved, opened again, untouched: closes without a question.
        if (closesWindow(way))
            w.show();
        else
            reopen(w);
        EXPECT_TRUE(shows(w, S("dakwerk")));
        DialogScript script;
        EXPECT_TRUE(close(w, way));
        EXPECT_TRUE(script.boxes().empty()) << script.texts().join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(ProjectCloseGuard, EveryWayOfClosing,
                         testing::Values(Way::ProjectSluiten, Way::VorplandoSluiten, Way::CloseBox,
                                         Way::AllWindows),
                         [](const testing::TestParamInfo<Way>& info) {
                             switch (info.param) {
                             case Way::ProjectSluiten:
                                 return "ProjectSluiten";
                             case Way::VorplandoSluiten:
                                 return "VorplandoSluiten";
                             case Way::CloseBox:
                                 return "CloseBox";
                             case Way::AllWindows:
                                 return "AllWindows";
                             }
                             return "";
                         });

TEST_F(ProjectCloseGuardTest, JaWhoseSaveIsRefusedKeepsTheWindowAndTheWork) {
    Tf_s& w = startSaved();
    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));

    // A colleague at another workstation saves the project meanwhile.
    Database colleague(testDb.settings());
    colleague.execute(S("update plivtor_projects set grids='zijn werk' where project_keyno=") +
                      Database::quote(key));

    DialogScript script;
    script.expectBox(platform::BoxKind::Custom, kQuestion, BoxButton::Yes)
        .expectMessage(S("Dit project is intussen door een ander opgeslagen; sla het op onder een "
                         "andere naam of open het opnieuw"));
    EXPECT_FALSE(w.windowHandle()->close());
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.session().open_project_keyno, key);
    EXPECT_TRUE(shows(w, S("kozijnen")));
    EXPECT_EQ(storedGrids(), S("zijn werk"));
}

// "Project zoeken" and "Nieuw" ask before they close the open project; the
// answer counts for that close alone. Where the user then cancels the next
// dialog (the folder picker, the new project's information), what happens
// to the open project follows the answer and the command: Zoeken leaves it
// open as it was, and the next close asks again; Nieuw has closed it. Ja
// stores it first either way; Annuleren keeps it open untouched.
TEST_F(ProjectCloseGuardTest, AnAnswerCountsOnlyForTheCloseItWasGivenFor) {
    enum class Command { Zoeken, Nieuw };
    const struct {
        Command command;
        BoxButton answer;
        bool stored; // the work package added is stored
        bool stays;  // the project is still open
    } cases[] = {
        {Command::Zoeken, BoxButton::No, false, true},
        {Command::Zoeken, BoxButton::Yes, true, true},
        {Command::Zoeken, BoxButton::Cancel, false, true},
        {Command::Nieuw, BoxButton::No, false, false},
        {Command::Nieuw, BoxButton::Yes, true, false},
        {Command::Nieuw, BoxButton::Cancel, false, true},
    };
    Tf_s& w = startSaved();
    const QString saved = storedGrids();
    for (const auto& c : cases) {
        const bool zoeken = c.command == Command::Zoeken;
        SCOPED_TRACE(std::string(zoeken ? "Zoeken, " : "Nieuw, ") +
                     (c.answer == BoxButton::Yes  ? "Ja"
                      : c.answer == BoxButton::No ? "Nee"
                                                  : "Annuleren"));
        if (!w.session().projectOpen())
            reopen(w);
        testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
        QAction* command = zoeken ? w.menu().Zoeken1 : w.menu().Nieuw1;
        // Reached as the menu binds it, whatever else shows it.
        command->setEnabled(true);
        {
            DialogScript script;
            script.expectBox(platform::BoxKind::Custom, kQuestion, c.answer);
            if (c.answer != BoxButton::Cancel)
                script.expectDialogResult(QDialog::Rejected);
            command->trigger();
            EXPECT_TRUE(script.finished()) << script.texts().join(u'|').toStdString();
        }
        EXPECT_EQ(storedGrids().contains(S("kozijnen")), c.stored);
        EXPECT_EQ(w.session().open_project_keyno == key, c.stays);
        if (c.stays) {
            EXPECT_TRUE(shows(w, S("kozijnen")));
            // Unsaved work still asks at the next close; saved work does not.
            DialogScript script;
            if (!c.stored)
                script.expectBox(platform::BoxKind::Custom, kQuestion, BoxButton::No);
            EXPECT_TRUE(close(w, Way::ProjectSluiten));
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(script.boxes().size(), c.stored ? 0u : 1u);
        }
        // Back to the stored project without the work package.
        if (c.stored) {
            platform::Query restore(testDb.db());
            restore << S("update plivtor_projects set grids=") + Database::quote(saved) +
                           S(" where project_keyno=") + Database::quote(key);
            restore.execute();
        }
        EXPECT_FALSE(w.session().projectOpen());
    }
}

// Whatever a save stores counts as a change, and only that: the question
// comes for each of these, and not once the change is undone.
TEST_F(ProjectCloseGuardTest, EveryPartASaveStoresCountsAndNothingElse) {
    Tf_s& w = startSaved();
    app::ProjectCloseGuard& guard = w.closeGuard();
    ASSERT_FALSE(guard.changed());
    app::Tf_projectinfo& info = w.f_projectinfo();
    platform::StringGrid& grid = w.tabgrids.first();
    const int wp = FirstDataRow;

    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const QString name = grid.cell(ColName, wp);
    const QString projectno = info.Edit2->text();
    const QDate tender = info.DateTimePicker16->date();
    const std::vector<Change> changes = {
        {"a cell of a grid", [&] { grid.setCell(ColName, wp, S("metselwerk en voegwerk")); },
         [&] {
             grid.setCell(ColName, wp, name);
         }},
        {"a cell of a grid to empty", [&] { grid.setCell(ColName, wp, QString()); },
         [&] {
             grid.setCell(ColName, wp, name);
         }},
        {"a row more", [&] { grid.setRowCount(grid.rowCount() + 1); },
         [&] {
             grid.setRowCount(grid.rowCount() - 1);
         }},
        {"a field of the project information", [&] { info.Edit2->setText(S("P-2")); },
         [&] {
             info.Edit2->setText(projectno);
         }},
        {"a planning date", [&] { info.DateTimePicker16->setDate(tender.addDays(7)); },
         [&] {
             info.DateTimePicker16->setDate(tender);
         }},
        {"a comparison", [&] { w.mirror.setCell(0, 0, S("21.11.00")); },
         [&] {
             w.mirror.setCell(0, 0, QString());
         }},
        {"the estimate file", [&] { w.project().setBegrotingsfile(S("/tmp/begroting.zip")); },
         [&] {
             w.project().setBegrotingsfile(QString());
         }},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_TRUE(guard.changed()) << change.what;
        change.undo();
        EXPECT_FALSE(guard.changed()) << change.what;
    }

    // What is not stored does not ask: colours, widths, the current cell.
    grid.setCellColor(ColName, wp, Qt::red);
    grid.setColWidth(ColName, grid.colWidth(ColName) + 40);
    grid.setCurrentCell(ColName, wp);
    EXPECT_FALSE(guard.changed());
}

} // namespace
