/*
 * Runs the main window: it starts the program in stages, connects menu and toolbar commands to
 * their handlers, and holds the session, database and project grids they share. The constructor
 * builds menus, central area and commands; FormCreate then checks for a second copy and for
 * internet, and logs in; FormActivate finishes once the window is shown or activated. Most
 * subsystem commands live in classes made by connectCommands, which call back into this window.
 * The grid display and the project information window are built at first use. Whether a project is
 * open is read from the menu, so menus_instellen has to run before anything that asks projectOpen.
 */
#include "app/u_s.h"

#include "app/AddressBookCommands.h"
#include "app/AttachmentCommands.h"
#include "app/ComparisonCommands.h"
#include "app/ProgramCommands.h"
#include "app/ProjectCloseGuard.h"
#include "app/RequestCommands.h"
#include "app/RequestMailCommands.h"
#include "app/TenderCommands.h"
#include "comparison/sheet/ComparisonStore.h"

#include "app/Application.h"
#include "app/PaintHolds.h"
#include "app/StartPage.h"
#include "app/StartPagePanel.h"
#include "app/u_monitor.h"
#include "app/u_onderlegger_offertebeheer.h"
#include "app/u_openingsscherm.h"
#include "app/u_projectinfo.h"
#include "app/u_sprint.h"
#include "core/AccountFile.h"
#include "core/AccountStore.h"
#include "core/Configuration.h"
#include "core/NameRules.h"
#include "core/SettingsFile.h"
#include "core/TemplateLists.h"
#include "platform/Connectivity.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/SingleInstance.h"
#include "project/AttachmentMarking.h"
#include "project/ProjectFolder.h"
#include "project/ProjectGridRules.h"
#include "project/ProjectStore.h"
#include "requests/DocumentTabBar.h"
#include "requests/ProjectGridDisplay.h"
#include "widgets/MenuCaption.h"
#include "widgets/MenuHeight.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

using platform::Dialogs;

namespace app {

namespace {

// Without a screen primaryScreen returns null, and 1920 by 1080 is used so that project_ still
// gets a usable size.
QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1920, 1080);
}

} // namespace

// Builds the window without logging in or reading lists, which FormCreate and FormActivate do. The
// parameter services has been moved from, so the body has to use services_.
Tf_s::Tf_s(const core::Configuration& config, Services services, QWidget* parent)
    : QMainWindow(parent), project_(session_, primaryScreenSize()), tabgrids(project_.tabgrids),
      mirror(project_.mirror), idgrid(project_.idgrid), config_(config),
      services_(std::move(services)), db_(std::make_unique<platform::Database>(config_.database())),
      help_(config_.subfolder(QStringLiteral("help")), services_.shell) {
    // Fills in the system check when the caller supplied none, so later code can call connectivity
    // without testing for null.
    if (!services_.connectivity)
        services_.connectivity = std::make_shared<platform::SystemConnectivity>();
    setObjectName(QStringLiteral("f_s"));
    setWindowTitle(QStringLiteral("Vorplando"));
    setWindowIcon(images_.icon(76));
    resize(1024, 700);
    // The order of these three steps is fixed: connectCommands uses menu_ and hands *marking_,
    // made in buildCentralArea, to RequestMailCommands.
    timed("menus and toolbar", [this] { menu_ = std::make_unique<MainMenu>(*this, images_); });
    timed("central area", [this] { buildCentralArea(); });
    timed("commands", [this] { connectCommands(); });
}

void Tf_s::oa_toevoegen(int mode, addressbook::SearchCallers callers) {
    addressBookCommands_->oa_toevoegen(mode, std::move(callers));
}

Tf_s::~Tf_s() {
    // The display and the tab bar look at the grids: they go first.
    delete display_;
    // As children of the central widget both would otherwise be deleted by the base class, after
    // the members of this class are gone. When the grids were never built the pointers are null
    // and delete does nothing.
    delete TabSet1;
    // The information window was given *db_ and session_, so it is destroyed while those still
    // exist.
    projectinfo_.reset();
}

