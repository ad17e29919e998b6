#include "DialogScript.h"
#include "ProgramFolder.h"
#include "ProjectGridFixture.h"
#include "TestEnvironment.h"

#include "addressbook/search/u_murvelin_searchform.h"
#include "app/StartPagePanel.h"
#include "app/u_aboutbox.h"
#include "app/u_account.h"
#include "app/u_instellingen.h"
#include "app/u_monitor.h"
#include "app/u_s.h"
#include "core/AccountFile.h"
#include "core/Configuration.h"
#include "core/SettingsFile.h"
#include "platform/Connectivity.h"
#include "platform/IniFile.h"
#include "platform/SingleInstance.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "requests/u_aanvraag_wijzigen.h"
#include "requests/u_onderlegger.h"
#include "widgets/HelpService.h"
#include "widgets/MenuCaption.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

using app::Tf_s;
using platform::BoxButton;
using testsupport::DialogScript;
using testsupport::ProgramFolder;
using testsupport::TestDatabase;

namespace {

// Members are destroyed in reverse order, so the window goes first, while the configuration it was
// built from and the lists its callbacks reach through this still exist. Keep window as the last
// member.
class MainWindowTest : public testing::Test {
protected:
    TestDatabase testDb{TestDatabase::Seed::Yes};
    ProgramFolder home;
    // Shared with the window's services, so setConnected() in the middle of a test changes what
    // the running window finds.
    std::shared_ptr<platform::FixedConnectivity> network =
        std::make_shared<platform::FixedConnectivity>(true);
    // Read by the window through a callback. A test may add a monitor while the window is up, or
    // replace the list before make().
    QList<QRect> monitors{QRect(0, 0, 1280, 1000)};
    // Collects, in order, the addresses the window hands to the shell, so no browser or mail
    // program starts.
    QList<QUrl> opened;
    // Replaced together with the window in make(); it has to live at least as long as the window
    // built from it.
    std::unique_ptr<core::Configuration> config;
    std::unique_ptr<Tf_s> window;

    // A window as the entry point makes it; env: where the database is.
    Tf_s& make(const QProcessEnvironment& env) {
        // The old window must go before the next line destroys the configuration it was built
        // from. A reference returned by an earlier make() is dead from here on, which is why tests
        // with several starts take a new one each time.
        window.reset();
        config = std::make_unique<core::Configuration>(home.path(), env);
        Tf_s::Services services;
        services.connectivity = network;
        services.shell = platform::Shell([this](const QUrl& url) {
            opened << url;
            return true;
        });
        // Returns a copy of the list as it is at the moment of asking, so a later change to
        // monitors shows at the window's next query.
        services.workAreas = [this] {
            return monitors;
        };
        window = std::make_unique<Tf_s>(*config, services);
        return *window;
    }
    // The database settings travel in the environment here. A test that wants the settings file to
    // decide about the connection passes an empty environment to the other overload.
    Tf_s& make() { return make(ProgramFolder::environment(testDb.settings())); }

    // Creation, showing and the first activation, as at a start.
    void start(Tf_s& w) {
        // A failing ASSERT returns from start() alone; the calling test records the failure and
        // carries on. The macro also requires this function to return void.
        ASSERT_EQ(w.FormCreate(), Tf_s::Start::Running);
        w.show();
        w.activateWindow();
        // Waits for the window system to report the window active, so that the work of the first
        // activation, such as the login, is behind us when the test goes on. An error box
        // belonging to that work comes up in here, so it must be scripted before start().
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    // The point of the viewport over a character of the start page.
    static QPoint pointOver(QTextEdit* edit, const QString& word) {
        // Takes the first occurrence in the plain text; a missing word gives -1 and fails the
        // expectation with the word as its message.
        const int at = edit->toPlainText().indexOf(word);
        EXPECT_GE(at, 0) << word.toStdString();
        QTextCursor cursor(edit->document());
        // Two characters into the word rather than at its first edge, so the point lies well
        // within it. The word needs at least two characters. cursorRect() answers in viewport
        // coordinates, which is what the mouse events need.
        cursor.setPosition(at + 2);
        return edit->cursorRect(cursor).center();
    }
};

TEST_F(MainWindowTest, AFirstStartWithoutAccountAsksForOne) {
    Tf_s& w = make();
    DialogScript script;
    // Queued before start() because the box comes up during the first activation.
    script.expectError(QStringLiteral("Uw accountgegevens zijn niet correct"));
    start(w);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(w.session().login_contractor_id.isEmpty());
    EXPECT_TRUE(w.session().login_contractor_keyno.isEmpty());
    EXPECT_TRUE(w.session().check_contractor_keyno.isEmpty());
    EXPECT_TRUE(w.session().open_project_keyno.isEmpty());
    EXPECT_FALSE(w.projectOpen());
    // Demo mode is on while the settings do not say otherwise.
    EXPECT_TRUE(w.menu().Emailaanvragenindemomode1->isChecked());

    // Each opening of the Project menu leads to the account window.
    for (int i = 0; i < 2; ++i) {
        // Two rounds, because closing the account window without saving must leave the company
        // logged out: the second opening has to give the same message and the same empty fields as
        // the first.
        script.expectInfo(QStringLiteral("u dient eerst een account aan te maken"))
            .expectDialog<app::Tf_account>([](app::Tf_account& account) {
                EXPECT_EQ(account.windowTitle(), QStringLiteral("account Vorplando"));
                EXPECT_TRUE(account.Edit1->text().isEmpty());
                EXPECT_TRUE(account.Edit2->text().isEmpty());
                account.menubutton_scherm_sluiten->trigger();
            });
        // Calls the menu's handler directly, without a popup; OpeningTheMenusAsAUserDoes takes the
        // way through the real menu.
        w.Project1Click();
        EXPECT_TRUE(script.finished());
    }
    EXPECT_FALSE(w.Panel1->isVisible()) << "opening a menu hides the start page";
}

TEST_F(MainWindowTest, AStartWithAValidAccountLogsInAndShowsTheStartPage) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script; // no box at all
    start(w);
    EXPECT_EQ(w.session().login_contractor_id, QStringLiteral("DEMO000001"));
    EXPECT_EQ(w.session().login_contractor_keyno, QStringLiteral("1"));
    EXPECT_EQ(w.session().check_contractor_keyno, QStringLiteral("1"));

