/*
 * Runs the main window's project commands from end to end: making, saving, closing, opening,
 * renaming and deleting a project, with refusals and failures along the way. A test starts the
 * window, queues the dialogs and message boxes it expects in a DialogScript, and then triggers a
 * menu action or calls its handler. The script answers while that call runs, so the queue has to
 * be filled first. Results are read back from the window and its session, from the database rows
 * and from the project folders under the program's home. Steps within a test build on each other,
 * so their order matters.
 */
#include "DialogScript.h"
#include "GridInvariants.h"
#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "SampleProject.h"
#include "TestEnvironment.h"

#include "app/u_projectinfo.h"
#include "app/u_s.h"
#include "core/AccountFile.h"
#include "core/Configuration.h"
#include "platform/Database.h"
#include "platform/Rtf.h"
#include "project/PlanningData.h"
#include "project/ProjectFormats.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/ProjectGridsLoad.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "widgets/MenuCaption.h"
#include "widgets/ShBrowseU.h"
#include "widgets/u_naam.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using app::Tf_projectinfo;
using app::Tf_s;
using platform::BoxButton;
using platform::Database;
using platform::Query;
using platform::StringGrid;
using testsupport::DialogScript;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;
using namespace project::layout;

namespace {

// Reads a stored sample as UTF-8 text. A file that does not open is reported with its name, but
// the function still returns, with an empty text: the fatal ASSERT form cannot be used in a
// function that returns a value.
QString readFixture(const QString& name) {
    QFile file(testsupport::fixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// The planning dates of the sample project: the three fixed ones and a
// kick-off with a planning text of two lines.
std::vector<project::PlanningRow> samplePlanning() {
    // The line break in the plain text gives the document two paragraphs, so the RTF made from it
    // also covers a planning text of more than one line.
    QTextDocument memo;
    memo.setPlainText(S("Offertes uiterlijk 12:00\nbij Jan"));
    // Each row is a label, a date written day-month-year, and the RTF of its planning text. The
    // first three have no text, so both the empty and the filled form pass through saving and
    // reopening.
    return {{S("datum binnenkomst"), S("7-3-2024"), {}},
            {S("uiterste datum offertes"), S("27-3-2024"), {}},
            {S("datum aanbesteding"), S("1-4-2024"), {}},
            {S("kick-off"), S("11-3-2024"), platform::writeRtf(memo)}};
}

// Fixture with the steps and checks the project tests share. The helpers act on the window through
// the same menus and handlers a user reaches, while the checks query the database separately, so
// that a wrong value on screen cannot hide a wrong value in storage.
class ProjectCommandsTest : public testsupport::MainWindowLoggedIn {
protected:
    Database& db = testDb.db();

    // Grids small enough to compare with the stored sample.
    Tf_s& start() { return startLoggedIn(testsupport::sample::Screen); }

    // Static, so that dialog lambdas that do not capture the fixture can call it. The project
    // number is the same for every project made here; tests that change it later rely on
    // "P-2024-01" being the stored value before the change.
    static void fillInfo(Tf_projectinfo& d, const QString& name) {
        testsupport::fillProjectInfo(d, name, S("P-2024-01"));
    }

    // "Nieuw project aanmaken" through to OK.
    void newProject(Tf_s& w, const QString& name, DialogScript& script) {
        // The name is captured by value and the expectation is queued before the menu action
        // below, because trigger() returns only once the dialog has been answered.
        script.expectDialog<Tf_projectinfo>([name](Tf_projectinfo& d) {
            EXPECT_EQ(d.windowTitle(), S("projectinformatie: nieuw project"));
            EXPECT_TRUE(d.Edit1->isEnabled());
            fillInfo(d, name);
            d.menubutton_opslaan->click();
        });
        w.menu().Nieuw1->trigger();
        // A fatal failure leaves only this helper, not the test that called it. The test goes on
        // and then fails on its own checks of the project.
        ASSERT_TRUE(script.finished());
    }

    // A new project with a tab for each name, saved and closed again.
    void storedAndClosed(Tf_s& w, const QString& name, const QStringList& tabs,
                         DialogScript& script) {
        // Leaves the window without an open project, but with a row in the database and a pointer
        // file on disk, which is the starting point for the tests of opening. The tabs are made
        // between the two saves, so that it is the second one that stores them.
        newProject(w, name, script);
        for (const QString& tab : tabs)
            w.grid_aanmaken(tab);
        ASSERT_TRUE(w.Opslaan1Click());
        w.Projectsluiten1Click();
    }

    // A template of the demo company of `tabs` tabs, each of its
    // attachments sent apart, and `lines` lines of one letter each.
    void storeTemplate(const QString& name, int tabs, int lines) {
        // Each tab takes one line of three fields parted by "~": the description, a 0 for
        // attachments sent apart, and the caption. One arg() call fills both places marked %1, so
        // tab 3 becomes "tab 3 (iedere bijlage apart versturen)~0~tab 3".
        QString tabLines;
        for (int i = 0; i < tabs; ++i)
            tabLines += S("tab %1 (iedere bijlage apart versturen)~0~tab %1\r\n").arg(i);
        // The grid text is the same short line repeated, so its number of lines is exactly
        // `lines`. Together with the number of tabs and the screen size this decides how many
        // cells the new project would get.
        db.execute(S("insert into projectonderleggers (contractor_id, naam, tabs, email, grid) "
                     "values (\"DEMO000001\", ") +
                   Database::quote(name) + S(", ") + Database::quote(tabLines) +
                   S(", \"aanvraag.txt\", ") + Database::quote(S("x\r\n").repeated(lines)) + u')');
    }

    // Every field of the project's row and of its planning row.
    QStringList storedProject(const QString& key) {
        // Gives a snapshot to compare before and after a command. The number of rows goes in ahead
        // of the fields of each table, so a row added or removed shows up as well as a changed
        // field, and the field names make a difference readable.
        QStringList stored;
        for (const QString& statement :
             {S("select * from plivtor_projects where project_keyno=") + Database::quote(key),
              S("select * from cp_data where project_keyveld=") + Database::quote(key)}) {
            Query q(db);
            q << statement;
            q.open();
            stored << S("%1 rijen").arg(q.recordCount());
            for (q.first(); !q.eof(); q.next())
                for (const QString& field : q.fieldNames())
                    stored << field + u'=' + q.field(field);
        }
        return stored;
    }

    // Asks the database anew on each call, so it shows what is stored now and not what the window
    // holds. A project without a row gives "<no row>", which keeps a deleted project apart from
    // one whose field is empty.
    QString projectValue(const QString& key, const char* field) {
        Query q(db);
        q << S("select * from plivtor_projects where project_keyno=") + Database::quote(key);
        q.open();
        return q.isEmpty() ? S("<no row>") : q.field(S(field));
    }
    // Counts the rows a select returns; it expects the select itself, not a "select count(*)",
    // which would give one row whatever the number.
    int count(const QString& statement) {
        Query q(db);
        q << statement;
        q.open();
        return q.recordCount();
    }

    // Checks that the whole window agrees on whether a project is open. The commands in the first
    // group belong to an open project and those in the second to a closed one, so no command is
    // offered in both states.
    static void expectMenus(Tf_s& w, bool open) {
        app::MainMenu& m = w.menu();
        for (QAction* item :
             {m.Opslaan1, m.opslaan_menubutton, m.OpslaanAls1, m.Projectverwijderen1,
              m.Projectsluiten1, m.Projectgegevens1->menuAction(), m.boom_menubutton}) {
            EXPECT_EQ(item->isVisible(), open) << item->objectName();
            EXPECT_EQ(item->isEnabled(), open) << item->objectName();
        }
        // With no project open and an empty recent list, the recent menu is therefore expected to
        // be visible but disabled, while the commands for a new project and for searching are both
        // visible and enabled.
        for (QAction* item : {m.Nieuw1, m.Zoeken1, m.Onlangsgeopend1->menuAction()}) {
            EXPECT_EQ(item->isVisible(), !open) << item->objectName();
            // The recent projects only when there are any.
            const bool filled =
                item != m.Onlangsgeopend1->menuAction() || !m.Onlangsgeopend1->isEmpty();
            EXPECT_EQ(item->isEnabled(), !open && filled) << item->objectName();
        }
        // Window, session, grid display and tab bar are checked separately, because a command that
        // fails halfway could update one and leave the others behind.
        EXPECT_EQ(w.projectOpen(), open);
        EXPECT_EQ(w.session().projectOpen(), open);
        EXPECT_EQ(w.display()->isVisible(), open);
        EXPECT_EQ(w.TabSet1->isVisible(), open);
    }

    // Every cell of the window's grids equals the sample's.
    static void expectSampleGrids(const Tf_s& w) {
        // The sample is built a second time, apart from the window, for the screen size that
        // start() uses. The number of columns follows the screen width, so a window started at
        // another size would already differ in its dimensions.
        project::ProjectGrids expected(testsupport::sample::Screen);
        testsupport::sample::build(expected);
        // The counts and sizes below are fatal checks because the loops use them as bounds; going
        // on after a mismatch could ask for a grid or a cell that is not there. The cell check is
        // fatal too, so one shifted row gives one failure and not thousands.
        ASSERT_EQ(w.tabgrids.count(), expected.count());
        EXPECT_EQ(w.tabgrids.tabs(), expected.tabs());
        for (int g = 0; g < expected.count(); ++g) {
            const StringGrid& e = expected.grid(g);
            const StringGrid& a = w.tabgrids.grid(g);
            ASSERT_EQ(a.colCount(), e.colCount());
            ASSERT_EQ(a.rowCount(), e.rowCount());
            for (int col = 0; col < e.colCount(); ++col)
                for (int row = 0; row < e.rowCount(); ++row)
                    ASSERT_EQ(a.ownCell(col, row), e.ownCell(col, row))
                        << "grid " << g << " (" << col << "," << row << ")";
        }
        EXPECT_TRUE(testsupport::gridsAreConsistent(w.tabgrids));
    }

    // Rebuilds the recent menu before searching it, so the answer reflects the projects and
    // folders of this moment; ask again after a change instead of keeping the action. Gives null
    // when the name is not listed. The raw caption is compared, which suits only names without an
    // "&".
    QAction* recentItem(Tf_s& w, const QString& name) {
        w.maak_projectenmenu();
        for (QAction* item : w.menu().Onlangsgeopend1->actions())
            if (item->text() == name)
                return item;
        return nullptr;
    }
};

// Follows one project through its whole life. The key, the query text and the stored texts taken
// early on are compared again after each later command, so the steps cannot be reordered or split
// without setting these up again.
TEST_F(ProjectCommandsTest, NewSaveCloseReopenSaveAsAndDelete) {
    Tf_s& w = start();
    DialogScript script;
    expectMenus(w, false);

    // New: the row, the pointer file, the recent list, the menus.
    newProject(w, S("Brug"), script);
    expectMenus(w, true);
    const QString key = w.session().open_project_keyno;
    ASSERT_FALSE(key.isEmpty());
    EXPECT_EQ(w.windowTitle(), S("Vorplando voor project: Brug"));
    // The pointer file holds only the key of the database row, behind "a1-" and closed by CR LF;
    // key 41 would give "a1-41". The folder and the file both carry the project's name.
    EXPECT_EQ(home.read(S("projecten/Brug/Brug.dat")), QByteArray("a1-") + key.toUtf8() + "\r\n");
    EXPECT_EQ(core::AccountFile(home.file(S("account.dat"))).recentProjects(),
              QStringList{S("Brug")});
    EXPECT_EQ(projectValue(key, "project_name"), S("Brug"));
    EXPECT_EQ(projectValue(key, "city"), S("Amersfoort"));

    // The project gets its tabs, rows, comparison and planning dates, and is
    // saved: the stored texts are the sample's.
    testsupport::sample::build(w.tabgrids);
    // Grids and comparison are filled directly, not through the screen, so what is saved can be
    // compared character for character with the stored sample texts.
    testsupport::sample::buildMirror(w.mirror);
    w.f_projectinfo().zet_planningsrijen(samplePlanning());
    w.session().open_begrotingsfile = S("/home/jan/ramingen/brug.xtbf");
    w.menu().Opslaan1->trigger();
    EXPECT_TRUE(script.boxes().empty());
    const QString grids = readFixture(S("store/sample_grids.txt"));
    const QString mirror = readFixture(S("store/sample_mirror.txt"));
    // Each planning row is stored as "#label~date~", directly followed by its text if it has one.
    // The first three rows have none, so the next "#" comes straight after their last "~"; the
    // kick-off ends with its converted RTF.
    const QString planning = S("#datum binnenkomst~7-3-2024~#uiterste datum offertes~27-3-2024~"
                               "#datum aanbesteding~1-4-2024~#kick-off~11-3-2024~") +
                             project::planningTextToStored(samplePlanning()[3].rtf);
    EXPECT_EQ(projectValue(key, "grids"), grids);
    EXPECT_EQ(projectValue(key, "mirror"), mirror);
    // Slashes in a path are stored as "|"; reopening below has to turn them back.
    EXPECT_EQ(projectValue(key, "begrotingsfile"), S("|home|jan|ramingen|brug.xtbf"));
    // Kept as one text because the same row is looked up again after the second save and after the
    // deletion.
    const QString cpData =
        S("select * from cp_data where aannemer_id=\"DEMO000001\" and project_keyveld=") + key;
    Query q(db);
    q << cpData;
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field(S("data")), planning);
    EXPECT_TRUE(planning.contains(S("Offertes uiterlijk 12:00")));
    // The tender date is also kept in a date column of its own, next to the planning text:
    // "1-4-2024" is read as day, month, year and becomes 1 April 2024.
    EXPECT_EQ(q.dateField(S("datum_aanbesteding")), QDate(2024, 4, 1));
    EXPECT_EQ(count(S("select * from oa_data where aan_id=\"DEMO000001\" and project_id=\"") + key +
                    u'"'),
              2);

    // Close: nothing left of the project in the window.
    w.menu().Projectsluiten1->trigger();
    expectMenus(w, false);
    EXPECT_TRUE(w.tabgrids.isEmpty());
    // An empty comparison still has one row, so being cleared shows as a single row with an empty
    // cell and not as a row count of zero.
    EXPECT_EQ(w.mirror.rowCount(), 1);
    EXPECT_EQ(w.mirror.cell(0, 0), QString());
    EXPECT_EQ(w.windowTitle(), S("Vorplando"));
    EXPECT_EQ(w.f_projectinfo().Edit1->text(), QString());
    // The title is spelled with a capital here, while newProject sees a small letter as the dialog
    // opens for a new project. Both are compared exactly.
    EXPECT_EQ(w.f_projectinfo().windowTitle(), S("Projectinformatie: nieuw project"));

    // Reopen from the recent list: every cell back.
    QAction* recent = recentItem(w, S("Brug"));
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    recent->trigger();
    expectMenus(w, true);
    EXPECT_EQ(w.session().open_project_keyno, key);
    EXPECT_EQ(w.windowTitle(), S("Vorplando voor project: Brug"));
    expectSampleGrids(w);
    // Serialising what was loaded has to give the stored text again, which covers every cell of
    // the comparison without naming them one by one.
    EXPECT_EQ(project::serialiseMirror(w.mirror), mirror);
    EXPECT_EQ(w.session().open_begrotingsfile, S("/home/jan/ramingen/brug.xtbf"));
    Tf_projectinfo& info = w.f_projectinfo();
    EXPECT_EQ(info.windowTitle(), S("projectinformatie van project: Brug"));
    EXPECT_EQ(info.Edit1->text(), S("Brug"));
    // The name of an open project cannot be edited here; Save As below is the way to change it,
    // since folder and pointer file have to change along with it.
    EXPECT_FALSE(info.Edit1->isEnabled());
    EXPECT_EQ(info.ComboBox2->currentText(), S("Bouwteam"));
    EXPECT_EQ(info.DateTimePicker16->date(), QDate(2024, 4, 1));
    EXPECT_EQ(info.planningsrijen(), samplePlanning());
    EXPECT_FALSE(w.menu().Aanvragen1->isEnabled());

    // A second save stores the same texts.
    ASSERT_TRUE(w.Opslaan1Click());
    // Saving what was just loaded must not change a character. A conversion that is not undone
    // exactly on loading, such as that of a path or of RTF, would show here as a growing or
    // altered text.
    EXPECT_EQ(projectValue(key, "grids"), grids);
    EXPECT_EQ(projectValue(key, "mirror"), mirror);
    // The query object is used a second time, so its first statement is cleared before the same
    // text is put in again.
    q.clear();
    q << cpData;
    q.open();
    EXPECT_EQ(q.field(S("data")), planning);

    // Save as: the folder goes with it, the row gets the new name.
    home.write(S("projecten/Brug/export.pdf"), "%PDF");
    script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& d) {
        EXPECT_EQ(d.Tag, 1);
        EXPECT_EQ(d.Label1->text(), S("nieuwe projectnaam"));
        EXPECT_TRUE(d.Label1->isVisible());
        EXPECT_TRUE(d.namenlijst.contains(S("Brug")));
        d.Edit1->setText(S("Brug 2"));
        d.onderlegger_opslaan_menubutton->trigger();
    });
    w.menu().OpslaanAls1->trigger();
    EXPECT_TRUE(script.finished());
    expectMenus(w, true);
    // Here Save As renames the project: the key stays the same, the row gets the new name and the
    // old folder is gone. Only when another user has saved the project in between does it make a
    // second project, as a later test shows.
    EXPECT_EQ(w.session().open_project_keyno, key);
    EXPECT_EQ(projectValue(key, "project_name"), S("Brug 2"));
    EXPECT_EQ(w.windowTitle(), S("Vorplando voor project: Brug 2"));
    EXPECT_FALSE(home.exists(S("projecten/Brug")));
    EXPECT_EQ(home.read(S("projecten/Brug 2/Brug 2.dat")),
              QByteArray("a1-") + key.toUtf8() + "\r\n");
    EXPECT_TRUE(home.exists(S("projecten/Brug 2/export.pdf")));
    // The pointer file is renamed along with the folder. Left under its old name it would not be
    // found, since a project is recognised by a pointer file that bears its folder's name.
    EXPECT_FALSE(home.exists(S("projecten/Brug 2/Brug.dat")));
    // The new name goes in front and the old one stays in the list, although its folder no longer
    // exists; at the end of this test that entry turns out to be disabled.
    EXPECT_EQ(core::AccountFile(home.file(S("account.dat"))).recentProjects(),
              (QStringList{S("Brug 2"), S("Brug")}));

