/*
 * Runs the menu commands for document tabs and their attachments. Where a command needs something
 * to work on, its handler checks that first and answers with a message if it is missing; otherwise
 * it opens a modal dialog or calls the tab logic, and redraws the grids after a change. The tab,
 * revision and upload helpers work on the main window's own tab grids, so they share one state.
 * Changing or deleting an attachment and deleting a tab also go through the portal check, which
 * saves the project.
 */
#include "app/AttachmentCommands.h"

#include "app/MainMenu.h"
#include "app/u_s.h"
#include "platform/Dialogs.h"
#include "project/ProjectGridLayout.h"
#include "requests/AutoHeadings.h"
#include "requests/DocumentTabs.h"
#include "requests/GridDoubleClick.h"
#include "requests/PortalWorkPackages.h"
#include "requests/Revisions.h"
#include "requests/UploadPanel.h"
#include "requests/u_autokoppen.h"
#include "requests/u_bijlage.h"
#include "requests/u_bijlagentab.h"
#include "requests/u_bijlagentab_een.h"
#include "requests/u_bijlagentab_meer.h"
#include "requests/u_revisie.h"

#include <QApplication>
#include <QScopeGuard>

namespace app {

using namespace project::layout;
using requests::GridAction;

AttachmentCommands::AttachmentCommands(MainMenu& menu, Tf_s& main)
    : main_(main), tabs_(std::make_unique<requests::DocumentTabs>(main.tabgrids, main.marking())),
      revisions_(std::make_unique<requests::Revisions>(main.tabgrids, main.marking())),
      upload_(std::make_unique<requests::PortalUploadCommand>(
          main, main.tabgrids, [&main] { return main.IsConnectedToInternet(); })) {
    // The main window is the context, so the connections end with it. They capture this, so this
    // object has to live as long as the menu can be used.
    menu.command(menu.tabtoevoegen1, &main, [this] { tabtoevoegen1Click(); });
    menu.command(menu.tabwijzigen1, &main, [this] { tabwijzigen1Click(); });
    menu.command(menu.tabverwijderen1, &main, [this] { tabverwijderen1Click(); });
    menu.command(menu.bijlagen_nieuw, &main, [this] { bijlagen_nieuwClick(); });
    menu.command(menu.bijlagen_wijzigen, &main, [this] { bijlagen_wijzigenClick(); });
    menu.command(menu.bijlagen_verwijderen, &main, [this] { bijlagen_verwijderenClick(); });
    menu.command(menu.Vervallen1, &main, [this] { Vervallen1Click(); });
    menu.command(menu.Reviesieinvoeren1, &main, [this] { Reviesieinvoeren1Click(); });
    menu.command(menu.Autokoppenaanmaken1, &main, [this] { Autokoppenaanmaken1Click(); });
    menu.command(menu.Uploaden1, &main, [this] { Uploaden1Click(); });
}

void AttachmentCommands::connectGrids(requests::GridDoubleClick& doubleClick) {
    // A double-click on the header of a free column adds, on one in use
    // changes; the clicked column becomes the current one.
    doubleClick.setHandler(GridAction::AddAttachment,
                           [this](const requests::DoubleClick&) { bijlageTonen(0); });
    doubleClick.setHandler(GridAction::ChangeAttachment,
                           [this](const requests::DoubleClick& click) {
                               // Only the column moves, because bijlagen_wijzigenClick takes the
                               // attachment from currentCol(). Without this step the dialog could
                               // open for another column than the one clicked.
                               if (platform::StringGrid* g = main_.get_tempgrid())
                                   g->setCurrentCell(click.col, g->currentRow());
                               bijlagen_wijzigenClick();
                           });
}

// Defined here, where the requests classes are complete; the header only forward-declares them,
// and unique_ptr needs the full type to delete its object.
AttachmentCommands::~AttachmentCommands() = default;

// Saves the project on every normal run, also when nothing was withdrawn. If the portal step
// throws, the save and the message are skipped and the caller gets the exception.
void AttachmentCommands::controleer_staat_webaanvragen(platform::StringGrid& grid) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool withdrawn = false;
    try {
        requests::PortalWorkPackages portal(main_.tabgrids, main_.MyConnection1());
        withdrawn = portal.controleer_staat_webaanvragen(grid, main_.session().open_project_keyno,
                                                         main_.session().login_contractor_keyno);
    } catch (...) {
        // Override cursors are stacked, so the one set above is popped before the exception
        // leaves.
        QApplication::restoreOverrideCursor();
        throw;
    }
    main_.Opslaan1Click();
    QApplication::restoreOverrideCursor();
    if (withdrawn)
        main_.informatie(requests::PortalWorkPackages::withdrawnMessage());
}

void AttachmentCommands::tabtoevoegen1Click() {
    main_.bevriezen();
    requests::Tf_bijlagentab f_bijlagentab(main_, *tabs_, &main_);
    // Set before execModal, which returns only when the dialog has closed. The portal object is
    // made inside the callback, so the project and contractor keys are read when it runs.
    f_bijlagentab.afterAdd = [this] {
        requests::PortalWorkPackages portal(main_.tabgrids, main_.MyConnection1());
        portal.get_website_offerteaanvragen(main_.session().open_project_keyno,
                                            main_.session().login_contractor_keyno);
    };
    platform::Dialogs::execModal(f_bijlagentab);
    main_.ontdooien();
    main_.refreshGrids();
}

