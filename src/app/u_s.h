#pragma once

#include "addressbook/search/SearchCallers.h"
#include "app/MainMenu.h"
#include "app/PaintHolds.h"
#include "core/MailSender.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "project/OpenProject.h"
#include "project/ProjectFolder.h"
#include "project/ProjectGrids.h"
#include "widgets/HelpService.h"
#include "widgets/ImageList.h"
#include "widgets/MainWindowServices.h"
#include "widgets/WindowServices.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Connectivity;
class SingleInstance;
} // namespace platform

namespace core {
class Configuration;
} // namespace core

namespace project {
class AttachmentMarking;
class ProjectStore;
} // namespace project

namespace requests {
class DocumentTabBar;
class ProjectGridDisplay;
} // namespace requests

namespace app {

class AddressBookCommands;
class ComparisonCommands;
class RequestCommands;
class ProgramCommands;
class ProjectCloseGuard;
class RequestMailCommands;
class StartPagePanel;
class AttachmentCommands;
class TenderCommands;
class Tf_projectinfo;

// The main window: the menus and toolbar that drive all work, the start
// page, the company's session and the one database connection that every
// window uses, and the helpers other windows call (message boxes, painting
// locks, menu drawing, date texts).
class Tf_s : public QMainWindow, public widgets::MainWindowServices {
    Q_OBJECT
    // First, since the project and the grids below hang on them.
    core::Session session_;
    project::OpenProject project_;

public:
    // What the window asks of its surroundings; each has the machine's own
    // answer as default, and tests give their own.
    struct Services {
        std::shared_ptr<const platform::Connectivity> connectivity;
        platform::Shell shell;
        // The work areas of the monitors, the first monitor first.
        std::function<QList<QRect>()> workAreas;
    };

    explicit Tf_s(const core::Configuration& config, Services services = {},
                  QWidget* parent = nullptr);
    ~Tf_s() override;

    // Start-up. Ended: another copy runs or there is no network; the
    // program ends without showing the window. A failing step is shown and
    // ends the start-up steps, and the window still opens.
    enum class Start { Running, Ended };
    Start FormCreate();
    // Runs once, when the window is first activated (also called by the
    // activation itself; a second call does nothing).
    void FormActivate();

    core::Session& session() override { return session_; }
    platform::Database& MyConnection1() { return *db_; }
    platform::Database& database() override { return *db_; }
    const core::Configuration& configuration() const override { return config_; }
    project::OpenProject& project() override { return project_; }
    project::ProjectInfo projectInfo() override;
    const widgets::ImageList& Images() const { return images_; }
    MainMenu& menu() { return *menu_; }
    // The address-book search for the current work package, in `mode`.
    void oa_toevoegen(int mode, addressbook::SearchCallers callers = {});
    const widgets::HelpService& help() const { return help_; }
    const platform::Shell& shell() const { return services_.shell; }
    // The work areas of the monitors (without panels), the first monitor first.
    QList<QRect> workAreas() const;

    // Message boxes: "Informatie" with OK; "Vraag" with Yes and No, giving
    // "yes" or "no". The informatie forms keep the project grids from
    // painting while the box is up.
    void info(const QString& text) override;
    void informatie(const QString& text) override;
    QString info_vraag(const QString& text) override;
    QString informatie_vraag(const QString& text) override;
    QString informatie_vraag(const QString& text, platform::BoxButton enter) override;

    // Painting of the project grids: bevriezen and ontdooien lock and unlock
    // the project grids' display (LockControl), only while a project with
    // grids is open.
    void bevriezen() override;
    void ontdooien() override;
    void refreshGrids() override;

    // --- the open project's grids ------------------------------------------
    // One grid per document tab, and the tabs; every change of the data rows
    // goes through it so that it reaches every grid.
    project::ProjectGrids& tabgrids;
    // The comparisons, one row per work package with a stored comparison; an
    // empty list holds one empty row.
    platform::StringGrid& mirror;
    // The subcontractor names that changed in the address book since the
    // project was saved (see SubcontractorNames.h).
    platform::StringGrid& idgrid;