    // Delete asks first; "no" changes nothing.
    const QString question =
        S("Wilt u het project \"Brug 2\" met al zijn gegevens definitief verwijderen?");
    // The same question is answered twice, first with "no" and then with "yes", so the row still
    // being there after the first answer proves that the answer decides and not the question being
    // shown.
    script.expectQuestion(question, BoxButton::No);
    w.menu().Projectverwijderen1->trigger();
    expectMenus(w, true);
    EXPECT_EQ(projectValue(key, "project_name"), S("Brug 2"));

    // "yes" removes the project's row, its planning and its pointer file, and
    // closes it; Enter would have said "Nee". The folder with its exports and
    // the quote archive stay.
    db.execute(S("insert into oa_data (aan_id, project_id, naam) values (\"DEMO000001\", "
                 "\"9999\", \"another project's\")"));
    script.expectQuestion(question, BoxButton::Yes);
    w.menu().Projectverwijderen1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.boxes().back().defaultButton, BoxButton::No);
    expectMenus(w, false);
    EXPECT_EQ(projectValue(key, "project_name"), S("<no row>"));
    EXPECT_EQ(count(cpData), 0);
    // The two archive rows written by the first save are still there, and so is the row of project
    // 9999 added just before, which would have vanished if the deletion had reached beyond this
    // project.
    EXPECT_EQ(count(S("select * from oa_data where project_id=\"") + key + u'"'), 2);
    EXPECT_EQ(count(S("select * from oa_data where project_id=\"9999\"")), 1);
    EXPECT_FALSE(home.exists(S("projecten/Brug 2/Brug 2.dat")));
    EXPECT_TRUE(home.exists(S("projecten/Brug 2/export.pdf")));
    EXPECT_EQ(core::AccountFile(home.file(S("account.dat"))).recentProjects(),
              QStringList{S("Brug")});
    // The entry must exist before it is used on the next line. "Brug" is still listed from before
    // the rename, but cannot be chosen because there is no folder of that name any more.
    ASSERT_NE(recentItem(w, S("Brug")), nullptr);
    EXPECT_FALSE(recentItem(w, S("Brug"))->isEnabled());
}