    // The start page is still up after the login; it stays until a menu or a click on the free
    // area hides it.
    EXPECT_TRUE(w.Panel1->isVisible());
    EXPECT_TRUE(w.Panel1->RichEdit1->isReadOnly());
    EXPECT_TRUE(
        w.Panel1->RichEdit1->toPlainText().startsWith(QStringLiteral("Welkom bij Vorplando")))
        << w.Panel1->RichEdit1->toPlainText().toStdString();
    EXPECT_EQ(w.Panel1->RichEdit1->palette().color(QPalette::Base), QColor(0, 128, 128));

    // The two lists are filled in the course of the start, without a project being open.
    EXPECT_EQ(w.buildingTypes.size(), 9);
    EXPECT_TRUE(w.buildingTypes.contains(QStringLiteral("Woningbouw")));
    EXPECT_EQ(w.tenderTypes.size(), 8);
    EXPECT_TRUE(w.tenderTypes.contains(QStringLiteral("Bouwteam")));

    // Opening the Project menu hides the start page and nothing more.
    w.Project1Click();
    EXPECT_FALSE(w.Panel1->isVisible());
    EXPECT_TRUE(w.menu().Project1->menuAction()->isEnabled());
    EXPECT_TRUE(script.boxes().empty());

    // The window takes the first monitor's work area when none was chosen.
    EXPECT_EQ(app::windowFrame(w), monitors[0]);
}

TEST_F(MainWindowTest, AWindowThatIsShownButNeverActivatedStillGetsItsFirstActivation) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    // Goes through the steps by hand instead of calling start(), because start() insists on the
    // window becoming active, the very thing this test does without.
    ASSERT_EQ(w.FormCreate(), Tf_s::Start::Running);
    w.show(); // no window manager hands it the focus
    // Lets the events queued by show() run; the login and the lists must follow from these, with
    // no activation awaited.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.session().check_contractor_keyno, QStringLiteral("1"));
    EXPECT_EQ(w.buildingTypes.size(), 9);
    EXPECT_EQ(app::windowFrame(w), monitors[0]);
    // Calls the activation handler once more by hand. If it filled the lists again by appending,
    // the count would go from 9 to 18.
    w.FormActivate(); // a later activation changes nothing
    EXPECT_EQ(w.buildingTypes.size(), 9);
}