// Runs one step and appends its duration in nanoseconds to startupTimes_. The step runs at once on
// the calling thread, so lambdas may capture locals by reference.
void Tf_s::timed(const char* step, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    struct Record {
        std::vector<StepTime>& times;
        const char* step;
        QElapsedTimer& timer;
        // Writing the time in a destructor records a step that throws as well; the exception then
        // goes on to the caller.
        ~Record() { times.push_back({QString::fromLatin1(step), timer.nsecsElapsed()}); }
    } record{startupTimes_, step, timer};
    work();
}

void Tf_s::buildCentralArea() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    // Lets eventFilter see mouse presses on the empty area, which hide the start page.
    central->installEventFilter(this);
    setCentralWidget(central);

    Panel1 = new StartPagePanel(services_.shell, central);

    marking_ = std::make_unique<project::AttachmentMarking>(tabgrids);
    // marking_ gets functions instead of values because the chosen template and the open project
    // change during the run; each call reads what holds at that moment.
    marking_->setTemplateSource([this] { return emailonderlegger(); });
    marking_->setInform([this](const QString& text) { informatie(text); });
    marking_->setPortal(db_.get(), [this] { return session_.open_project_keyno; });
}

// Builds the grids at the first call and returns the same display afterwards. Code that must not
// cause the building, such as refreshGrids, tests display_ itself.
requests::ProjectGridDisplay* Tf_s::display() {
    if (!display_)
        buildProjectGrids();
    return display_;
}

// Needs the command objects from connectCommands, as it dereferences four of them to connect the
// double-clicks. display() calls it while display_ is null, so the central widget gets its layout
// once.
void Tf_s::buildProjectGrids() {
    QWidget* central = centralWidget();
    display_ = new requests::ProjectGridDisplay(tabgrids, *marking_, central);
    display_->setPictures(
        [this](requests::GridPicture p) { return images_.gridPicture(static_cast<int>(p)); });
    display_->setImages(images_.icons());
    display_->setShell(services_.shell);
    display_->setMainWindow(this);
    TabSet1 = new requests::DocumentTabBar(tabgrids, central);
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setImages(images_.icons());

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(display_, 1);
    layout->addWidget(TabSet1);
    // Both stay hidden until menus_instellen(true) shows them.
    display_->hide();
    TabSet1->hide();
    display_->setSavedCursor(opgeslagen_cursor.shape());
    // The start page stays above the grids.
    Panel1->raise();

    // The double-clicks whose work lies in the other windows.
    requests::GridDoubleClick& doubleClick = display_->doubleClick();
    addressBookCommands_->connectGrids(doubleClick);
    requestMailCommands_->connectGrids(doubleClick);
    attachmentCommands_->connectGrids(doubleClick);
    comparisonCommands_->connectGrids(doubleClick);
}