// Checks that the recent menu is filled when the Project menu is about to be shown. That signal is
// sent by hand, because no menu is really popped up in the test; without it the list would only be
// seen in the state of the last rebuild.
TEST_F(ProjectCommandsTest, TheRecentProjectsFollowASaveAtOnceOnAFreshInstall) {
    Tf_s& w = start();
    DialogScript script;
    // Nothing to open yet: the empty list cannot be popped up.
    QAction* recent = w.menu().Onlangsgeopend1->menuAction();
    EXPECT_TRUE(w.menu().Onlangsgeopend1->isEmpty());
    EXPECT_FALSE(recent->isEnabled());
    newProject(w, S("Brug"), script);
    w.menu().Projectsluiten1->trigger();
    // The next look at the Project menu offers it, without a restart.
    emit w.menu().Project1->aboutToShow();
    EXPECT_TRUE(recent->isEnabled());
    // Fatal, because the next lines take the first action of the list, which must not be done on
    // an empty one.
    ASSERT_EQ(w.menu().Onlangsgeopend1->actions().size(), 1);
    EXPECT_EQ(w.menu().Onlangsgeopend1->actions().front()->text(), S("Brug"));
    EXPECT_TRUE(w.menu().Onlangsgeopend1->actions().front()->isEnabled());
}

// Save As has to pass the same check of required fields as any save, and has to pass it before
// anything is renamed. If the check came later, the folder or the row could already carry the new
// name when the save is refused.
TEST_F(ProjectCommandsTest, SaveAsChecksTheProjectInformationFirst) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Brug"), script);
    const QString key = w.session().open_project_keyno;
    // A required field left blank since: the project is not stored under the
    // new name, and the window says what is missing.
    w.f_projectinfo().Edit3->clear();
    // The two expectations are in the order in which they must appear: first the dialog for the
    // new name, then the message about the blank field.
    script
        .expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& d) {
            d.Edit1->setText(S("Brug 2"));
            d.onderlegger_opslaan_menubutton->trigger();
        })
        .expectInfo(S("U dient de naam van de calculator op te geven"));
    w.menu().OpslaanAls1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(projectValue(key, "project_name"), S("Brug"));
    // The project information shows the old name again as well. If "Brug 2" stayed there, a later
    // ordinary save could store the project under a name its folder does not have.
    EXPECT_EQ(w.f_projectinfo().Edit1->text(), S("Brug"));
    EXPECT_TRUE(home.exists(S("projecten/Brug/Brug.dat")));
    EXPECT_FALSE(home.exists(S("projecten/Brug 2")));
    expectMenus(w, true);

    // Filled in again, the same Save As stores it.
    w.f_projectinfo().Edit3->setText(S("Jan Jansen"));
    script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& d) {
        d.Edit1->setText(S("Brug 2"));
        d.onderlegger_opslaan_menubutton->trigger();
    });
    w.menu().OpslaanAls1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(projectValue(key, "project_name"), S("Brug 2"));
    EXPECT_EQ(w.windowTitle(), S("Vorplando voor project: Brug 2"));
    EXPECT_TRUE(home.exists(S("projecten/Brug 2/Brug 2.dat")));
}