TEST_F(MainWindowTest, OpeningTheMenusAsAUserDoes) {
    Tf_s& w = make();
    DialogScript script;
    script.expectError(QStringLiteral("Uw accountgegevens zijn niet correct"));
    start(w);

    // Without an account the Project menu gives way to the account window.
    script.expectInfo(QStringLiteral("u dient eerst een account aan te maken"))
        .expectDialog<app::Tf_account>([](app::Tf_account& account) {
            // Saving valid data in the account window logs the company in at once; the contractor
            // number is checked further down without a new start.
            account.Edit1->setText(QStringLiteral("demo@vorplando.test"));
            account.Edit2->setText(QStringLiteral("demo"));
            account.menubutton_opslaan->trigger();
        });
    w.menu().Project1->popup(QPoint(10, 10));
    // Polls for at most 200 times 10 ms, two seconds in all, because the message and the account
    // window may come only after popup() has returned to the event loop.
    for (int i = 0; i < 200 && !script.finished(); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(w.menu().Project1->isVisible());
    EXPECT_EQ(w.session().login_contractor_id, QStringLiteral("DEMO000001"));

    // Now it opens, with the recent projects of the account file.
    core::AccountFile(home.file(QStringLiteral("account.dat")))
        .rememberProject(QStringLiteral("Brug"));
    // The project was added to the account file behind the window's back, so finding it in the
    // submenu shows that the list is read again when the menu opens.
    w.menu().Project1->popup(QPoint(10, 10));
    EXPECT_TRUE(w.menu().Project1->isVisible());
    ASSERT_EQ(w.menu().Onlangsgeopend1->actions().size(), 1);
    EXPECT_EQ(w.menu().Onlangsgeopend1->actions()[0]->text(), QStringLiteral("Brug"));
    w.menu().Project1->close();

    // The other menus that hide the start page.
    for (QMenu* menu : {w.menu().Help1, w.menu().Account1, w.menu().Bestanden1,
                        w.menu().nderleggers1, w.menu().Onderaannemers2}) {
        // The previous menu has hidden the page, so it is shown again first; otherwise the check
        // after the popup would pass without the menu doing anything.
        w.Panel1->show();
        menu->popup(QPoint(10, 10));
        EXPECT_FALSE(w.Panel1->isVisible()) << menu->objectName().toStdString();
        menu->close();
    }
    EXPECT_TRUE(script.finished());
}

TEST_F(MainWindowTest, ASecondCopyIsRefused) {
    // Holds the lock for this program folder for the whole test, as a running copy would. Letting
    // it go before FormCreate() would let the window start normally.
    platform::SingleInstance first(home.path());
    ASSERT_TRUE(first.tryLock());
    Tf_s& w = make();
    DialogScript script;
    script.expectMessage(QStringLiteral("Vorplando is al geopend"));
    // FormCreate() is called directly because start() demands the result Running. The session must
    // stay empty: the refusal comes before any login.
    EXPECT_EQ(w.FormCreate(), Tf_s::Start::Ended);
    EXPECT_TRUE(w.session().login_contractor_id.isEmpty());
}

TEST_F(MainWindowTest, WithoutANetworkTheProgramEndsBeforeAnyStatement) {
    network->setConnected(false);
    // A database that cannot be reached would say so if it were asked.
    platform::DatabaseSettings nowhere = testDb.settings();
    // A copy of the good settings with only the port changed. Nothing is expected to answer on
    // port 1, so a statement sent before the network check would bring a database error next to
    // the one scripted message.
    nowhere.port = 1;
    Tf_s& w = make(ProgramFolder::environment(nowhere));
    DialogScript script;
    script.expectInfo(QStringLiteral("Er is geen internetverbinding\nVorplando wordt gesloten"));
    // The message about the network is the single box, and the start ends without the window being
    // shown.
    EXPECT_EQ(w.FormCreate(), Tf_s::Start::Ended);
}

TEST_F(MainWindowTest, ADatabaseThatIsDownIsReportedOnceAndTheSettingsCanBeMended) {
    // The connection lives in the settings file: the settings dialog can change it.
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    const platform::DatabaseSettings& db = testDb.settings();
    platform::IniFile ini(home.file(QStringLiteral("instellingen.dat")));
    // Host, name, user and password are right and only the port is wrong, so correcting that one
    // field in the dialog is enough for the next start to succeed.
    ini.writeStrings(QStringLiteral("database"), {{QStringLiteral("host"), db.host},
                                                  {QStringLiteral("port"), QStringLiteral("1")},
                                                  {QStringLiteral("name"), db.name},
                                                  {QStringLiteral("user"), db.user},
                                                  {QStringLiteral("password"), db.password}});
    {
        // An empty environment leaves the connection to the settings file written above; with the
        // usual environment the wrong port would have no effect.
        Tf_s& w = make(QProcessEnvironment());
        DialogScript script;
        // Answers without checking the text in advance. The text is examined afterwards by its
        // first line, since what follows that line is not fixed here.
        script.answer(BoxButton::Ok);
        start(w);
        // One box for the whole start, although both the login and the lists depend on the
        // database. The joined texts in the failure message show which extra box came up.
        ASSERT_EQ(script.boxes().size(), 1u)
            << script.texts().join(QStringLiteral(" | ")).toStdString();
        const QString shown = script.boxes()[0].text;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Er is geen verbinding met de database.\n")))
            << shown.toStdString();
        EXPECT_TRUE(w.session().login_contractor_id.isEmpty());
        EXPECT_FALSE(w.projectOpen());
        // The way to the settings must stay open without a database, or the user could not correct
        // the connection from within the program.
        EXPECT_TRUE(w.menu().Instellingen1->isEnabled());
        EXPECT_TRUE(w.menu().Account1->menuAction()->isVisible());

        script
            .expectDialog<app::Tf_instellingen>([&](app::Tf_instellingen& settings) {
                EXPECT_TRUE(settings.edDatabasePort->isEnabled());
                EXPECT_EQ(settings.edDatabasePort->value(), 1);
                // Replaces port 1 by the port the test database really listens on; saving then
                // brings the notice queued after this dialog.
                settings.edDatabasePort->setValue(db.port);
                settings.menubutton_opslaan->trigger();
            })
            .expectInfo(app::Tf_instellingen::databaseNotice());
        w.menu().Instellingen1->trigger();
        EXPECT_TRUE(script.finished());
    }
    // After the restart the company is logged in.
    Tf_s& w = make(QProcessEnvironment());
    DialogScript script;
    start(w);
    EXPECT_EQ(w.session().login_contractor_id, QStringLiteral("DEMO000001"));
}

// The start shows no project grids and does not make them; when a project
// first shows its grids, every line of the double-click table reaches the
// window that does its work, as when the grids were made at start.
TEST_F(MainWindowTest, TheProjectGridsAreMadeWhenFirstShownWithEveryDoubleClick) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);
    // Searching the window's children looks for the grids without asking the window for them, so
    // the check cannot itself cause them to be made.
    EXPECT_EQ(w.findChild<requests::ProjectGridDisplay*>(), nullptr);
    EXPECT_EQ(w.TabSet1, nullptr);
    // Closing without a project, freezing and repainting need no grids.
    w.menus_instellen(false);
    w.bevriezen();
    w.refreshGrids();
    EXPECT_EQ(w.findChild<requests::ProjectGridDisplay*>(), nullptr);

    // Adds a tab named bestek, the one tab counted below, before the menus are switched to an open
    // project, which is what brings the grids into view.
    w.grid_aanmaken(QStringLiteral("bestek"));
    w.menus_instellen(true);
    auto* display = w.findChild<requests::ProjectGridDisplay*>();
    ASSERT_NE(display, nullptr);
    // The window's own accessor and the child search must agree on one display.
    EXPECT_EQ(display, w.display());
    EXPECT_TRUE(display->isVisible());
    ASSERT_NE(w.TabSet1, nullptr);
    EXPECT_TRUE(w.TabSet1->isVisible());
    EXPECT_EQ(w.TabSet1->count(), 1);
    for (const requests::DoubleClickRule& rule : requests::GridDoubleClick::rules()) {
        // Rules with the action None ask for no work and need no handler. For the others a missing
        // handler would make a double click do nothing, and rule.what names the rule in the
        // failure.
        if (rule.action != requests::GridAction::None) {
            EXPECT_TRUE(display->doubleClick().hasHandler(rule.action)) << rule.what;
        }
    }
    // The start page stays above the grids.
    ASSERT_TRUE(w.Panel1->isVisible());
    // childAt() gives the innermost widget at the centre of the start page. That may be the text
    // field or its viewport instead of the panel itself, so a descendant of the panel counts as
    // well.
    QWidget* top = w.centralWidget()->childAt(w.Panel1->geometry().center());
    EXPECT_TRUE(top == w.Panel1 || w.Panel1->isAncestorOf(top));

    w.menus_instellen(false);
    // Closing hides the grids and the tab bar but keeps them: both pointers are still used in the
    // next lines.
    EXPECT_FALSE(display->isVisible());
    EXPECT_FALSE(w.TabSet1->isVisible());
    EXPECT_TRUE(script.boxes().empty());
}