// Connects the menu items and creates the command objects. Handlers such as Project1Click and
// maak_projectenmenu rely on programCommands_ and closeGuard_, which are set here.
void Tf_s::connectCommands() {
    MainMenu& m = *menu_;
    // With an account, Project1Click runs before the menu appears, so the recent projects in it
    // are fresh. Without one, the timer waits until the menu has popped up, because during
    // aboutToShow there is nothing to close yet.
    connect(m.Project1, &QMenu::aboutToShow, this, [this] {
        if (session_.loggedIn()) {
            Project1Click();
            return;
        }
        // Without an account the menu gives way to the account window.
        QTimer::singleShot(0, this, [this] {
            menu_->Project1->close();
            Project1Click();
        });
    });
    for (QMenu* menu : {m.nderleggers1, m.Bestanden1, m.Onderaannemers2, m.Account1, m.Help1})
        connect(menu, &QMenu::aboutToShow, this, &Tf_s::FormClick);

    // The inner lambda keeps this and the member pointer by value and leaves out m, which is local
    // to connectCommands, so it stays valid for later clicks.
    const auto on = [this, &m](QAction* item, void (Tf_s::*run)()) {
        m.command(item, this, [this, run] { (this->*run)(); });
    };
    programCommands_ = std::make_unique<ProgramCommands>(m, *this);
    // The commands that close, open or delete the open project wait for the
    // work that records its results in it (mails under way, an upload); those
    // that close it ask first when it holds unsaved work.
    closeGuard_ = new ProjectCloseGuard(*this);
    // closes selects the check: true asks mayClose, false asks commandMayRun, and a refusal drops
    // the command. Zoeken1 passes true, for example, and OpslaanAls1 false.
    const auto onProject = [this, &m](QAction* item, void (Tf_s::*run)(), bool closes) {
        m.command(item, this, [this, run, closes] {
            if (closes ? closeGuard_->mayClose() : closeGuard_->commandMayRun())
                (this->*run)();
        });
    };
    // With a project open this closes the project, which asks then.
    onProject(m.Vorplandosluiten1, &Tf_s::Vorplandosluiten1Click, false);

    // The project commands.
    onProject(m.Nieuw1, &Tf_s::Nieuw1Click, true);
    onProject(m.Zoeken1, &Tf_s::Zoeken1Click, true);
    // Saving goes through without asking closeGuard_.
    m.command(m.Opslaan1, this, [this] { Opslaan1Click(); });
    onProject(m.OpslaanAls1, &Tf_s::OpslaanAls1Click, false);
    onProject(m.Projectverwijderen1, &Tf_s::Projectverwijderen1Click, false);
    onProject(m.Projectsluiten1, &Tf_s::Projectsluiten1Click, true);
    on(m.Projectinfo2, &Tf_s::Projectinfo2Click);
    on(m.Selectiesverwijderen1, &Tf_s::Selectiesverwijderen1Click);
    m.command(m.Projectonderleggeraanmaken1, this, [this] {
        // The template's subcontractors come from the address-book search.
        const auto search = [this](platform::StringGrid& oagrid, const QString& code,
                                   const QString& description) {
            // The search receives a pointer to the template window's grid, not a copy, so that
            // grid has to outlive the search.
            addressbook::SearchCallers callers;
            callers.templateGrid = &oagrid;
            callers.templateCode = code;
            callers.templateActivity = description;
            addressBookCommands_->oa_toevoegen(4, std::move(callers));
        };
        Tf_onderlegger_offertebeheer f_onderlegger_offertebeheer(*this, search, this);
        platform::Dialogs::execModal(f_onderlegger_offertebeheer);
    });
    m.command(m.ToolButton3, this, [this] { ToolButton3Click(); });
    // A result of 1 reads the start page back from the database and shows it; after another
    // result, or without a row, Panel1 stays as it was.
    m.command(m.Openingsscherm1, this, [this] {
        Tf_openingsscherm f_openingsscherm(*this, this);
        if (platform::Dialogs::execModal(f_openingsscherm) == 1)
            if (const std::optional<StartPageRow> row = readStartPage(*db_))
                Panel1->showStartPage(row->tekst, row->kleur);
    });

    // The commands of the subsystems, each in its own class.
    addressBookCommands_ = std::make_unique<AddressBookCommands>(m, *this, this);
    requestCommands_ = std::make_unique<RequestCommands>(m, *this);
    requestMailCommands_ = std::make_unique<RequestMailCommands>(m, *this, *marking_, this);
    // Project code reaches the mail commands through this hook. The lambda looks up
    // requestMailCommands_ when it is called.
    projectHooks.Downloadsaktualiseren1Click = [this] {
        requestMailCommands_->Downloadsaktualiseren1Click();
    };
    attachmentCommands_ = std::make_unique<AttachmentCommands>(m, *this);
    comparisonCommands_ = std::make_unique<ComparisonCommands>(m, *this);
    // A project that opens, or a changed subcontractor name, refreshes the
    // stored comparison unseen.
    projectHooks.spiegel_verversen = [this](int mirrorRow) {
        comparison::refreshNames(project_, mirrorRow);
    };
    tenderCommands_ = std::make_unique<TenderCommands>(m, *this, this);

    // Each toolbar button does what its menu item does, whichever code
    // connects the item.
    m.forward(m.nieuw_project_menubutton, m.Nieuw1);
    // trigger runs the menu item's own command, so the closeGuard_ check applies to the button
    // too. The start page is hidden first.
    m.command(m.zoek_menubutton, this, [this] {
        FormClick();
        menu_->Zoeken1->trigger();
    });
    m.forward(m.opslaan_menubutton, m.Opslaan1);
    m.forward(m.selecties_verwijderen_menubutton, m.Selectiesverwijderen1);
    on(m.boom_menubutton, &Tf_s::boom_menubuttonClick);
    m.forward(m.adressenbestand_menubutton, m.Onderaannemersinvoeren1);
    m.forward(m.archief_menubutton, m.onderaannemersuitarchieftoevoegen1);
    m.forward(m.offertes_beoordelenscherm_menubutton, m.Offertesbeoordelen1);
    m.forward(m.vragen_menubutton, m.Vragenlijst1);
    m.forward(m.vorplando_sluiten, m.Vorplandosluiten1);
}