// Opens a project by picking its folder. The toolbar button and the menu item are each used once,
// and both have to lead to the same picker.
TEST_F(ProjectCommandsTest, OpeningThroughTheFolderPicker) {
    Tf_s& w = start();
    DialogScript script;
    storedAndClosed(w, S("Sluis"), {S("bestek")}, script);

    // A folder without a pointer file of its own name is no project.
    home.write(S("projecten/oud/notities.txt"), "x");
    // The picker comes first and the refusal follows from the chosen folder: projecten/oud holds
    // only notities.txt, while a project there would need an oud.dat.
    script.expectDialog<widgets::TSelectDirCallback>([this](widgets::TSelectDirCallback& d) {
        EXPECT_EQ(d.windowTitle(), S("Select a directory"));
        EXPECT_TRUE(d.selectPath(home.file(S("projecten/oud"))));
        d.OkButton->click();
    });
    script.expectInfo(S("dit is geen Vorplando project"));
    w.menu().zoek_menubutton->trigger();
    EXPECT_TRUE(script.finished());
    expectMenus(w, false);

    script.expectDialog<widgets::TSelectDirCallback>([this](widgets::TSelectDirCallback& d) {
        EXPECT_TRUE(d.selectPath(home.file(S("projecten/Sluis"))));
        d.OkButton->click();
    });
    w.menu().Zoeken1->trigger();
    EXPECT_TRUE(script.finished());
    expectMenus(w, true);
    // The tab made before closing is back, so the picker leads to a full load of the project and
    // not only to a window title.
    EXPECT_EQ(w.tabgrids.tabs(), QStringList{S("bestek")});
    EXPECT_EQ(w.windowTitle(), S("Vorplando voor project: Sluis"));

    // The project information of an open project: its name stays as it is.
    script.expectDialog<Tf_projectinfo>([](Tf_projectinfo& d) {
        EXPECT_FALSE(d.Edit1->isEnabled());
        EXPECT_EQ(d.Edit1->text(), S("Sluis"));
        d.menubutton_scherm_sluiten->click();
    });
    w.menu().Projectinfo2->trigger();
    EXPECT_TRUE(script.finished());
    expectMenus(w, true);
}

// Names the user typed are shown as typed wherever they become a caption:
// an "&" is no mark of an Alt+letter ("Tekeningen &bestek" is not drawn as
// "Tekeningen _bestek").
TEST_F(ProjectCommandsTest, AnAmpersandInAUserNameIsShownAsTyped) {
    // The two templates differ in their text: the one with "[bijlagen]" is looked for in the menu
    // with attachments, the other in the menu without. Both files are in place before the window
    // starts.
    home.write(S("onderleggers/prijs & levertijd.txt"), "Beste [bijlagen]");
    home.write(S("onderleggers/herinnering & dank.txt"), "Geen stukken");
    Tf_s& w = start();
    DialogScript script;
    // The second tab name already contains "&&". Qt draws that pair as a single "&", so unless the
    // name is escaped the caption would read "A&B"; a correct caption keeps both characters.
    storedAndClosed(w, S("Bouw & Co"), {S("Tekeningen &bestek"), S("A&&B")}, script);
    ASSERT_TRUE(w.project_inlezen(home.file(S("projecten/Bouw & Co/Bouw & Co.dat"))));

    // What is drawn: the caption with its mnemonic marks resolved.
    ASSERT_EQ(w.TabSet1->count(), 2);
    EXPECT_EQ(widgets::plainCaption(w.TabSet1->tabText(0)), S("Tekeningen &bestek"));
    EXPECT_EQ(widgets::plainCaption(w.TabSet1->tabText(1)), S("A&&B"));
    const auto shown = [](QMenu* menu) {
        QStringList captions;
        for (QAction* item : menu->actions())
            captions << widgets::plainCaption(item->text());
        return captions;
    };
    EXPECT_TRUE(shown(w.menu().Emailkoppelenmetbijlagen1).contains(S("prijs & levertijd.txt")));
    EXPECT_TRUE(
        shown(w.menu().Emailtoevoegenzonderbijlagen1).contains(S("herinnering & dank.txt")));
    // The native window exists only once the window has been shown. The title is read from there
    // because that is the text handed to the window system, where an ampersand must appear singly
    // and not doubled.
    w.show();
    ASSERT_TRUE(w.windowHandle());
    EXPECT_EQ(w.windowHandle()->title(), S("Vorplando voor project: Bouw & Co"));
    w.Projectsluiten1Click();
    w.maak_projectenmenu();
    EXPECT_TRUE(shown(w.menu().Onlangsgeopend1).contains(S("Bouw & Co")));
}

// A tab sent as one file and uploaded: its header looks after a restart as
// it did before, the upload mark beside the caption and nothing over it.
TEST_F(ProjectCommandsTest, AReopenedOneFileTabShowsItsHeaderAsBeforeTheRestart) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Kade"), script);
    StringGrid& grid = w.grid_aanmaken(S("tekeningen"));
    // Sets by hand the cells that a one-file tab has after its upload: the way of sending, the
    // path of the file, the header caption with the file's name, and the upload number. These have
    // to survive saving for the header to look the same.
    grid.setCell(SendMethodCol, SendMethodRow, OneFileTab);
    grid.setCell(TabFileCol, TabFileRow, S("/home/jan/tekeningen.zip"));
    grid.setCell(HeaderBlockCol, HeaderBlockRow, S("tekeningen (tekeningen.zip)"));
    grid.setCell(TabUploadCol, TabUploadRow, S("4711"));
    w.menus_instellen(true);
    // A fixed size, so that both pictures are equally large; images of different sizes are never
    // equal.
    w.resize(1200, 700);
    w.show();
    ASSERT_TRUE(w.Opslaan1Click());
    w.refreshGrids();
    // The header block: the merged cells at the top, left of the attachments.
    const auto header = [&w] {
        // Pending events are handled first, so that layout and painting still in the queue are
        // done before the picture is taken. Only the top quarter is kept, at full width, which
        // leaves the rows further down out of the comparison.
        QCoreApplication::processEvents();
        const QImage all = w.display()->grab().toImage();
        return all.copy(0, 0, all.width(), all.height() / 4);
    };
    const QImage before = header();
    w.Projectsluiten1Click();
    ASSERT_TRUE(w.project_inlezen(home.file(S("projecten/Kade/Kade.dat"))));
    w.menus_instellen(true);
    w.refreshGrids();
    const QImage after = header();
    // Compares the pictures pixel by pixel, so a mark drawn over the caption or a caption in
    // another place is noticed even when all cells hold the right text.
    EXPECT_EQ(after, before);
}

// The program keeps its one connection: opening a project, which refreshes
// its downloads, leaves it open, so that the next open finds the room the
// last one's grids took and nothing is set up again.
TEST_F(ProjectCommandsTest, OpeningAProjectKeepsTheProgramsConnection) {
    Tf_s& w = start();
    DialogScript script;
    storedAndClosed(w, S("Kade"), {S("tekeningen")}, script);
    // The identity of the connection is compared, not just whether it works: a connection closed
    // and made anew would work as well but would have a different id.
    const QString before = testsupport::connectionId(w.database());
    ASSERT_TRUE(w.project_inlezen(home.file(S("projecten/Kade/Kade.dat"))));
    EXPECT_EQ(testsupport::connectionId(w.database()), before);
}