TEST_F(MainWindowTest, MenusAndToolbarFollowTheProjectState) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);
    app::MainMenu& m = w.menu();
    const QStringList withoutProject = {
        QStringLiteral("Nieuw1"),          QStringLiteral("nieuw_project_menubutton"),
        QStringLiteral("Zoeken1"),         QStringLiteral("zoek_menubutton"),
        QStringLiteral("Onlangsgeopend1"), QStringLiteral("Onderaannemers2")};
    const QStringList withProject = {QStringLiteral("Opslaan1"),
                                     QStringLiteral("opslaan_menubutton"),
                                     QStringLiteral("OpslaanAls1"),
                                     QStringLiteral("Projectverwijderen1"),
                                     QStringLiteral("Projectsluiten1"),
                                     QStringLiteral("Projectgegevens1"),
                                     QStringLiteral("Onderaannemers1"),
                                     QStringLiteral("Offertes1"),
                                     QStringLiteral("Emails1"),
                                     QStringLiteral("Selecties1"),
                                     QStringLiteral("emp2"),
                                     QStringLiteral("selecties_verwijderen_menubutton"),
                                     QStringLiteral("boom_menubutton"),
                                     QStringLiteral("adressenbestand_menubutton"),
                                     QStringLiteral("archief_menubutton"),
                                     QStringLiteral("offertes_beoordelenscherm_menubutton"),
                                     QStringLiteral("vragen_menubutton")};
    // Checks the whole menu for one state. The first list shows while no project is open and the
    // second while one is; being enabled asks more than being visible. With no project and no
    // recent ones, Onlangsgeopend1 is visible yet disabled.
    const auto expectState = [&](bool open) {
        for (const QString& name : withoutProject) {
            ASSERT_NE(m.action(name), nullptr) << name.toStdString();
            EXPECT_EQ(m.action(name)->isVisible(), !open) << name.toStdString();
            // What has no window yet stays disabled, and so does an empty
            // list of recent projects.
            const bool usable =
                m.isBuilt(m.action(name)) &&
                (name != QStringLiteral("Onlangsgeopend1") || !m.Onlangsgeopend1->isEmpty());
            EXPECT_EQ(m.action(name)->isEnabled(), !open && usable) << name.toStdString();
        }
        for (const QString& name : withProject) {
            ASSERT_NE(m.action(name), nullptr) << name.toStdString();
            EXPECT_EQ(m.action(name)->isVisible(), open) << name.toStdString();
            // What has no window yet stays disabled.
            EXPECT_EQ(m.action(name)->isEnabled(), open && m.isBuilt(m.action(name)))
                << name.toStdString();
        }
        EXPECT_EQ(m.ToolButton2->isVisible(), open);
        // The window's own answer must agree with what the menus show, since the two are set by
        // the same call.
        EXPECT_EQ(w.projectOpen(), open);
        // The toolbar button itself, not only its action, once laid out.
        QCoreApplication::processEvents();
        EXPECT_EQ(m.ToolBar1->widgetForAction(m.opslaan_menubutton)->isVisible(), open);
    };
    expectState(false);
    EXPECT_EQ(m.vorplando_sluiten->toolTip(), QStringLiteral("Vorplando sluiten"));
    EXPECT_FALSE(m.ToolButton3->isVisible());
    EXPECT_FALSE(m.Openingsscherm1->isVisible());
    EXPECT_FALSE(m.Aanvragen1->isEnabled());

    // Switches the state by hand, with no project loaded, so the test covers just the menus, the
    // toolbar and the captions.
    w.menus_instellen(true);
    w.showProjectName(QStringLiteral("School & Sporthal"));
    expectState(true);
    // The ampersand stands single in the window title and in the tooltip, unlike in menu texts,
    // where it has to be doubled to be shown.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vorplando voor project: School & Sporthal"));
    EXPECT_EQ(m.vorplando_sluiten->toolTip(),
              QStringLiteral("het project \"School & Sporthal\" sluiten"));

    // With a project open "Vorplando sluiten" closes the project, not the program.
    QSignalSpy closeProject(m.Projectsluiten1, &QAction::triggered);
    m.vorplando_sluiten->trigger();
    EXPECT_EQ(closeProject.count(), 1);
    EXPECT_TRUE(w.isVisible());

    w.menus_instellen(false);
    w.showProjectName(QString());
    expectState(false);
    m.vorplando_sluiten->trigger();
    // Still 1: with no project open the press does not go through the close-project action but
    // closes the window.
    EXPECT_EQ(closeProject.count(), 1);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, EveryCommandEitherWorksOrIsShownDisabled) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);
    app::MainMenu& m = w.menu();
    // Both states, because a command without a window must not become enabled when a project opens
    // or closes.
    for (const bool open : {false, true}) {
        w.menus_instellen(open);
        for (const QString& name : m.names()) {
            QAction* item = m.action(name);
            // Separators and items that merely open a submenu have no command of their own.
            if (item->isSeparator() || item->menu() != nullptr)
                continue;
            // An item either has a command or is marked as not built. One that is neither would
            // look usable and do nothing, so a new menu item has to get one of the two.
            EXPECT_TRUE(m.hasCommand(item) || !m.isBuilt(item)) << name.toStdString();
            if (!m.isBuilt(item)) {
                EXPECT_FALSE(item->isEnabled()) << name.toStdString();
            }
        }
    }
    // Among them the menus and buttons whose windows come later.
    for (QAction* item : {m.Bijlagentonen1->menuAction()})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    // What works stays available.
    for (QAction* item : {m.Opslaan1, m.Projectinfo2, m.Selectiesverwijderen1, m.boom_menubutton,
                          m.Aanbestedingsuitslag1, m.Uploaden1, m.Checkdownloads1})
        EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
    // The planning chart opens from its menu item.
    ASSERT_TRUE(m.Calculatieplanning1->isEnabled());
    // The windows in this test are recognised by object name. The handler has to close the window,
    // or trigger() would not come back to the test.
    script.expectDialog([](QDialog& chart) {
        EXPECT_EQ(chart.objectName(), QStringLiteral("f_calcplanning"));
        chart.reject();
    });
    m.Calculatieplanning1->trigger();
    EXPECT_TRUE(script.finished());
    // The archive of past quotes, from its menu item and its toolbar button.
    for (QAction* item : {m.onderaannemersuitarchieftoevoegen1, m.archief_menubutton}) {
        // Asserted before the trigger because a disabled QAction ignores trigger(), and the
        // scripted window would then never come.
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        script.expectDialog([](QDialog& archive) {
            EXPECT_EQ(archive.objectName(), QStringLiteral("f_archief"));
            archive.reject();
        });
        item->trigger();
        EXPECT_TRUE(script.finished());
    }
    // The question list, from its menu item and its button.
    for (QAction* item : {m.Vragenlijst1, m.vragen_menubutton}) {
        ASSERT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        script.expectDialog([](QDialog& questions) {
            EXPECT_EQ(questions.objectName(), QStringLiteral("f_vragen"));
            questions.reject();
        });
        item->trigger();
        EXPECT_TRUE(script.finished());
    }
    // The project templates, with or without a project open.
    for (const bool open : {true, false}) {
        // Open first and closed second; the same item must lead to the same window in both states.
        w.menus_instellen(open);
        ASSERT_TRUE(m.Projectonderleggeraanmaken1->isEnabled()) << open;
        script.expectDialog([](QDialog& templates) {
            EXPECT_EQ(templates.objectName(), QStringLiteral("f_onderlegger_offertebeheer"));
            templates.reject();
        });
        m.Projectonderleggeraanmaken1->trigger();
        EXPECT_TRUE(script.finished());
    }
    // So does adding a subcontractor to the address book, with no project open.
    w.menus_instellen(false);
    ASSERT_TRUE(m.Onderaannemertoevoegenaandatabase2->isEnabled());
    // The item is reached through this menu, so the menu itself has to be enabled as well;
    // checking the item alone would not show that a user can get there.
    ASSERT_TRUE(m.Bestanden1->menuAction()->isEnabled());
    script.expectDialog([](QDialog& add) {
        EXPECT_EQ(add.objectName(), QStringLiteral("f_murvelin_oa_toevoegen"));
        add.reject();
    });
    m.Onderaannemertoevoegenaandatabase2->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(MainWindowTest, TheAddressBookSearchOpensFromTheMenuAndForTheCurrentWorkPackage) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);
    app::MainMenu& m = w.menu();
    ASSERT_TRUE(m.Zoeken2->isEnabled());
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            // Tag tells the form how it was opened: 7 from this menu item, 1 further down for the
            // current work package. The button for the next activity shows only in the second
            // case.
            EXPECT_EQ(form.Tag, 7);
            EXPECT_FALSE(form.menubutton_volgende_activiteit->isVisible());
            form.reject();
        });
    m.Zoeken2->trigger();
    EXPECT_TRUE(script.finished());

    // With a project open, for its current work package.
    w.session().open_project_keyno = QStringLiteral("1");
    w.menus_instellen(true);
    w.grid_aanmaken(QStringLiteral("bestek"));
    ASSERT_TRUE(m.adressenbestand_menubutton->isEnabled());
    // There is a tab but no work package in it yet, so the button gives this message instead of
    // opening the form.
    script.expectInfo(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
    m.adressenbestand_menubutton->trigger();
    const int wp = testsupport::projectgrid::addWorkPackage(w.tabgrids, QStringLiteral("21.11.11"),
                                                            QStringLiteral("Metselwerk"));
    // The column comes first and the row second. The row of the new work package decides what the
    // form is filled with: its name goes into Edit4 and its code into the search criteria.
    w.tabgrids.setCurrentCell(project::layout::ColName, wp);
    script.expectDialog<addressbook::Tf_murvelin_searchform>(
        [](addressbook::Tf_murvelin_searchform& form) {
            EXPECT_EQ(form.Tag, 1);
            EXPECT_EQ(form.Edit4->text(), QStringLiteral("Metselwerk"));
            EXPECT_EQ(form.criteria().activities.at(0).code, QStringLiteral("21.11.11"));
            EXPECT_TRUE(form.menubutton_volgende_activiteit->isVisible());
            form.reject();
        });
    m.Onderaannemersinvoeren1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(MainWindowTest, MenuTreeCaptionsPicturesAndHints) {
    // There is no start() here: the menu tree, its captions and its pictures are complete once the
    // window is constructed.
    Tf_s& w = make();
    app::MainMenu& m = w.menu();
    struct Case {
        const char* name;
        const char* caption;
        int image; // -1: none checked
    } cases[] = {
        {"Project1", "Project", -1},
        {"Onlangsgeopend1", "Onlangs geopende projecten", -1},
        {"Vorplandosluiten1", "Vorplando sluiten", 16},
        {"otaaloverzichtoffertes1", "Totaaloverzicht project", -1},
        {"Alle_bijlagen_op_alle_tabs1", "Alle bijlagen op alle tabs (Aan/Uit)", -1},
        {"Aanvragen1", "Activiteiten op website plaatsen/aanpassen", -1},
        {"nderleggers1", "Onderleggers", -1},
        {"Monitorseletie1", "Monitor selectie", -1},
        {"emp2", "Créeer online offerteaanvraag", -1},
        {"nieuw_project_menubutton", "nieuw project", 0},
        {"zoek_menubutton", "project zoeken", 1},
        {"opslaan_menubutton", "project opslaan", 2},
        {"selecties_verwijderen_menubutton", "selecties verwijderen", 32},
        {"boom_menubutton", "uit-/inklappen", 76},
        {"adressenbestand_menubutton", "het adressenbestand openen", 43},
        {"archief_menubutton", "het archiefbestand openen", 41},
        {"offertes_beoordelenscherm_menubutton", "offertebeoordelingsscherm openen", 6},
        {"vragen_menubutton", "vragenscherm openen", 72},
        {"vorplando_sluiten", "Vorplando sluiten", 16},
    };
    for (const Case& c : cases) {
        QAction* action = m.action(QString::fromLatin1(c.name));
        ASSERT_NE(action, nullptr) << c.name;
        // The captions as shown; "&" only marks the Alt+letter.
        EXPECT_EQ(widgets::plainCaption(action->text()), QString::fromUtf8(c.caption)) << c.name;
        if (c.image >= 0) {
            // QIcon has no comparison of its own. Equal cache keys mean that the action carries a
            // copy of the image list's own icon, so the position in that list is what gets
            // checked.
            EXPECT_EQ(action->icon().cacheKey(), w.Images().icon(c.image).cacheKey()) << c.name;
        }
    }
    // Toolbar order, left to right.
    QStringList order;
    for (QAction* action : m.ToolBar1->actions())
        order << (action->objectName().isEmpty() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(order.join(QLatin1Char(' ')),
              QStringLiteral("nieuw_project_menubutton zoek_menubutton opslaan_menubutton "
                             "selecties_verwijderen_menubutton boom_menubutton - "
                             "adressenbestand_menubutton archief_menubutton "
                             "offertes_beoordelenscherm_menubutton vragen_menubutton ToolButton2 "
                             "vorplando_sluiten ToolButton3"));
}

TEST_F(MainWindowTest, TheRecentProjectsMenuShowsThreeAndDisablesTheMissing) {
    // Four entries, of which the first three count: Kantoor A&B is taken, the blank entry 1 is
    // skipped, Brug is taken, and School at number 3 falls outside. That leaves the two items
    // expected below.
    home.write(QStringLiteral("account.dat"),
               "[server_data]\r\nemail=demo@vorplando.test\r\nwachtwoord=demo\r\n"
               "[projecten]\r\n0=Kantoor A&B\r\n1=   \r\n2=Brug\r\n3=School\r\n");
    // Just Brug gets a pointer file, so it becomes the enabled item, while Kantoor A&B stays
    // listed but disabled.
    home.write(QStringLiteral("projecten/Brug/Brug.dat"), "a1-17\r\n");
    Tf_s& w = make();
    DialogScript script;
    start(w);
    const QList<QAction*> items = w.menu().Onlangsgeopend1->actions();
    ASSERT_EQ(items.size(), 2);
    // The ampersand of the project name is doubled, since Qt would otherwise take it as the mark
    // of a shortcut letter and not show it.
    EXPECT_EQ(items[0]->text(), QStringLiteral("Kantoor A&&B"));
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Brug"));
    EXPECT_TRUE(items[1]->isEnabled());
    // Compared in canonical form, because the same file can be spelled differently, for instance
    // through a symbolic link in the path.
    EXPECT_EQ(QFileInfo(items[1]->toolTip()).canonicalFilePath(),
              QFileInfo(home.file(QStringLiteral("projecten/Brug/Brug.dat"))).canonicalFilePath());
    // The item carries the full path as its data too, the same value as the tooltip, independent
    // of the escaped caption.
    EXPECT_EQ(items[1]->data().toString(), items[1]->toolTip());
    // A name that would leave the projects folder has no pointer file.
    EXPECT_TRUE(w.pointerFilePath(QStringLiteral("../Brug")).isEmpty());
}

TEST_F(MainWindowTest, StartPageLinksOpenTheBrowserOrTheMailProgram) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);
    QWidget* viewport = w.Panel1->RichEdit1->viewport();

    // The move comes first because it records the link under the pointer in link_tekst, and the
    // double click opens what is recorded there.
    QTest::mouseMove(viewport,
                     pointOver(w.Panel1->RichEdit1, QStringLiteral("www.vorplando.test")));
    EXPECT_EQ(w.Panel1->link_tekst, QStringLiteral("www.vorplando.test"));
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseDClick(viewport, Qt::LeftButton, {},
                       pointOver(w.Panel1->RichEdit1, QStringLiteral("www.vorplando.test")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("http://www.vorplando.test")));

    w.Panel1->RichEdit1MouseMove(
        pointOver(w.Panel1->RichEdit1, QStringLiteral("support@vorplando.test")));
    EXPECT_EQ(w.Panel1->link_tekst, QStringLiteral("support@vorplando.test"));
    // This handler takes no position; it works from the link the preceding move has stored.
    w.Panel1->RichEdit1DblClick();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("mailto:support@vorplando.test")));

    w.Panel1->RichEdit1MouseMove(pointOver(w.Panel1->RichEdit1, QStringLiteral("Welkom")));
    EXPECT_TRUE(w.Panel1->link_tekst.isEmpty());
    EXPECT_NE(viewport->cursor().shape(), Qt::PointingHandCursor);
    // The move onto ordinary text has emptied link_tekst, so the double click opens nothing and
    // the count stays at 2.
    w.Panel1->RichEdit1DblClick();
    EXPECT_EQ(opened.size(), 2);

    // A click on the window's free area hides the start page for good.
    QTest::mouseClick(w.centralWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(w.Panel1->isVisible());
}