void AttachmentCommands::tabwijzigen1Click() {
    platform::StringGrid* grid = main_.tabgrids.findByTabName(main_.tabgrids.currentTabCaption());
    if (!grid) {
        main_.info(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
        return;
    }
    main_.bevriezen();
    // This cell holds the tab's send method: OneFileTab picks the dialog for one file, any other
    // content the second dialog.
    if (grid->cell(SendMethodCol, SendMethodRow) == OneFileTab) {
        requests::Tf_bijlagentab_een f_bijlagentab_een(main_, *tabs_, *grid, &main_);
        platform::Dialogs::execModal(f_bijlagentab_een);
    } else {
        requests::Tf_bijlagentab_meer f_bijlagentab_meer(main_, *tabs_, *grid, &main_);
        platform::Dialogs::execModal(f_bijlagentab_meer);
    }
    main_.ontdooien();
    main_.refreshGrids();
}

void AttachmentCommands::tabverwijderen1Click() {
    platform::StringGrid* grid = main_.get_tempgrid();
    // An empty string means the tab may go. The grid is dereferenced after that, so checkDeleteTab
    // has to answer a missing grid with a refusal.
    if (const QString refusal = tabs_->checkDeleteTab(grid); !refusal.isEmpty()) {
        main_.info(refusal);
        return;
    }
    // Runs before deleteTab because the check works on this grid. For a single attachment the
    // delete comes first, as the grid itself stays.
    controleer_staat_webaanvragen(*grid);
    tabs_->deleteTab(*grid);
    main_.refreshGrids();
}

void AttachmentCommands::bijlageTonen(int tag) {
    platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid)
        return;
    requests::Tf_bijlage f_bijlage(main_, *tabs_, *grid, tag, &main_);
    platform::Dialogs::execModal(f_bijlage);
    main_.refreshGrids();
    // Only a stored change leads to the portal check, not a cancelled one or an added attachment.
    // The dialog object is still alive here, so stored() can be asked after it has closed.
    if (tag == 1 && f_bijlage.stored())
        controleer_staat_webaanvragen(*grid);
}

void AttachmentCommands::bijlagen_nieuwClick() {
    if (main_.tabgrids.isEmpty()) {
        main_.info(QStringLiteral(
            "U dient eerst een bijlagentab aan te maken (menuoptie Bijlagentabs|Aanmaken)"));
        return;
    }
    bijlageTonen(0);
}

void AttachmentCommands::bijlagen_wijzigenClick() {
    platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid) {
        main_.informatie(QStringLiteral("er zijn nog geen bijlagen aanwezig"));
        return;
    }
    if (const QString refusal = requests::DocumentTabs::checkChange(*grid, grid->currentCol());
        !refusal.isEmpty()) {
        main_.informatie(refusal);
        return;
    }
    bijlageTonen(1);
}

void AttachmentCommands::bijlagen_verwijderenClick() {
    platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid) {
        main_.informatie(QStringLiteral("er zijn nog geen bijlagen ingevoerd"));
        return;
    }
    const int col = grid->currentCol();
    // There are two ways of having nothing selected: the cursor is left of the attachment columns,
    // or the column's description is still empty.
    if (col < FirstAttachmentCol || grid->cell(col, RowDescription).isEmpty()) {
        main_.informatie(QStringLiteral("u heeft nog geen bijlage geselecteerd"));
        return;
    }
    tabs_->deleteAttachment(*grid, col);
    main_.refreshGrids();
    controleer_staat_webaanvragen(*grid);
}

// Uses the same column test as the delete, but ends after the refresh, without going through
// controleer_staat_webaanvragen.
void AttachmentCommands::Vervallen1Click() {
    platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid) {
        main_.informatie(QStringLiteral("er zijn nog geen bijlagen ingevoerd"));
        return;
    }
    const int col = grid->currentCol();
    if (col < FirstAttachmentCol || grid->cell(col, RowDescription).isEmpty()) {
        main_.informatie(QStringLiteral("deze kolom bevat geen bijlage"));
        return;
    }
    tabs_->lapseAttachment(*grid, col);
    main_.refreshGrids();
}

void AttachmentCommands::Reviesieinvoeren1Click() {
    main_.bevriezen();
    // Thaws on every way out: a refusal, an exception or the normal end. It runs last, so the
    // refresh below still happens before the thaw.
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    const QStringList refusals = requests::Revisions::checkCommand(main_.tabgrids);
    for (const QString& refusal : refusals)
        main_.info(refusal);
    if (!refusals.isEmpty())
        return;
    requests::Tf_revisie f_revisie(main_, main_.tabgrids, *revisions_, &main_);
    platform::Dialogs::execModal(f_revisie);
    main_.refreshGrids();
}

void AttachmentCommands::Autokoppenaanmaken1Click() {
    main_.bevriezen();
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    requests::Tf_autokoppen f_autokoppen(
        main_, requests::AutoHeadings::filePath(main_.configuration().programFolder()), &main_);
    platform::Dialogs::execModal(f_autokoppen);
}

bool AttachmentCommands::Uploaden1Click() {
    return upload_->Uploaden1Click();
}

} // namespace app