TEST_F(ProjectCommandsTest, APointerToAnotherCompanysProjectDoesNotOpenIt) {
    // The project belongs to contractor 2, while the logged-in company is contractor 1. The
    // pointer to it is well formed, so only the owner of the row stands in the way. The second
    // pointer, "Leeg", holds no key at all and gets the same message.
    db.execute(S("insert into plivtor_projects (project_keyno, contractor_keyno, project_name, "
                 "grids) values (77, 2, \"Tunnel\", \"g0-bestek-20-12\")"));
    home.write(S("projecten/Tunnel/Tunnel.dat"), "a1-77\r\n");
    home.write(S("projecten/Leeg/Leeg.dat"), "geen sleutel\r\n");
    Tf_s& w = start();
    DialogScript script;
    const QString refusal =
        S("Dit project is niet gevonden bij uw account en kan niet geopend worden");
    for (const char* name : {"Tunnel", "Leeg"}) {
        script.expectInfo(refusal);
        EXPECT_FALSE(w.project_inlezen(home.file(S("projecten/%1/%1.dat").arg(S(name)))));
        EXPECT_TRUE(script.finished());
        expectMenus(w, false);
        EXPECT_TRUE(w.tabgrids.isEmpty());
        EXPECT_EQ(w.windowTitle(), S("Vorplando"));
    }
    // Nor can it be deleted or overwritten through a key set by hand.
    w.session().open_project_keyno = S("77");
    w.menus_instellen(true);
    w.f_projectinfo().Edit1->setText(S("Tunnel"));
    // The message has two parts: the fixed opening that nothing was saved, and then the reason of
    // this particular failure. The lost connection and the oversized project further down use the
    // same opening with other reasons.
    script.expectMessage(S("Het project is niet opgeslagen; de vorige opgeslagen versie is "
                           "ongewijzigd.\nHet project is niet gevonden in de database van uw "
                           "account; het is niet opgeslagen."));
    EXPECT_FALSE(w.Opslaan1Click());
    // The name in the question is empty although "Tunnel" was typed in the project information:
    // only the key was set by hand, and no project was opened that could have supplied a name.
    // After "yes" the deletion itself still has to refuse.
    script.expectQuestion(S("Wilt u het project \"\" met al zijn gegevens definitief verwijderen?"),
                          BoxButton::Yes);
    script.expectInfo(refusal);
    w.Projectverwijderen1Click();
    EXPECT_TRUE(script.finished());
    // The row is unchanged after both attempts, and its pointer file is still there.
    EXPECT_EQ(projectValue(S("77"), "grids"), S("g0-bestek-20-12"));
    EXPECT_TRUE(home.exists(S("projecten/Tunnel/Tunnel.dat")));
}

TEST_F(ProjectCommandsTest, APointerFileThatCannotBeWrittenIsNotReportedAsNothingSaved) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Sluis"), script);
    const QString key = w.session().open_project_keyno;
    // The project's folder is taken by a file of the same name.
    QDir(home.file(S("projecten/Sluis"))).removeRecursively();
    // The plain file can take this name only because the folder was removed first. From now on no
    // pointer file can be written below it, while the database still works.
    home.write(S("projecten/Sluis"), "geen map");
    // Changes a field, so that the row shows whether the database part of the save took place.
    w.f_projectinfo().Edit2->setText(S("P-7"));
    script.allowOtherBoxes(BoxButton::Ok);
    // The save reports failure although the row was stored, so the caller knows something needs
    // attention, and the single message says which half succeeded. The last check confirms that
    // "P-7" really is in the database.
    EXPECT_FALSE(w.Opslaan1Click());
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.texts().front().startsWith(
        S("Het project is opgeslagen, maar het projectbestand kon niet worden geschreven")))
        << script.texts().front();
    EXPECT_EQ(projectValue(key, "projectno"), S("P-7"));
}

TEST_F(ProjectCommandsTest, AConnectionLostInTheMiddleOfASaveLeavesTheSavedProject) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Brug"), script);
    testsupport::sample::build(w.tabgrids);
    testsupport::sample::buildMirror(w.mirror);
    ASSERT_TRUE(w.Opslaan1Click());
    const QString key = w.session().open_project_keyno;
    // Kept to compare with after the broken save. The work package and the project number changed
    // below differ from it, so even a partly written save would be seen.
    const QString saved = projectValue(key, "grids");

    // A change, and a save whose connection the server drops while it waits
    // for the archive table.
    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    w.f_projectinfo().Edit2->setText(S("P-2024-99"));
    std::atomic<bool> locked = false;
    std::atomic<bool> killed = false;
    // Plays the server's part on a connection of its own. It locks the archive table, so the save
    // stops at its statement on that table, and then ends the waiting connection. At 1,000 rounds
    // with pauses of 10 ms it gives up after some ten seconds and unlocks; the save can then
    // finish and the test fails on `killed` instead of hanging.
    std::thread server([&] {
        Database admin(testDb.settings());
        admin.execute(S("LOCK TABLES oa_data WRITE"));
        locked = true;
        for (int i = 0; i < 1000 && !killed; ++i) {
            // The list of connections may be read under LOCK TABLES, because information_schema is
            // exempt from the lock rules. The text of this query itself contains the searched
            // words "from `oa_data`", so the condition on the state is needed too: it leaves only
            // a connection that is waiting for a lock, and not this one.
            Query q(admin);
            q << S("select id from information_schema.processlist where info like "
                   "'%from `oa_data`%' and state like '%lock%'");
            q.open();
            if (!q.isEmpty()) {
                admin.execute(S("KILL CONNECTION ") + q.field(S("id")));
                killed = true;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        admin.execute(S("UNLOCK TABLES"));
    });
    // The save may start only once the table is locked; started earlier, it could be finished
    // before there is anything to wait for.
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    script.allowOtherBoxes(BoxButton::Ok);
    // Runs on the main thread, where the widgets live, and returns once the other thread has ended
    // its connection.
    const bool result = w.Opslaan1Click();
    // Joined before any check that can leave the test: a std::thread that is destroyed while still
    // joinable ends the whole program.
    server.join();
    EXPECT_TRUE(killed);
    EXPECT_FALSE(result);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.texts().front().startsWith(
        S("Het project is niet opgeslagen; de vorige opgeslagen versie is ongewijzigd.\n")))
        << script.texts().front();
    // Said in Dutch; the server's own words only as the last line.
    const QStringList lines = script.texts().front().split(u'\n');
    // Three lines are expected: that nothing was saved, the reason in Dutch, and the server's own
    // message. The size is checked first because the lines are then read by index.
    ASSERT_EQ(lines.size(), 3) << script.texts().front();
    EXPECT_EQ(lines[1], S("De verbinding met de database is verbroken; de opdracht is niet "
                          "uitgevoerd en er is niets half opgeslagen. Probeer het opnieuw."));
    EXPECT_TRUE(lines[2].startsWith(S("Melding van de server: "))) << lines[2];

    // The stored project is the one saved before, and opens.
    EXPECT_EQ(projectValue(key, "grids"), saved);
    EXPECT_EQ(projectValue(key, "projectno"), S("P-2024-01"));
    w.Projectsluiten1Click();
    ASSERT_TRUE(w.project_inlezen(home.file(S("projecten/Brug/Brug.dat"))));
    expectSampleGrids(w);
    // The change made on screen is gone after closing and reopening, since it never reached the
    // database; the grids are those of the sample, without the added work package.
    EXPECT_EQ(w.f_projectinfo().Edit2->text(), S("P-2024-01"));
    // And the next save goes through again.
    EXPECT_TRUE(w.Opslaan1Click());
}