TEST_F(MainWindowTest, ABrokenSettingsFileAndAHalfWrittenAccountFileDoNotStopTheProgram) {
    // Damage of several kinds: bytes that are no text, a zero byte, section headers without a
    // closing bracket, a word where a number belongs, a port too large for a 32-bit integer and an
    // SSL method out of range. The zero byte is added as an array of its own, since a C string
    // would end at it.
    home.write(QStringLiteral("instellingen.dat"),
               QByteArray("\xff\xfe", 2) + QByteArray(1, '\0') +
                   "garbage\n[Lokaal\nstandaard=nee\nmenuhoogte_getal=abc\n"
                   "[FROM]\nSMTPServerPort=99999999999\nSSLMethod=9\n[diversen");
    // Cut off in the middle of the address and without a password line, as after an interrupted
    // write. It must count as a wrong account, with the ordinary message.
    home.write(QStringLiteral("account.dat"), "[server_data]\r\nemail=demo@vorpl");
    Tf_s& w = make();
    DialogScript script;
    script.expectError(QStringLiteral("Uw accountgegevens zijn niet correct"));
    start(w);
    EXPECT_TRUE(w.session().login_contractor_id.isEmpty());
    // Nothing readable turns demo mode off, so it stays on, as at a first start.
    EXPECT_TRUE(w.menu().Emailaanvragenindemomode1->isChecked());

    script.expectDialog<app::Tf_instellingen>([](app::Tf_instellingen& settings) {
        EXPECT_TRUE(settings.RadioButton1->isChecked());
        // No usable port stored: the dialog proposes the submission port.
        EXPECT_EQ(settings.edSMTPServerPort->value(), 587);
        // The stored value 9 must not leave the box without a choice; the dialog shows this entry
        // instead.
        EXPECT_EQ(settings.cbSMTPServerSSLMethod->currentText(), QStringLiteral("sslvTLSv1"));
        settings.menubutton_scherm_sluiten->trigger();
    });
    w.menu().Instellingen1->trigger();
    EXPECT_TRUE(script.finished());
}