// Returns Ended when another copy holds the lock or there is no internet. An exception in a later
// step is reported, the steps after it are skipped, and the result is still Running.
Tf_s::Start Tf_s::FormCreate() {
    try {
        boomstand = 1;
        session_.mail_klaar = false;
        opgeslagen_cursor = cursor();
        // Usually there is no display yet; buildProjectGrids then passes on the cursor stored
        // here.
        if (display_)
            display_->setSavedCursor(opgeslagen_cursor.shape());
        Panel1->opgeslagen_cursor = opgeslagen_cursor;
        Panel1->link_tekst.clear();

        bool refused = false;
        timed("single instance", [&] {
            // instance_ is a member, so the lock object lives on after this step.
            instance_ = std::make_unique<platform::SingleInstance>(config_.programFolder());
            // A folder that cannot hold the lock says nothing of another copy.
            refused = !instance_->tryLock() &&
                      instance_->failure() == platform::SingleInstance::Failure::HeldByAnother;
        });
        if (refused) {
            Dialogs::showMessage(QStringLiteral("Vorplando is al geopend"));
            return Start::Ended;
        }

        menu_->Nieuw1->setEnabled(true);
        menu_->setEnabled(menu_->Onlangsgeopend1->menuAction(), !menu_->Onlangsgeopend1->isEmpty());

        // Checked before the first step that uses the database, so that a missing connection gives
        // one clear message and ends the start.
        bool connected = false;
        timed("internet check", [&] { connected = services_.connectivity->isConnected(); });
        if (!connected) {
            Dialogs::info(
                QStringLiteral("Er is geen internetverbinding\n\rVorplando wordt gesloten"));
            return Start::Ended;
        }

        timed("menu drawing", [this] { ProcessMenu(menuBar()); });
        // If the database cannot be reached, login throws and the remaining steps, from the
        // template lists to the start page, do not run.
        timed("account login", [this] { login(); });
        timed("template lists", [this] { lees_onderleggers_in(); });
        timed("recent projects", [this] { maak_projectenmenu(); });
        timed("demo mode", [this] {
            menu_->Emailaanvragenindemomode1->setChecked(
                core::SettingsFile(config_.settingsFile()).demoMode());
        });
        session_.open_project_keyno.clear();
        timed("start page", [this] {
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // Half of the spare width goes to the left and 0.3 of the spare height above. On a
            // 1920 by 1080 screen a panel of 800 by 600 comes at x = 1120 * 0.5 = 560 and y = 480
            // * 0.3 = 144.
            Panel1->move(int(std::lround((screen.width() - Panel1->width()) * 0.5)),
                         int(std::lround((screen.height() - Panel1->height()) * 0.3)));
            if (const std::optional<StartPageRow> row = readStartPage(*db_))
                Panel1->showStartPage(row->tekst, row->kleur);
        });
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
    return Start::Running;
}

// Copies the account's data into session_. When no account matches, the contractor id and key are
// emptied.
void Tf_s::login() {
    const core::AccountFile::Login login = core::AccountFile(config_.accountFile()).login();
    try {
        if (const auto company = core::AccountStore(*db_).login(login)) {
            session_.login_contractor_id = company->contractor_id;
            session_.login_contractor_keyno = company->contractor_keyno;
            session_.login_murvelin_email = company->murvelin_email;
            session_.login_murvelin_password = company->murvelin_password;
        } else {
            session_.login_contractor_id.clear();
            session_.login_contractor_keyno.clear();
        }
    } catch (const platform::DatabaseError&) {
        // Set before the exception travels on to FormCreate, which reports it. FormActivate reads
        // the flag and leaves out its own database steps.
        databaseUnreachable_ = true;
        throw;
    }
}

// The base class handles the event first. When both a show and an activation arrive, FormActivate
// runs for the first and returns at once for the second.
bool Tf_s::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !activated_)
        FormActivate();
    // Without a window manager (a kiosk, a remote session) the window may
    // never be activated; it still gets its bounds and its lists once shown.
    if (event->type() == QEvent::Show && !activated_)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    return handled;
}