TEST_F(ProjectCommandsTest, WhatAnotherUserSavedMeanwhileIsNotOverwrittenAndSaveAsKeepsTheWork) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Brug"), script);
    testsupport::sample::build(w.tabgrids);
    ASSERT_TRUE(w.Opslaan1Click());
    const QString key = w.session().open_project_keyno;

    // A colleague at another workstation saves the project meanwhile.
    Database colleague(testDb.settings());
    // Written through a second connection, straight into the row, while this window still holds
    // the version it saved itself. Two columns are changed, so the checks below can tell whether
    // either of them was overwritten.
    colleague.execute(S("update plivtor_projects set grids='zijn werk', contact_par='PJ' where "
                        "project_keyno=") +
                      key);

    // This user's change: refused and said, nothing written, all of it kept
    // on screen. Saves the user does not start (after an upload, a portal
    // download, a name change) go through the same save and say the same.
    testsupport::projectgrid::addWorkPackage(w.tabgrids, S("30.10.00"), S("kozijnen"));
    w.f_projectinfo().Edit2->setText(S("P-2024-77"));
    // The screen's content in the form in which it would be stored. It serves twice: to show that
    // the refusal leaves the grids untouched, and later to show that Save As stores exactly this.
    const QString onScreen = project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids));
    script.expectMessage(S("Dit project is intussen door een ander opgeslagen; sla het op onder "
                           "een andere naam of open het opnieuw"));
    EXPECT_FALSE(w.Opslaan1Click());
    EXPECT_TRUE(script.finished());
    // The colleague's two values are kept and this user's project number is not stored either, so
    // the refused save did not write just the columns that happened not to conflict.
    EXPECT_EQ(projectValue(key, "grids"), S("zijn werk"));
    EXPECT_EQ(projectValue(key, "contact_par"), S("PJ"));
    EXPECT_EQ(projectValue(key, "projectno"), S("P-2024-01"));
    EXPECT_EQ(project::serialiseProjectGrids(project::gridsForSaving(w.tabgrids)), onScreen);
    EXPECT_EQ(w.f_projectinfo().Edit2->text(), S("P-2024-77"));
    expectMenus(w, true);

    // Save As makes a project of its own under the new name; the
    // colleague's stays as he saved it, under its own name.
    script.expectDialog<widgets::Tf_naam>([](widgets::Tf_naam& d) {
        d.Edit1->setText(S("Brug mijn versie"));
        d.onderlegger_opslaan_menubutton->trigger();
    });
    w.menu().OpslaanAls1->trigger();
    EXPECT_TRUE(script.finished());
    const QString mine = w.session().open_project_keyno;
    ASSERT_FALSE(mine.isEmpty());
    // Unlike the plain rename, this Save As gives a new key, since the old row now holds someone
    // else's work and must not get another name or content.
    EXPECT_NE(mine, key);
    EXPECT_EQ(projectValue(mine, "project_name"), S("Brug mijn versie"));
    EXPECT_EQ(projectValue(mine, "grids"), onScreen);
    EXPECT_EQ(projectValue(mine, "projectno"), S("P-2024-77"));
    EXPECT_EQ(projectValue(key, "project_name"), S("Brug"));
    EXPECT_EQ(projectValue(key, "grids"), S("zijn werk"));
    // Both folders exist side by side, each with a pointer to its own row; moving the old folder,
    // as a rename does, would have left the colleague's project without one.
    EXPECT_EQ(home.read(S("projecten/Brug mijn versie/Brug mijn versie.dat")),
              QByteArray("a1-") + mine.toUtf8() + "\r\n");
    EXPECT_EQ(home.read(S("projecten/Brug/Brug.dat")), QByteArray("a1-") + key.toUtf8() + "\r\n");
    EXPECT_EQ(w.windowTitle(), S("Vorplando voor project: Brug mijn versie"));
    EXPECT_TRUE(w.Opslaan1Click());

    // The colleague's version, opened again, saves as usual.
    w.Projectsluiten1Click();
    ASSERT_TRUE(w.project_inlezen(home.file(S("projecten/Brug/Brug.dat"))));
    // Opening reads the row as it is now, so the window is no longer behind and the save is
    // accepted.
    EXPECT_TRUE(w.Opslaan1Click());
    EXPECT_TRUE(script.finished());
}

TEST_F(ProjectCommandsTest, AFailureWhileOpeningLeavesNoHalfProjectOpen) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Brug"), script);
    testsupport::sample::build(w.tabgrids);
    ASSERT_TRUE(w.Opslaan1Click());
    w.Projectsluiten1Click();

    // The planning is read after the grids: its statement fails.
    db.execute(S("rename table cp_data to cp_data_weg"));
    script.allowOtherBoxes(BoxButton::Ok);
    // Opening has to undo what it had already done: the grids were loaded before the planning
    // failed, yet tabs, key, title and name are all expected to be empty again. A key left behind
    // would let a later save write a half-loaded project over the stored one.
    EXPECT_FALSE(w.project_inlezen(home.file(S("projecten/Brug/Brug.dat"))));
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(script.texts().front().contains(S("cp_data"))) << script.texts().front();
    EXPECT_TRUE(w.tabgrids.isEmpty());
    EXPECT_TRUE(w.session().open_project_keyno.isEmpty());
    EXPECT_EQ(w.windowTitle(), S("Vorplando"));
    EXPECT_EQ(w.f_projectinfo().Edit1->text(), QString());

    // With the table back under its name the same project opens in the same window, so the failed
    // attempt left nothing behind that stands in the way.
    db.execute(S("rename table cp_data_weg to cp_data"));
    EXPECT_TRUE(w.project_inlezen(home.file(S("projecten/Brug/Brug.dat"))));
    expectSampleGrids(w);
}

TEST_F(ProjectCommandsTest, ARowWrittenByAnEarlierVersionOpensAndNamesFollowTheAddressBook) {
    // The address book has a newer name than the stored grid, "Stenen Groep BV" against "Stenen
    // BV", under the same id. Opening has to look up the name by the id and not trust the stored
    // text.
    db.execute(S("insert into murvelin_onderaannemers (subcontractor_id, onderaannemer, "
                 "location_city) values (\"QW12er34TY\", \"Stenen Groep BV\", \"Utrecht\")"));
    // The first line gives tab 0, its name, 21 columns and 13 rows. Each line after it is one
    // cell: tab, column, row, text. The text may contain dashes itself, so only the first three
    // separate: "g0-5-11-4-3-2024" is column 5, row 11, with the text "4-3-2024".
    db.execute(S("insert into plivtor_projects (project_keyno, contractor_keyno, project_name, "
                 "grids, mirror, begrotingsfile, emailonderlegger) values (41, 1, \"Oud\", ") +
               Database::quote(S("g0-bestek-21-13\r\n"
                                 "g0-0-1-uniek kolno\r\n"
                                 "g0-0-2-uniek rowno\r\n"
                                 "g0-0-10-0\r\n"
                                 "g0-0-11-0\r\n"
                                 "g0-0-12-0\r\n"
                                 "g0-1-1-11\r\n"
                                 "g0-1-2-2\r\n"
                                 "g0-1-3-bestek\r\n"
                                 "g0-1-4-1\r\n"
                                 "g0-1-8-2\r\n"
                                 "g0-1-11-eQW12er34TY\r\n"
                                 "g0-1-12-aboeQW12er34TY\r\n"
                                 "g0-5-10-22.10.00\r\n"
                                 "g0-5-11-4-3-2024\r\n"
                                 "g0-6-10-metselwerk\r\n"
                                 "g0-6-11-      Stenen BV - Utrecht\r\n"
                                 "g0-6-12-               aanvraag\r\n"
                                 // Its closing CR LF stored as a line
                                 // feed and a CR, as the earlier writer did.
                                 "g0-7-12-{~rtf1 Beste!13 heer~par }\n\r\r\n"
                                 "g0-8-11-1\r\n"
                                 "g0-8-12-2\r\n"
                                 "g0-10-11-wel\r\n"
                                 "g0-11-11-22.10.00eQW12er34TY\r\n"
                                 "g0-19-0-10\r\n"
                                 "g0-19-4-C:|Bouw|bestek.pdf\r\n"
                                 "g0-19-6-bestek\r\n"
                                 "g0-20-0-11\r\n")) +
               S(", \"0~0~22.10.00`1~0~metselwerk|lijmwerk`4~0~eQW12er34TY,`\", "
                 "\"C:|ramingen|oud.xtbf\", \"aanvraag.txt\")"));
    home.write(S("projecten/Oud/Oud.dat"), "a1-41\r\n");
    Tf_s& w = start();
    // The project's template is ticked again when it opens.
    auto* item = w.menu().Emailkoppelenmetbijlagen1->addAction(S("aanvraag"));
    // The caption lacks the extension, while the tooltip holds the file name just as the project's
    // row stores it, "aanvraag.txt".
    item->setCheckable(true);
    item->setToolTip(S("aanvraag.txt"));
    std::vector<int> refreshed;
    // Replaces the refresh of the comparison by one that only notes the row asked for, so the test
    // can check both which rows are asked for and how often.
    w.projectHooks.spiegel_verversen = [&](int row) {
        refreshed.push_back(row);
    };
    DialogScript script;

    w.projectmenuitemClick(home.file(S("projecten/Oud/Oud.dat")));
    expectMenus(w, true);
    const StringGrid& bestek = w.tabgrids.first();
    EXPECT_EQ(bestek.rowCount(), 13);
    // Undoes the stored form of RTF: "~" becomes a backslash again, "!13" a carriage return, and
    // the line feed and CR at the end are put in their usual order.
    EXPECT_EQ(bestek.cell(ColMailText, 12), S("{\\rtf1 Beste\r heer\\par }\r\n"));
    EXPECT_EQ(bestek.cell(19, RowPath), S("C:/Bouw/bestek.pdf"));
    // In the comparison a "|" is part of the text and stays, unlike in the file path just above,
    // where it stands for a slash. The stored form here is column~row~text, with a backtick
    // between cells.
    EXPECT_EQ(w.mirror.cell(1, 0), S("metselwerk|lijmwerk"));
    EXPECT_EQ(w.session().open_begrotingsfile, S("C:/ramingen/oud.xtbf"));
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(w.emailonderlegger(), S("aanvraag.txt"));

    // The subcontractor's new name, in every grid, and its comparison asked
    // to take it.
    EXPECT_EQ(bestek.cell(ColName, 11), S("      Stenen Groep BV - Utrecht"));
    // The list of ids holds the name without the leading spaces that the grid uses for its
    // indentation. The id keeps the "e" in front of it here, while the address book has it
    // without.
    EXPECT_EQ(w.idgrid.cell(4, 0), S("Stenen Groep BV - Utrecht"));
    EXPECT_EQ(w.idgrid.cell(2, 0), S("eQW12er34TY"));
    // One request, for row 0 only: the renamed subcontractor appears in that row of the
    // comparison, and it must not be asked for twice.
    EXPECT_EQ(refreshed, std::vector<int>{0});
    EXPECT_TRUE(testsupport::gridsAreConsistent(w.tabgrids));

    // Saved, it takes the current form; opened again, the same cells.
    ASSERT_TRUE(w.Opslaan1Click());
    // The current form starts with a line "#v2", after which the heading of the tab follows
    // unchanged. The checks after reopening show that the RTF, once converted, is not converted a
    // second time.
    EXPECT_TRUE(projectValue(S("41"), "grids").startsWith(S("#v2\r\ng0-bestek-21-13\r\n")));
    w.Projectsluiten1Click();
    EXPECT_FALSE(item->isChecked());
    ASSERT_TRUE(w.project_inlezen(home.file(S("projecten/Oud/Oud.dat"))));
    EXPECT_EQ(w.tabgrids.first().cell(ColMailText, 12), S("{\\rtf1 Beste\r heer\\par }\r\n"));
    EXPECT_EQ(w.mirror.cell(1, 0), S("metselwerk|lijmwerk"));
}