TEST_F(MainWindowTest, DemoModeIsWrittenAtOnceAndReadAtTheNextStart) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    {
        Tf_s& w = make();
        DialogScript script;
        start(w);
        EXPECT_TRUE(w.menu().Emailaanvragenindemomode1->isChecked());
        w.menu().Emailaanvragenindemomode1->trigger();
        EXPECT_FALSE(w.menu().Emailaanvragenindemomode1->isChecked());
        // Reads the file through a separate object while the window is still open, so a value
        // saved only on closing would be caught here.
        EXPECT_FALSE(core::SettingsFile(home.file(QStringLiteral("instellingen.dat"))).demoMode());
    }
    Tf_s& w = make();
    DialogScript script;
    start(w);
    // The new window has a new configuration and can know of the change only from the file.
    EXPECT_FALSE(w.menu().Emailaanvragenindemomode1->isChecked());
}

TEST_F(MainWindowTest, TheMonitorChoiceMovesTheWindowAndPlacesItAtTheNextStart) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    {
        Tf_s& w = make();
        DialogScript script;
        start(w);
        // With one monitor there is nothing to choose, so a message takes the place of the dialog.
        script.expectInfo(QStringLiteral("er is maar 1 monitor beschikbaar"));
        w.menu().Monitorseletie1->trigger();
        EXPECT_TRUE(script.finished());

        // Adds a monitor to the right of the first without a new window; the next opening of the
        // menu item must notice it, and the highest choice becomes 2.
        monitors << QRect(1280, 0, 1600, 900);
        script
            .expectDialog<app::Tf_monitor>([&](app::Tf_monitor& monitor) {
                EXPECT_EQ(monitor.windowTitle(), QStringLiteral("monitor selectie"));
                EXPECT_EQ(monitor.SpinEdit1->maximum(), 2);
                monitor.SpinEdit1->setValue(2);
                // Checked inside the dialog and before saving: changing the number already moves
                // the window. Choices count from 1, so 2 stands for monitors[1].
                EXPECT_EQ(app::windowFrame(w), monitors[1]) << "the move takes effect at once";
                monitor.menubutton_opslaan->trigger();
            })
            .expectInfo(app::Tf_monitor::restartNotice());
        w.menu().Monitorseletie1->trigger();
        EXPECT_TRUE(script.finished());
    }
    {
        Tf_s& w = make();
        DialogScript script;
        start(w);
        // The saved choice places the window on the second monitor at a new start, with no dialog
        // involved.
        EXPECT_EQ(app::windowFrame(w), monitors[1]);
        script
            .expectDialog<app::Tf_monitor>(
                [](app::Tf_monitor& monitor) { monitor.verwijderen_menubutton->trigger(); })
            .expectInfo(app::Tf_monitor::restartNotice());
        w.menu().Monitorseletie1->trigger();
    }
    Tf_s& w = make();
    DialogScript script;
    start(w);
    EXPECT_EQ(app::windowFrame(w), monitors[0]);

    // A stored place on a monitor that is gone falls back to the first.
    core::SettingsFile(home.file(QStringLiteral("instellingen.dat")))
        .writeWindowBounds(QRect(5000, 0, 800, 600));
    // This make() destroys the window that w refers to, so from here on just again may be used.
    // The script declared above serves this start too.
    Tf_s& again = make();
    start(again);
    EXPECT_EQ(app::windowFrame(again), monitors[0]);
}