void Tf_s::FormActivate() {
    if (activated_)
        return;
    // Set before the work starts, because a message box opened below can deactivate and reactivate
    // the window, which would otherwise start everything again.
    activated_ = true;
    try {
        timed("window bounds", [this] { applyWindowBounds(); });
        // One message about a database that cannot be reached is enough.
        if (!databaseUnreachable_)
            timed("building and tender types", [this] { readProjectChoices(); });
        // Puts the menus in the state without a project; as no display exists yet at a normal
        // start, this does not build the grids.
        timed("menu state", [this] { menus_instellen(false); });
        if (!databaseUnreachable_)
            timed("account check", [this] { accountCheck(); });
    } catch (const std::exception& failure) {
        reportFailure(failure);
    }
}

// Uses the supplied source of areas when there is one. Otherwise the primary screen comes first
// and the others follow, so code that takes the first area gets the primary one.
QList<QRect> Tf_s::workAreas() const {
    if (services_.workAreas)
        return services_.workAreas();
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    return areas;
}

// The stored bounds are fitted into the present work areas before use, as the screens may have
// changed since they were saved.
void Tf_s::applyWindowBounds() {
    const QList<QRect> areas = workAreas();
    placeWindowFrame(
        *this,
        pullIntoWorkArea(core::SettingsFile(config_.settingsFile()).startBounds(areas), areas));
}

// Appends to both lists without emptying them, so a second call would double the entries.
// FormActivate runs it once.
void Tf_s::readProjectChoices() {
    platform::Query q(*db_);
    q << QStringLiteral("select * from `plivtor_buildingtypes`");
    q.open();
    for (q.first(); !q.eof(); q.next())
        buildingTypes << q.field(QStringLiteral("buildingtypes"));
    q.clear();
    q << QStringLiteral("select * from `plivtor_tendertypes`");
    q.open();
    for (q.first(); !q.eof(); q.next())
        tenderTypes << q.field(QStringLiteral("tendertype"));
    // An information window that already exists was made with empty lists and gets the types now;
    // one made later receives them in f_projectinfo.
    if (projectinfo_)
        projectinfo_->voeg_typen_toe(buildingTypes, tenderTypes);
}

// Handles its own exceptions, so a failed check shows a message and does not stop the start. The
// stored key is then empty, as it is when the account is not found.
void Tf_s::accountCheck() {
    QString keyno;
    try {
        const auto found =
            core::AccountStore(*db_).checkKeyno(core::AccountFile(config_.accountFile()).login());
        if (found)
            keyno = *found;
        else
            Dialogs::error(QStringLiteral("Uw accountgegevens zijn niet correct"));
    } catch (const std::exception& failure) {
        Dialogs::showMessage(describeFailure(failure));
    }
    session_.check_contractor_keyno = keyno;
}