TEST_F(ProjectCommandsTest, ANewProjectFromATemplate) {
    // The second field of a tab line tells how its attachments are sent: 0 for each apart, 1 for
    // the tab as one file. The second tab has a 1, which is why a file is asked for below. In the
    // grid text the subcontractor is still called "Kalk"; the address book has "Kalk BV".
    db.execute(S("insert into projectonderleggers (contractor_id, naam, tabs, email, grid) values "
                 "(\"DEMO000001\", \"Woning\", ") +
               Database::quote(S("bestek (iedere bijlage apart versturen)~0~bestek\r\n"
                                 "tekeningen (tab als één bestand versturen)~1~tekeningen\r\n")) +
               S(", \"aanvraag.txt\", ") +
               Database::quote(S("22.10.00 - metselwerk~~~akt~~22.10.00~metselwerk~~~\r\n"
                                 "~Kalk~Ede~oa~QW12er34TY~22.10.00~metselwerk~~~\r\n")) +
               u')');
    db.execute(S("insert into murvelin_onderaannemers (subcontractor_id, onderaannemer, "
                 "location_city, contact_phone, contact_email) values (\"QW12er34TY\", "
                 "\"Kalk BV\", \"Ede\", \"0318-1\", \"info@kalk.nl\")"));
    home.write(S("tekeningen.zip"), "PK");
    Tf_s& w = start();
    auto* item = w.menu().Emailkoppelenmetbijlagen1->addAction(S("aanvraag"));
    item->setCheckable(true);
    item->setToolTip(S("aanvraag.txt"));
    DialogScript script;

    // Only the template is chosen and no save button is clicked: reading a template completes the
    // dialog by itself. The name therefore has to be filled in before that call.
    script.expectDialog<Tf_projectinfo>([](Tf_projectinfo& d) {
        fillInfo(d, S("Woning 12"));
        d.onderlegger_inlezenClick(S("Woning"));
    });
    script.expectInfo(
        S("U dient het bestand op te geven dat alle bijlagen op tab tekeningen bevat"));
    script.expectDialog<QFileDialog>([this](QFileDialog& d) {
        EXPECT_EQ(d.objectName(), S("OpenDialog3"));
        d.selectFile(home.file(S("tekeningen.zip")));
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The function
        // is virtual, so the file dialog's own version still runs and takes the selected file.
        static_cast<QDialog&>(d).accept();
    });
    w.menu().nieuw_project_menubutton->trigger();
    EXPECT_TRUE(script.finished());
    expectMenus(w, true);
    EXPECT_EQ(w.tabgrids.tabs(), (QStringList{S("bestek"), S("tekeningen")}));
    EXPECT_EQ(w.tabgrids.grid(1).cell(TabFileCol, TabFileRow), home.file(S("tekeningen.zip")));
    EXPECT_EQ(w.tabgrids.first().cell(ColName, 11), S("      Kalk BV - Ede"));
    // The addressee is put together from the address book: department, telephone and e-mail
    // address, each closed by "#".
    EXPECT_EQ(w.tabgrids.first().cell(ColAddressee, 11),
              S("calculatie afdeling#0318-1#info@kalk.nl#"));
    EXPECT_TRUE(item->isChecked());
    const QString key = w.session().open_project_keyno;
    EXPECT_TRUE(projectValue(key, "grids").contains(S("g1-3-5-")));
    EXPECT_EQ(projectValue(key, "emailonderlegger"), S("aanvraag.txt"));

    // Cancelling the file of a one-file tab cancels the new project.
    w.Projectsluiten1Click();
    script.expectDialog<Tf_projectinfo>([](Tf_projectinfo& d) {
        fillInfo(d, S("Woning 13"));
        d.onderlegger_inlezenClick(S("Woning"));
    });
    script.expectInfo(
        S("U dient het bestand op te geven dat alle bijlagen op tab tekeningen bevat"));
    // Closes the file dialog without a choice. By then the project's name has been accepted, so
    // cancelling has to clean up: no tabs, no row and no folder may remain.
    script.expectDialogResult(QDialog::Rejected);
    w.Nieuw1Click();
    EXPECT_TRUE(script.finished());
    expectMenus(w, false);
    EXPECT_TRUE(w.tabgrids.isEmpty());
    EXPECT_EQ(count(S("select * from plivtor_projects where project_name=\"Woning 13\"")), 0);
    EXPECT_FALSE(home.exists(S("projecten/Woning 13")));
    EXPECT_EQ(w.f_projectinfo().windowTitle(), S("Projectinformatie: nieuw project"));

    // Cancelling the project information makes nothing.
    script.expectDialog<Tf_projectinfo>(
        [](Tf_projectinfo& d) { d.menubutton_scherm_sluiten->click(); });
    // Here the dialog is closed before anything was filled in, so there is nothing to take back
    // and no message is expected.
    w.Nieuw1Click();
    EXPECT_TRUE(script.finished());
    expectMenus(w, false);
    EXPECT_EQ(w.windowTitle(), S("Vorplando"));
}

