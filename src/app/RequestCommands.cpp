/*
 * Runs the menu commands that exchange a project's requests and downloads with the portal. The
 * constructor connects them and also gives the main window its two portal calls as hooks, so they
 * can run without a menu click. A command first checks that there is a grid whose first data row
 * has a name, then opens its modal window or calls the portal. The portal objects are made anew
 * for each call and work on the main window's tabgrids, so a command refreshes the grids after
 * such a call.
 */
#include "app/RequestCommands.h"

#include "app/MainMenu.h"
#include "app/u_s.h"
#include "core/Session.h"
#include "platform/Dialogs.h"
#include "platform/StringGrid.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "requests/PortalQuotes.h"
#include "requests/PortalWorkPackages.h"
#include "requests/RequestSender.h"
#include "requests/u_io_aanvragen.h"
#include "requests/u_io_algemeen.h"
#include "requests/u_temp.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace app {

using namespace project::layout;

RequestCommands::RequestCommands(MainMenu& menu, Tf_s& main) : main_(main) {
    menu.command(menu.Algemeen1, &main, [this] { Algemeen1Click(); });
    menu.command(menu.Aanvragen1, &main, [this] { Aanvragen1Click(); });
    menu.command(menu.emp2, &main, [this] { emp2Click(); });
    menu.command(menu.Checkdownloads1, &main, [this] { Checkdownloads1Click(); });
    // Both hooks hold this object and may be called only while it lives.
    main.projectHooks.check_server_op_downloads = [this] {
        check_server_op_downloads();
    };
    main.projectHooks.get_website_offerteaanvragen = [this] {
        get_website_offerteaanvragen();
    };
    // The windows of the requests and the portal are not part of the program yet.
    menu.notYetBuilt({menu.Bijlagentonen1->menuAction()});
}

// Shows the reason itself, so a caller just returns on false. emp2Click and Checkdownloads1Click
// make the same two tests with messages of their own.
bool RequestCommands::tabWithWorkPackages() {
    const platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid) {
        main_.informatie(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
        return false;
    }
    if (grid->cell(ColName, FirstDataRow).isEmpty()) {
        main_.informatie(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
        return false;
    }
    return true;
}

void RequestCommands::Algemeen1Click() {
    if (!tabWithWorkPackages())
        return;
    // Kept outside the block so that the answer outlives the window and is acted on after the
    // thaw.
    int result = 0;
    {
        main_.bevriezen();
        // Declared before the window, so it runs after the window is destroyed, also when an
        // exception passes through.
        const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
        requests::Tf_io_algemeen f_io_algemeen(main_, main_.dialogParent());
        result = platform::Dialogs::execModal(f_io_algemeen);
    }
    // Only a stored description puts the project on the portal.
    if (result == 1)
        main_.menu().setEnabled(main_.menu().Aanvragen1, true);
}

void RequestCommands::Aanvragen1Click() {
    if (!tabWithWorkPackages())
        return;
    if (!requests::RequestSender::allUploaded(main_.tabgrids)) {
        // Any answer but "yes" ends the command before the request window opens.
        if (main_.informatie_vraag(QStringLiteral("Niet alle bijlagen zijn geupload,\n\r"
                                                  "wilt U dit nu doen?")) != QStringLiteral("yes"))
            return;
        main_.Uploaden1Click();
        main_.Opslaan1Click();
    }
    try {
        requests::Tf_io_aanvragen f_io_aanvragen(main_,
                                                 {[this] { return main_.IsConnectedToInternet(); },
                                                  [this] {
                                                      return main_.Uploaden1Click();
                                                  }},
                                                 main_.dialogParent());
        platform::Dialogs::execModal(f_io_aanvragen);
    } catch (...) {
        // The same two steps follow a normal close below, whatever the window's result. Here they
        // run before the error goes on to the caller, so requests handled before the failure are
        // still looked up on the portal.
        get_website_offerteaanvragen();
        main_.refreshGrids();
        throw;
    }
    get_website_offerteaanvragen();
    main_.refreshGrids();
}

void RequestCommands::emp2Click() {
    const platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid) {
        main_.informatie(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
        return;
    }
    if (grid->cell(ColName, FirstDataRow).isEmpty()) {
        main_.informatie(QStringLiteral("er zijn nog geen activiteiten aanwezig"));
        return;
    }
    bool placed = false;
    const int end = project::ProjectGridRules::usedRowsEnd(*grid);
    // One work package row marked OnPortal is enough: if the third data row is the first match,
    // the loop stops there. The row at end itself is not read.
    for (int row = FirstDataRow; row < end && !placed; ++row)
        placed = project::ProjectGridRules::isWorkPackageRow(*grid, row) &&
                 grid->cell(ColAddressee, row) == OnPortal;
    if (!placed) {
        main_.informatie(QStringLiteral("er zijn nog geen activiteiten op de website geplaatst"));
        return;
    }
    requests::Tf_temp f_temp(
        main_, [this] { return main_.Uploaden1Click(); },
        [this](addressbook::SearchCallers callers) { main_.oa_toevoegen(6, std::move(callers)); },
        main_.dialogParent());
    // Only result 1 leads to the check, the refresh and the save; any other close of the window
    // leaves them out.
    if (platform::Dialogs::execModal(f_temp) != 1)
        return;
    {
        main_.bevriezen();
        const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
        check_server_op_downloads();
    }
    main_.refreshGrids();
    // The save comes last so that it takes in whatever the check left in the grids.
    main_.Opslaan1Click();
}

void RequestCommands::Checkdownloads1Click() {
    const platform::StringGrid* grid = main_.get_tempgrid();
    if (!grid) {
        main_.informatie(QStringLiteral("er zijn nog geen bijlatabs aangemaakt"));
        return;
    }
    if (grid->cell(ColName, FirstDataRow).isEmpty()) {
        main_.informatie(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
        return;
    }
    {
        main_.bevriezen();
        const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
        check_server_op_downloads();
    }
    // Runs after the block, so the grids are already thawed. Unlike emp2Click, this command does
    // not save the project afterwards.
    main_.refreshGrids();
}

// Neither freezes nor refreshes the grids; the commands above do that around it, and a caller
// through the hook has to see to it itself.
void RequestCommands::check_server_op_downloads() {
    requests::PortalQuotes quotes(main_.tabgrids, main_.MyConnection1());
    quotes.check_server_op_downloads(main_.session().open_project_keyno);
}

// Needs the contractor's key from the session besides the project's, where the download check
// takes the project's alone.
void RequestCommands::get_website_offerteaanvragen() {
    requests::PortalWorkPackages portal(main_.tabgrids, main_.MyConnection1());
    portal.get_website_offerteaanvragen(main_.session().open_project_keyno,
                                        main_.session().login_contractor_keyno);
}

} // namespace app