void Tf_s::info(const QString& text) {
    Dialogs::info(text);
}

// Unlike info, this holds the painting of the grid display while the message is open, provided
// there is a current grid. The lock ends when the function returns, after the dialog has closed.
void Tf_s::informatie(const QString& text) {
    QList<QWidget*> current;
    if (get_tempgrid() && display_)
        current << display_;
    const PaintLock lock(current);
    Dialogs::info(text);
}

QString Tf_s::info_vraag(const QString& text) {
    return Dialogs::question(text);
}

QString Tf_s::informatie_vraag(const QString& text) {
    return informatie_vraag(text, platform::BoxButton::Yes);
}

// Tests for the presence of grids and not for a current one, as informatie does. The shorter
// overload passes Yes as enter.
QString Tf_s::informatie_vraag(const QString& text, platform::BoxButton enter) {
    QList<QWidget*> all;
    if (!tabgrids.isEmpty() && display_)
        all << display_;
    const PaintLock lock(all);
    return Dialogs::question(text, enter);
}

// Pairs with ontdooien. Both test the same conditions, so the project has to be open, with its
// grids present, at both calls.
void Tf_s::bevriezen() {
    if (projectOpen() && !tabgrids.isEmpty())
        LockControl(display_, true);
}

void Tf_s::ontdooien() {
    if (projectOpen() && !tabgrids.isEmpty())
        LockControl(display_, false);
}

// --- the project grids -----------------------------------------------------------

platform::StringGrid* Tf_s::get_tempgrid() const {
    return tabgrids.get_tempgrid();
}

platform::StringGrid& Tf_s::grid_aanmaken(const QString& name) {
    const PaintLock lock(this);
    return tabgrids.grid_aanmaken(name);
}

void Tf_s::voeg_gridrow_toe() {
    tabgrids.voeg_gridrow_toe();
}

void Tf_s::voeg_gridkol_toe(platform::StringGrid& grid) {
    project::ProjectGrids::voeg_gridkol_toe(grid);
}

void Tf_s::x_procedure(platform::StringGrid& grid, int col, int row) {
    marking_->x_procedure(grid, col, row);
}

// A negative answer from the rules is raised to 0, and a missing grid gives 0 too, so the caller
// cannot tell these cases apart.
int Tf_s::get_aktrow(int row) const {
    const platform::StringGrid* grid = get_tempgrid();
    // 0 when the row belongs to no work package.
    return grid ? std::max(0, project::ProjectGridRules::workPackageRowOf(*grid, row)) : 0;
}

bool Tf_s::selecties() const {
    const platform::StringGrid* grid = get_tempgrid();
    return grid && project::ProjectGridRules::hasSelections(*grid);
}

// Returns false as long as connectCommands has not yet made the attachment commands.
bool Tf_s::Uploaden1Click() {
    return attachmentCommands_ && attachmentCommands_->Uploaden1Click();
}

void Tf_s::Selectiesverwijderen1Click() {
    tabgrids.clearSelections();
    refreshGrids();
}

void Tf_s::boom_menubuttonClick() {
    display()->boom_menubuttonClick();
}

// A template is known by the tool tip of its menu item. The first checked item counts, and the
// result is empty when none is checked.
QString Tf_s::emailonderlegger() const {
    for (QAction* item : menu_->Emailkoppelenmetbijlagen1->actions())
        if (item->isCheckable() && item->isChecked())
            return item->toolTip();
    return {};
}

// Counterpart of emailonderlegger. An empty hint unchecks every checkable item, even one whose
// tool tip is empty, because isEmpty is tested first.
void Tf_s::kies_emailonderlegger(const QString& hint) {
    for (QAction* item : menu_->Emailkoppelenmetbijlagen1->actions())
        if (item->isCheckable())
            item->setChecked(!hint.isEmpty() && item->toolTip() == hint);
}