    // The grid of the current tab; null when there is none.
    platform::StringGrid* get_tempgrid() const;
    // A new document tab with its grid, made the current one.
    platform::StringGrid& grid_aanmaken(const QString& name);
    // One spare row more in every grid.
    void voeg_gridrow_toe();
    // One attachment column more at the right of the grid.
    void voeg_gridkol_toe(platform::StringGrid& grid);
    // What marks and unmarks attachments on work packages.
    project::AttachmentMarking& marking() { return *marking_; }
    // Marks or unmarks an attachment of a work package, with what hangs on it.
    void x_procedure(platform::StringGrid& grid, int col, int row);
    // The work-package row of a row of the current grid; 0 when none.
    int get_aktrow(int row) const;
    // Whether a data row of the current grid carries a selection mark.
    bool selecties() const;
    void Selectiesverwijderen1Click();
    // Bijlagen > Uploaden: every file of the tabs without an upload id to the
    // portal, with the progress panel; also for the commands that need them
    // there first. False when nothing was sent.
    bool Uploaden1Click();
    // The tree button: all rows, subcontractors only, work packages only.
    void boom_menubuttonClick();

    // The display of the current tab's grid and the tab bar under it. The
    // start shows neither: both are made when first asked for or when a
    // project first opens (TabSet1 is null until then).
    requests::ProjectGridDisplay* display();
    requests::DocumentTabBar* TabSet1 = nullptr;

    // The e-mail template of the project for mails with attachments: the
    // hint of the ticked item of "E-mail koppelen (met bijlagen)" (empty when
    // none is ticked), and ticking the item with that hint (none for an
    // unknown or empty one).
    QString emailonderlegger() const override;
    void kies_emailonderlegger(const QString& hint);

    // The project information window, alive from its first use to the end.
    Tf_projectinfo& f_projectinfo();

    // --- project commands (u_s_project.cpp) ---------------------------------
    // Saves the open project; a failure is shown and gives false, and leaves
    // the stored project as it was.
    bool Opslaan1Click() override;
    // The same, throwing the failure instead of showing it.
    void opslaan();
    // Opens the project of a pointer file; true when it is open.
    bool project_inlezen(const QString& pointerFile);
    void Zoeken1Click();
    void projectmenuitemClick(const QString& pointerFile);
    void Nieuw1Click();
    void OpslaanAls1Click();
    // Save As of a project another user saved meanwhile: a new project row.
    void opslaanAlsNieuwProject(const QString& newName);
    // Saves through the project information under the name it now shows;
    // `undo` puts the old name back when that fails.
    void saveUnderNewName(Tf_projectinfo& info, const std::function<void()>& undo);
    void Projectsluiten1Click();
    void Projectverwijderen1Click();
    // What the project commands and the window's close ask before the
    // project goes (ProjectCloseGuard.h).
    ProjectCloseGuard& closeGuard() { return *closeGuard_; }
    void Projectinfo2Click();
    // Shows the changed name of `idgrid` row `row` in every grid and has
    // the work package's comparison take it.
    void naamwijzigingen_aanpassen(int row) override;

    // Work of windows that come later, which opening a project runs when they
    // are there: refreshing a stored comparison unseen (with its row of
    // `mirror`), flagging the work packages placed on the portal, reading
    // the quotes placed through the portal and the downloads.
    struct ProjectHooks {
        std::function<void(int mirrorRow)> spiegel_verversen;
        std::function<void()> get_website_offerteaanvragen;
        std::function<void()> check_server_op_downloads;
        std::function<void()> Downloadsaktualiseren1Click;
    };
    ProjectHooks projectHooks;

    // Gives a window's menus the item height chosen in the settings.
    void ProcessMenu(QWidget* menuRoot) const override;
    QIcon image(int index) const override;
    QCursor savedCursor() const override { return opgeslagen_cursor; }
    void showHelp(int topic) override;
    QWidget* dialogParent() override { return this; }
    QStringList templatesWithAttachments() const override { return bijlagen_listbox; }
    QStringList templatesWithoutAttachments() const override { return geen_bijlagen_listbox; }
    bool demoMode() const override;
    void menus_instellen(bool projectOpen);
    bool projectOpen() const override;
    // The caption of the window and the hint of its close button follow the
    // open project's name (empty: no project).
    void showProjectName(const QString& name);