// A stored template of more tabs than a project may have makes no project:
// it is refused in Dutch before any tab is made, and the new project's row
// goes again.
TEST_F(ProjectCommandsTest, ANewProjectFromATemplateOfTooManyTabsIsRefused) {
    QString tabs;
    // Runs up to and including the maximum, which makes one tab more than allowed and so tests the
    // smallest number that is refused.
    for (int i = 0; i <= project::kMaxTabs; ++i)
        tabs += S("tab %1 (iedere bijlage apart versturen)~0~tab %1\r\n").arg(i);
    db.execute(S("insert into projectonderleggers (contractor_id, naam, tabs, email, grid) values "
                 "(\"DEMO000001\", \"Groot\", ") +
               Database::quote(tabs) + S(", \"aanvraag.txt\", ") +
               Database::quote(S("22.10.00 - metselwerk~~~akt~~22.10.00~metselwerk~~~\r\n")) +
               u')');
    Tf_s& w = start();
    DialogScript script;
    script.expectDialog<Tf_projectinfo>([](Tf_projectinfo& d) {
        fillInfo(d, S("Groot 1"));
        d.onderlegger_inlezenClick(S("Groot"));
    });
    script.expectInfo(S("Deze projectonderlegger heeft meer dan 1.000 documententabs, en een "
                        "project kan niet meer dan 1.000 bijlagentabs hebben. Het project is "
                        "niet aangemaakt."));
    w.menu().nieuw_project_menubutton->trigger();
    EXPECT_TRUE(script.finished());
    expectMenus(w, false);
    EXPECT_TRUE(w.tabgrids.isEmpty());
    EXPECT_EQ(w.TabSet1->count(), 0);
    // Neither a row nor a folder under the new name remains, so the same name can be used again
    // for another attempt.
    EXPECT_EQ(count(S("select * from plivtor_projects where project_name=\"Groot 1\"")), 0);
    EXPECT_FALSE(home.exists(S("projecten/Groot 1")));
}

// A template whose tabs times lines make more cells than a project may have
// would build a project that never opens again: it is refused in Dutch
// before any tab is made, and the new project's row goes again. Counted with
// the grids of a screen 1920 pixels wide.
TEST_F(ProjectCommandsTest, ANewProjectFromATemplateOfTooManyCellsIsRefused) {
    // With 46 columns and 55 rows besides the lines, the first comes to 1,000 x 46 x 455 =
    // 20,930,000 cells, the second to 100 x 46 x 4,455 = 20,493,000 and the last to 344 x 46 x
    // 1,264 = 20,001,536, barely over the bound. No case has more than 1,000 tabs, so it is the
    // cells that are refused and not the tabs.
    const struct {
        const char* name;
        int tabs;
        int lines;
    } cases[] = {{"Breed", 1000, 400}, {"Lang", 100, 4400}, {"Letters", 344, 1209}};
    for (const auto& c : cases)
        storeTemplate(S(c.name), c.tabs, c.lines);
    // The screen size belongs to the case: with the 26 columns of the small screen, 1,000 tabs of
    // 455 rows would come to only 11,830,000 cells and would not be refused.
    Tf_s& w = startLoggedIn(QSize(1920, 1080));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = S("Groot ") + S(c.name);
        // A new script for each case, so that the boxes and expectations of one cannot satisfy the
        // next. The lambda may capture by reference, since the dialog is answered within the same
        // round of the loop.
        DialogScript script;
        script.expectDialog<Tf_projectinfo>([&](Tf_projectinfo& d) {
            fillInfo(d, name);
            d.onderlegger_inlezenClick(S(c.name));
        });
        script.expectInfo(S("Deze projectonderlegger heeft te veel documententabs en regels "
                            "samen: het project zou meer dan 20 miljoen cellen krijgen, en een "
                            "project kan niet meer dan 20 miljoen cellen hebben. Het project is "
                            "niet aangemaakt."));
        w.menu().nieuw_project_menubutton->trigger();
        EXPECT_TRUE(script.finished());
        expectMenus(w, false);
        EXPECT_TRUE(w.tabgrids.isEmpty());
        EXPECT_EQ(w.TabSet1->count(), 0);
        EXPECT_EQ(
            count(S("select * from plivtor_projects where project_name=") + Database::quote(name)),
            0);
        EXPECT_FALSE(home.exists(S("projecten/") + name));
    }
}

// 344 tabs of 46 columns by 1,261 rows (the screen's 55 and 1,206 lines):
// 19,998,096 cells, just within the bound. The project is made, saved, and
// opens again.
TEST_F(ProjectCommandsTest, ATemplateJustWithinTheBoundMakesAProjectThatOpensAgain) {
    storeTemplate(S("Net"), 344, 1206);
    Tf_s& w = startLoggedIn(QSize(1920, 1080));
    DialogScript script;
    script.expectDialog<Tf_projectinfo>([](Tf_projectinfo& d) {
        fillInfo(d, S("Net 1"));
        d.onderlegger_inlezenClick(S("Net"));
    });
    QElapsedTimer clock;
    clock.start();
    w.menu().nieuw_project_menubutton->trigger();
    // restart() gives the milliseconds so far and begins again at zero, so this is the time for
    // making and saving the project together.
    const double made = double(clock.restart()) / 1000;
    EXPECT_TRUE(script.finished());
    expectMenus(w, true);
    ASSERT_EQ(w.tabgrids.count(), 344);
    // The 1,206 lines of the template and the 55 rows of the screen make 1,261, the same number
    // that the stored heading must show after the 46 columns.
    EXPECT_EQ(w.tabgrids.first().rowCount(), 1261);
    const QString key = w.session().open_project_keyno;
    EXPECT_TRUE(projectValue(key, "grids").startsWith(S("#v2\r\ng0-tab 0-46-1261\r\n")));

    w.Projectsluiten1Click();
    // Accepts whatever box might appear while opening, so an unexpected message is recorded and
    // printed by the comparison with an empty list instead of holding up the test.
    DialogScript opening;
    opening.allowOtherBoxes(platform::BoxButton::Ok);
    clock.restart();
    w.projectmenuitemClick(home.file(S("projecten/Net 1/Net 1.dat")));
    const double opened = double(clock.elapsed()) / 1000;
    EXPECT_EQ(opening.texts(), QStringList());
    EXPECT_TRUE(w.session().projectOpen());
    ASSERT_EQ(w.tabgrids.count(), 344);
    // Looks at the last of the 344 tabs, numbered from 0, to show that loading did not stop
    // partway.
    EXPECT_EQ(w.tabgrids.grid(343).colCount(), 46);
    EXPECT_EQ(w.tabgrids.grid(343).rowCount(), 1261);
    // The times are only printed and not checked, as they depend on the machine.
    std::fprintf(stderr, "gemaakt en opgeslagen in %.1f s, geopend in %.1f s\n", made, opened);
}

// A project grown beyond what opening takes is not saved: the save is
// refused in Dutch and the stored project stays as it was.
TEST_F(ProjectCommandsTest, ASaveOfAProjectBeyondTheBoundIsRefusedAndWritesNothing) {
    Tf_s& w = start();
    DialogScript script;
    newProject(w, S("Brug 2"), script);
    w.grid_aanmaken(S("bestek"));
    ASSERT_TRUE(w.Opslaan1Click());
    const QString key = w.session().open_project_keyno;
    // Taken after the tab was saved, so any later write to the project's row or its planning row
    // makes a difference.
    const QStringList before = storedProject(key);

    // 26 columns (a screen 600 pixels wide) by 800,000 rows: 20.8 million
    // cells.
    ASSERT_EQ(w.tabgrids.first().colCount(), 26);
    // Enlarging the one grid is enough: 26 x 800,000 is 20,800,000. The new rows are empty, so the
    // bound is about the size of the grids and not about the amount of text.
    w.tabgrids.first().setRowCount(800'000);
    // A small change outside the grids; if the save wrote the other fields before it noticed the
    // size, this number would appear in the row.
    w.f_projectinfo().Edit2->setText(S("P-99"));
    script.expectMessage(
        S("Het project is niet opgeslagen; de vorige opgeslagen versie is ongewijzigd.\n"
          "Het project heeft meer dan 20 miljoen cellen (de regels maal de kolommen van alle tabs "
          "samen) en zou opgeslagen niet meer geopend kunnen worden. Verwijder tabs, regels of "
          "bijlagekolommen en sla het daarna op."));
    EXPECT_FALSE(w.Opslaan1Click());
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(storedProject(key), before);
    EXPECT_TRUE(w.session().projectOpen());
    // The refusal leaves the work on screen at its full size with the project still open, so the
    // user can remove rows or tabs and save again as the message advises.
    EXPECT_EQ(w.tabgrids.first().rowCount(), 800'000);
}

} // namespace