// Creates the information window if needed, so the data can be read without the user having opened
// it.
project::ProjectInfo Tf_s::projectInfo() {
    return f_projectinfo().gegevens();
}

void Tf_s::refreshGrids() {
    // Grids never shown have nothing to repaint.
    if (display_)
        display_->refreshCells();
}

QIcon Tf_s::image(int index) const {
    return images_.icon(index);
}

void Tf_s::showHelp(int topic) {
    help_.showTopic(topic);
}

// The menu's check mark is the state in use; FormCreate sets it from the settings file.
bool Tf_s::demoMode() const {
    return menu_->Emailaanvragenindemomode1->isChecked();
}

// The window saves and switches the menus through the two hooks, so it needs no access to Tf_s
// itself. Types not read yet are supplied later by readProjectChoices.
Tf_projectinfo& Tf_s::f_projectinfo() {
    if (!projectinfo_) {
        const widgets::WindowServices services = windowServices();
        ProjectInfoHooks hooks;
        hooks.opslaan = [this] {
            opslaan();
        };
        hooks.menus_instellen = [this](bool open) {
            menus_instellen(open);
        };
        projectinfo_ = std::make_unique<Tf_projectinfo>(*db_, session_, std::move(services),
                                                        std::move(hooks), this);
        projectinfo_->voeg_typen_toe(buildingTypes, tenderTypes);
    }
    return *projectinfo_;
}

// Made anew at each call, so it carries the contractor that is logged in at that moment.
project::ProjectStore Tf_s::store() {
    return project::ProjectStore(*db_, session_.login_contractor_id,
                                 session_.login_contractor_keyno);
}

void Tf_s::ProcessMenu(QWidget* menuRoot) const {
    widgets::applyMenuItemHeight(menuRoot, config_.settingsFile());
}

// The menu goes first, since updateCloseHint asks projectOpen, which looks at a menu item. Closing
// without a display leaves the grids unbuilt; opening builds them.
void Tf_s::menus_instellen(bool open) {
    menu_->menus_instellen(open);
    if (open || display_) {
        display()->setVisible(open);
        TabSet1->setVisible(open);
    }
    updateCloseHint();
}

bool Tf_s::projectOpen() const {
    return menu_->Opslaan1->isVisible();
}

void Tf_s::showProjectName(const QString& name) {
    projectName_ = name;
    setWindowTitle(name.isEmpty() ? QStringLiteral("Vorplando")
                                  : QStringLiteral("Vorplando voor project: ") + name);
    updateCloseHint();
}

// The text depends on both the name and the open state, so showProjectName and menus_instellen
// each call it.
void Tf_s::updateCloseHint() {
    menu_->vorplando_sluiten->setToolTip(
        projectOpen() ? QStringLiteral("het project \"%1\" sluiten").arg(projectName_)
                      : QStringLiteral("Vorplando sluiten"));
}

QString Tf_s::convert_naar_plivtordatum(const QString& text) {
    return platform::convert_naar_plivtordatum(text);
}

QString Tf_s::converteer_vol_naar_systemdatum(const QString& text) {
    return platform::converteer_vol_naar_systemdatum(text);
}

// Asks the window system for the keys held down now, not the state at the last event handled.
bool Tf_s::IsControlKeyPressed() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// Shows the message itself, so a caller can simply stop when it gets false.
bool Tf_s::IsConnectedToInternet() {
    if (services_.connectivity->isConnected())
        return true;
    informatie(QStringLiteral(
        "Er is geen internetverbinding\n\rU kunt geen nieuwe projecten aanmaken en bestanden "
        "uploaden"));
    return false;
}

void Tf_s::lees_onderleggers_in() {
    const core::TemplateLists lists =
        core::TemplateLists::read(config_.subfolder(QStringLiteral("onderleggers")));
    bijlagen_listbox = lists.bijlagen;
    geen_bijlagen_listbox = lists.geen_bijlagen;
    // The menu is built from the two lists, so they are filled first.
    if (requestMailCommands_)
        requestMailCommands_->maak_onderleggermenu();
}