// A monitor whose work area is smaller than its screen (a panel along the
// top): the window's frame lies inside the work area at every start, also
// when the stored place hangs over its edges.
TEST_F(MainWindowTest, TheWindowStartsInsideTheWorkAreaOfItsMonitor) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    // Covers 40 to 1000 from top to bottom, as below a panel of 40. The second area lies to the
    // right, from 1600 to 2880.
    const QRect area(0, 40, 1600, 960);
    const QRect second(1600, 0, 1280, 1000);
    monitors = {area, second};
    struct Case {
        const char* stored; // the [Position] section; empty: none
        // Worked out by hand. Top 900 with height 600 would end at 1500, so the window moves up to
        // 1000 - 600 = 400. Left 2500 with width 800 would end at 3300, so it becomes 2880 - 800 =
        // 2080, and top -50 becomes 0. A place larger than the area shrinks to it: height 1000
        // becomes 960.
        QRect expected;
    } cases[] = {
        {"", area},
        {"Left=0\nTop=0\nWidth=1600\nHeight=1000\n", area},
        {"Left=1000\nTop=900\nWidth=500\nHeight=600\n", QRect(1000, 400, 500, 600)},
        {"Left=-300\nTop=-200\nWidth=3000\nHeight=2000\n", area},
        {"Left=100\nTop=100\nWidth=800\nHeight=600\n", QRect(100, 100, 800, 600)},
        {"Left=2500\nTop=-50\nWidth=800\nHeight=600\n", QRect(2080, 0, 800, 600)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each round rewrites the whole file, so nothing the previous window stored carries over;
        // the first case leaves it empty.
        home.write(QStringLiteral("instellingen.dat"),
                   *c.stored ? QByteArray("[Position]\n") + c.stored : QByteArray());
        Tf_s& w = make();
        DialogScript script;
        start(w);
        EXPECT_EQ(app::windowFrame(w), c.expected);
    }
}

TEST_F(MainWindowTest, HelpAndInfo) {
    Tf_s& w = make();
    DialogScript script;
    // The program folder has no help page yet, so the menu item gives a message and nothing is
    // opened.
    script.expectInfo(widgets::HelpService::noHelpMessage());
    w.menu().Help2->trigger();
    EXPECT_TRUE(opened.isEmpty());

    home.write(QStringLiteral("help/100.html"), "<html>help</html>");
    // The same window finds the page written a moment ago, so its presence is looked up at each
    // request and not remembered from the first.
    w.menu().Help2->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), QStringLiteral("100.html"));

    script.expectDialog<app::Tf_aboutbox>([](app::Tf_aboutbox& about) {
        EXPECT_EQ(about.windowTitle(), QStringLiteral("infoscherm"));
        EXPECT_EQ(about.ProductName->text(), QStringLiteral("Vorplando"));
        about.OKButton->click();
    });
    w.menu().Info1->trigger();
    // One dialog in the whole test: the message about missing help was a plain box and is not
    // listed here.
    EXPECT_EQ(script.dialogs(), QStringList{QStringLiteral("app::Tf_aboutbox")});
}

TEST_F(MainWindowTest, SharedHelpers) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);

    // The archive check and its message.
    script.expectInfo(QStringLiteral("er zijn nog geen projecten in het archief ingevoerd"));
    // No archived project yet, so the check itself shows the message and returns false; callers
    // need not add a message of their own.
    EXPECT_FALSE(w.archief_controleren());
    // The row belongs to contractor 1, the key of the account logged in above. Changing the
    // session key to 2 afterwards makes the same row invisible to the check.
    testDb.db().execute(QStringLiteral(
        "insert into plivtor_projects (contractor_keyno, project_name) values (1, \"Brug\")"));
    EXPECT_TRUE(w.archief_controleren());
    // Another company's projects do not count.
    w.session().login_contractor_keyno = QStringLiteral("2");
    script.expectInfo(QStringLiteral("er zijn nog geen projecten in het archief ingevoerd"));
    EXPECT_FALSE(w.archief_controleren());

    // Mail events.
    EXPECT_TRUE(w.CallBack(QStringLiteral("Start Send")));
    EXPECT_TRUE(w.CallBack(QStringLiteral("smtp: \"a@b.nl\": Ok")));
    EXPECT_EQ(w.ok_teller, 1);
    EXPECT_FALSE(w.session().mail_klaar);
    w.Done(core::TMailResult{});
    EXPECT_TRUE(w.session().mail_klaar);

    // The questions answer "yes" only to Yes; the grids' display stays locked
    // while a box is up.
    w.grid_aanmaken(QStringLiteral("bestek"));
    QWidget* grids = w.display();
    ASSERT_NE(grids, nullptr);
    bool lockedDuringBox = false;
    // Takes the place of the script's handler for a while, because the lock exists only while the
    // box is up and has to be sampled at that moment. The earlier handler is kept and must be put
    // back before the script is used again.
    platform::Dialogs::BoxHandler previous =
        platform::Dialogs::setBoxHandler([&](const platform::MessageBoxRecord& box) {
            lockedDuringBox = !grids->updatesEnabled();
            return box.kind == platform::BoxKind::Question ? BoxButton::Yes : BoxButton::Ok;
        });
    EXPECT_EQ(w.informatie_vraag(QStringLiteral("doorgaan?")), QStringLiteral("yes"));
    EXPECT_TRUE(lockedDuringBox);
    EXPECT_TRUE(grids->updatesEnabled());
    lockedDuringBox = false;
    w.informatie(QStringLiteral("let op"));
    EXPECT_TRUE(lockedDuringBox);
    EXPECT_TRUE(grids->updatesEnabled());
    // The plain box leaves the grids alone.
    w.info(QStringLiteral("let op"));
    // The flag was still true from the box before, so false here shows both that the handler ran
    // and that this box left the grids unlocked.
    EXPECT_FALSE(lockedDuringBox);
    platform::Dialogs::setBoxHandler(previous);
    // A box closed without a choice counts as no, just like any answer other than Yes.
    script.expectBox(platform::BoxKind::Question, QStringLiteral("doorgaan?"), BoxButton::None);
    EXPECT_EQ(w.info_vraag(QStringLiteral("doorgaan?")), QStringLiteral("no"));

    // Freezing only touches the grids while a project is open.
    w.bevriezen();
    EXPECT_TRUE(grids->updatesEnabled());
    w.menus_instellen(true);
    w.bevriezen();
    EXPECT_FALSE(grids->updatesEnabled());
    w.ontdooien();
    EXPECT_TRUE(grids->updatesEnabled());
    w.Projectsluiten1Click();
    // Closing the project empties the grid data as well as changing the menus.
    EXPECT_TRUE(w.tabgrids.isEmpty());

    // Without a network new projects and uploads are refused with a message.
    network->setConnected(false);
    script.expectInfo(QStringLiteral(
        "Er is geen internetverbinding\nU kunt geen nieuwe projecten aanmaken en bestanden "
        "uploaden"));
    EXPECT_FALSE(w.IsConnectedToInternet());
    network->setConnected(true);
    // With the network back the answer is true and no message is scripted, so a box here would be
    // unexpected.
    EXPECT_TRUE(w.IsConnectedToInternet());
}