    // The date texts of other windows (day-month-year) and the short date.
    static QString convert_naar_plivtordatum(const QString& text);
    static QString converteer_vol_naar_systemdatum(const QString& text);

    static bool IsControlKeyPressed();
    // Whether there is a network; without one the user is told that new
    // projects and uploads are not possible.
    bool IsConnectedToInternet();

    // The e-mail templates with and without "[bijlagen]", sorted, each with
    // its "no template" entry.
    void lees_onderleggers_in() override;
    QStringList bijlagen_listbox;
    QStringList geen_bijlagen_listbox;
    // The recent-projects menu from account.dat.
    void maak_projectenmenu();
    QString pointerFilePath(const QString& projectName) const {
        return project::pointerFilePath(config_, projectName);
    }

    // Events of the mails the main window starts: the log (counts the mails
    // that report ": Ok"; false stops the sending while the program ends)
    // and the end of a mail.
    bool CallBack(const QString& logText);
    void Done(const core::TMailResult& result);
    int ok_teller = 0;

    // Whether the company has projects in the archive; says so when not.
    bool archief_controleren();

    // The building and tender types offered for a project, filled at the
    // first activation.
    QStringList buildingTypes;
    QStringList tenderTypes;

    // Commands.
    void FormClick();
    void Project1Click();
    void Vorplandosluiten1Click();

    // The start page.
    StartPagePanel* Panel1 = nullptr;
    // The hidden test-print button: the numbered test sheet as "test.pdf"
    // in the open project's folder.
    void ToolButton3Click();

    int boomstand = 1;
    QCursor opgeslagen_cursor;

    // How long each start-up step took, in order, for the start-up benchmark.
    struct StepTime {
        QString step;
        qint64 nanoseconds;
    };
    const std::vector<StepTime>& startupTimes() const { return startupTimes_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildCentralArea();
    void connectCommands();
    void login();
    void accountCheck();
    void applyWindowBounds();
    void readProjectChoices();
    void updateCloseHint();
    void timed(const char* step, const std::function<void()>& work);
    void buildProjectGrids();
    project::ProjectStore store();
    // The project commands' parts (u_s_project.cpp).
    // Reads the project in; false when the pointer file names none of the
    // company's projects.
    bool lees_project(const QString& pointerFile);
    void naamwijzigingen();
    void leeg_project();
    bool bouw_uit_onderlegger(const QString& naam);
    std::optional<QString> kies_tabbestand(const QString& tabName);
    // The project's pointer file, and with Remove its whole folder; the
    // recent list forgets it.
    enum class ProjectFolder { Keep, Remove };
    void verwijder_projectbestanden(const QString& name, const QString& key, ProjectFolder folder);

    const core::Configuration& config_;
    Services services_;
    std::unique_ptr<platform::Database> db_;
    std::unique_ptr<platform::SingleInstance> instance_;
    widgets::ImageList images_;
    widgets::HelpService help_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<AddressBookCommands> addressBookCommands_;
    std::unique_ptr<RequestCommands> requestCommands_;
    std::unique_ptr<RequestMailCommands> requestMailCommands_;
    std::unique_ptr<AttachmentCommands> attachmentCommands_;
    std::unique_ptr<ComparisonCommands> comparisonCommands_;
    std::unique_ptr<TenderCommands> tenderCommands_;
    std::unique_ptr<ProgramCommands> programCommands_;
    std::unique_ptr<project::AttachmentMarking> marking_;
    ProjectCloseGuard* closeGuard_ = nullptr; // a child of the window
    requests::ProjectGridDisplay* display_ = nullptr;
    std::unique_ptr<Tf_projectinfo> projectinfo_;
    // The name under which the open project was opened or last saved.
    QString projectName_;
    bool activated_ = false;
    // The account login found no database: the first activation does not
    // ask it again.
    bool databaseUnreachable_ = false;
    std::vector<StepTime> startupTimes_;
};

} // namespace app