// Rebuilds the submenu from the account file. An entry whose file is missing stays visible but
// cannot be chosen.
void Tf_s::maak_projectenmenu() {
    QMenu* recent = menu_->Onlangsgeopend1;
    recent->clear();
    const core::AccountFile account(config_.accountFile());
    for (const QString& name : core::AccountFile::menuEntries(account.recentProjects())) {
        const QString path = pointerFilePath(name);
        QAction* item = recent->addAction(widgets::captionOf(name));
        item->setObjectName(QStringLiteral("projectmenuitem"));
        item->setData(path);
        item->setToolTip(path);
        item->setStatusTip(path);
        item->setEnabled(!path.isEmpty() && QFileInfo(path).isFile());
        // clear deletes the old items and their connections with them, so the captured item is
        // valid whenever this lambda runs. A refusal by closeGuard_ leaves the open project alone.
        connect(item, &QAction::triggered, this, [this, item] {
            if (closeGuard_->mayClose())
                projectmenuitemClick(item->data().toString());
        });
    }
    // An empty submenu is shown disabled: once popped up empty, the window
    // system keeps it empty for the rest of the run, even after projects
    // were added to it.
    menu_->setEnabled(recent->menuAction(), !projectOpen() && !recent->isEmpty());
}

// Adds one to ok_teller for a text with ": Ok" in it, even if that occurs twice. The result is
// true until the application object is being destroyed.
bool Tf_s::CallBack(const QString& logText) {
    if (logText.contains(QLatin1String(": Ok")))
        ++ok_teller;
    return !QCoreApplication::closingDown();
}

// Marks the mail as finished whatever the result was; the result itself is not looked at.
void Tf_s::Done(const core::TMailResult&) {
    session_.mail_klaar = true;
}

// Looks for projects of the logged-in contractor and tells the user when there are none, so
// callers need no message of their own.
bool Tf_s::archief_controleren() {
    platform::Query q(*db_);
    q << QStringLiteral("select project_name from `plivtor_projects` where `contractor_keyno`=") +
             platform::Database::quote(session_.login_contractor_keyno);
    q.open();
    if (q.isEmpty()) {
        informatie(QStringLiteral("er zijn nog geen projecten in het archief ingevoerd"));
        return false;
    }
    return true;
}

void Tf_s::FormClick() {
    Panel1->setVisible(false);
}

void Tf_s::Project1Click() {
    FormClick();
    if (session_.loggedIn()) {
        menu_->Project1->menuAction()->setEnabled(true);
        maak_projectenmenu();
    } else {
        info(QStringLiteral("u dient eerst een account aan te maken"));
        programCommands_->Account2Click();
    }
}

// With a project open this triggers the menu item, including its closeGuard_ check, and the window
// stays. A second use, with the project closed, closes the window.
void Tf_s::Vorplandosluiten1Click() {
    if (projectOpen())
        menu_->Projectsluiten1->trigger();
    else
        close();
}

// Writes a test print as test.pdf in the project's folder. Without a current grid both column
// widths are passed as 0.
void Tf_s::ToolButton3Click() {
    const project::ProjectFolderResult folder = project::projectFolder(config_, projectName_);
    if (!folder.ok()) {
        informatie(folder.error);
        return;
    }
    const platform::StringGrid* grid = get_tempgrid();
    const Tf_sprint sheet(grid ? grid->colWidth(5) : 0, grid ? grid->colWidth(6) : 0, image(1));
    QString error;
    if (!sheet.print(QDir(folder.path).filePath(QStringLiteral("test.pdf")), &error))
        informatie(QStringLiteral("de testafdruk kon niet geschreven worden: ") + error);
}

// The press is passed on to the base class after hiding the start page, so it is not swallowed
// here.
bool Tf_s::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::MouseButtonPress)
        FormClick();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace app