TEST_F(MainWindowTest, TheTemplateListsComeFromTheTemplateFolder) {
    // The marker [bijlagen] in the text decides which list a template joins, not its file name.
    // The extension counts in upper or lower case, names are listed in lower case, and
    // notities.doc is left out in spite of its marker.
    home.write(QStringLiteral("onderleggers/Aanvraag Met Bijlagen.txt"),
               "f1`ansi Zie [bijlagen] voor de stukken");
    home.write(QStringLiteral("onderleggers/herinnering.TXT"), "f1`ansi Geen stukken");
    home.write(QStringLiteral("onderleggers/notities.doc"), "[bijlagen]");
    Tf_s& w = make();
    DialogScript script;
    // No account is written in this test, so the start brings the account error; it is of no
    // interest here and gets an Ok.
    script.allowOtherBoxes(BoxButton::Ok);
    start(w);
    // Each list begins with an entry of its own, one space and a question mark here and two spaces
    // in the other, so the templates start at the second place.
    EXPECT_EQ(w.bijlagen_listbox,
              (QStringList{QStringLiteral(" ?"), QStringLiteral("aanvraag met bijlagen.txt")}));
    EXPECT_EQ(w.geen_bijlagen_listbox,
              (QStringList{QStringLiteral("  ?"), QStringLiteral("herinnering.txt")}));
}

TEST_F(MainWindowTest, TheTemplateEditorAndTheMailChangeOpenFromTheirMenus) {
    home.writeLogin(QStringLiteral("demo@vorplando.test"), QStringLiteral("demo"));
    Tf_s& w = make();
    DialogScript script;
    start(w);
    app::MainMenu& m = w.menu();
    // With no templates in the folder, just the fixed first entry is there; it is the state the
    // later comparison starts from.
    EXPECT_EQ(w.geen_bijlagen_listbox, QStringList{QStringLiteral("  ?")});

    // "E-mail onderleggers", with or without a project; a template stored
    // meanwhile is in the lists and the E-mails menu at once.
    ASSERT_TRUE(m.Onderleggers1->isEnabled());
    script.expectDialog<requests::Tf_onderlegger>([this](requests::Tf_onderlegger& editor) {
        // Written while the editor is open, as if the user had saved it there. The lists must be
        // read again once the editor closes, even when it is left by reject().
        home.write(QStringLiteral("onderleggers/herinnering.txt"), "f1`ansi Geen stukken");
        editor.reject();
    });
    m.Onderleggers1->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(w.geen_bijlagen_listbox,
              (QStringList{QStringLiteral("  ?"), QStringLiteral("herinnering.txt")}));
    QStringList offered;
    // The menu is built from the same templates; checking it separately catches a refresh that
    // updates the lists and forgets the menu.
    for (const QAction* item : m.Emailtoevoegenzonderbijlagen1->actions())
        offered << item->text();
    EXPECT_TRUE(offered.contains(QStringLiteral("herinnering.txt")))
        << offered.join(u',').toStdString();

    // "E-mail(s) aanpassen" on the unsent mail at the cursor.
    home.write(QStringLiteral("onderleggers/aanvraag.txt"), "f1`ansi Zie [bijlagen]");
    // Key, menus and tab make up the open project; the rows below are added to its grid data
    // directly, without loading a project.
    w.session().open_project_keyno = QStringLiteral("1");
    w.menus_instellen(true);
    w.grid_aanmaken(QStringLiteral("bestek"));
    using namespace testsupport::projectgrid;
    // Builds three levels, work package, subcontractor and mail. Each call returns the row it
    // added, which is the parent for the next, so the order is fixed.
    const int wp =
        addWorkPackage(w.tabgrids, QStringLiteral("21.11.11"), QStringLiteral("Metselwerk"));
    const int sub =
        addSubcontractor(w.tabgrids, wp, QStringLiteral("e1"), QStringLiteral("Bouw BV"));
    const int mail =
        addEmail(w.tabgrids, sub, QStringLiteral("abo"), {}, QStringLiteral("aanvraag.txt"));
    // The command works on the row at the cursor, here the mail; the same command on the
    // subcontractor's row further down gives a message and no window.
    w.tabgrids.setCurrentCell(project::layout::ColName, mail);
    ASSERT_TRUE(m.Emailwijzigen1->isEnabled());
    script.expectDialog<requests::Tf_aanvraag_wijzigen>(
        [](requests::Tf_aanvraag_wijzigen& change) { change.reject(); });
    m.Emailwijzigen1->trigger();
    EXPECT_TRUE(script.finished());
    // A row that is no mail says so.
    w.tabgrids.setCurrentCell(project::layout::ColName, sub);
    script.expectInfo(QStringLiteral("dit is geen e-mailregel"));
    m.Emailwijzigen1->trigger();
    EXPECT_TRUE(script.finished());
}

} // namespace
