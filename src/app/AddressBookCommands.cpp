#include "app/AddressBookCommands.h"

#include "addressbook/search/u_murvelin_searchform.h"
#include "addressbook/u_archief.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "addressbook/u_oa_e.h"
#include "addressbook/u_oa_i.h"
#include "app/MainMenu.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "requests/GridDoubleClick.h"
#include "requests/SubcontractorSearchStart.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace app {

AddressBookCommands::AddressBookCommands(MainMenu& menu, widgets::MainWindowServices& main,
                                         QObject* context)
    : main_(main) {
    menu.command(menu.Onderaannemertoevoegenaandatabase2, context,
                 [this] { Onderaannemertoevoegenaandatabase2Click(); });
    menu.command(menu.onderaannemersuitarchieftoevoegen1, context,
                 [this] { onderaannemersuitarchieftoevoegen1Click(); });
    menu.command(menu.Zoeken2, context, [this] { Zoeken2Click(); });
    menu.command(menu.Onderaannemersinvoeren1, context, [this] { oa_toevoegen(1); });
}

void AddressBookCommands::Zoeken2Click() {
    addressbook::Tf_murvelin_searchform form(main_, 7, {}, main_.dialogParent());
    platform::Dialogs::execModal(form);
}

void AddressBookCommands::oa_toevoegen(int mode, addressbook::SearchCallers callers) {
    using namespace project::layout;
    const QString activity = callers.simulationActivity;
    const auto open = [&](const requests::SubcontractorSearchRequest& request) {
        addressbook::Tf_murvelin_searchform form(main_, mode, std::move(callers),
                                                 main_.dialogParent());
        if (request.navigation) {
            if (mode == 6) {
                // The work package chosen on the simulated download, not the
                // grid's current one.
                QString code;
                const platform::StringGrid& grid = *main_.project().get_tempgrid();
                for (int r = FirstDataRow; r < grid.rowCount(); ++r)
                    if (grid.cell(ColCode, r).isEmpty() &&
                        grid.cell(ColName, r).trimmed() == activity)
                        code = grid.cell(ColWpCode, r);
                form.prefillActivity(code, activity);
            } else {
                form.prefillActivity(request.code, request.workPackage.trimmed());
            }
            form.showNavigation(true);
        }
        platform::Dialogs::execModal(form);
    };
    const QString refusal = requests::SubcontractorSearchStart::oa_toevoegen(
        mode, main_.projectOpen(), main_.project().tabgrids, main_.database(), open);
    if (!refusal.isEmpty())
        main_.informatie(refusal);
}

void AddressBookCommands::Onderaannemertoevoegenaandatabase2Click() {
    addressbook::Tf_murvelin_oa_toevoegen window(main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
}

void AddressBookCommands::onderaannemersuitarchieftoevoegen1Click() {
    addressbook::Tf_archief window(main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
}

void AddressBookCommands::connectGrids(requests::GridDoubleClick& doubleClick) {
    using requests::DoubleClick;
    using requests::GridAction;
    // The rules look at the grid's current row; so does the window.
    doubleClick.setHandler(GridAction::OpenAddressBookSubcontractor, [this](const DoubleClick& c) {
        showAddressBookSubcontractor(c.currentRow);
    });
    doubleClick.setHandler(GridAction::OpenPortalSubcontractor,
                           [this](const DoubleClick& c) { showPortalSubcontractor(c.currentRow); });
}

void AddressBookCommands::showAddressBookSubcontractor(int row) {
    using namespace project::layout;
    const platform::StringGrid* grid = main_.project().tabgrids.get_tempgrid();
    if (!grid || row < FirstDataRow || row >= grid->rowCount())
        return;
    addressbook::Tf_oa_e window(main_, main_.dialogParent());
    window.gekozen_oa_id = grid->cell(ColCode, row).mid(1);
    window.contacttekst = grid->cell(ColAddressee, row);
    platform::Dialogs::execModal(window);
}

void AddressBookCommands::showPortalSubcontractor(int row) {
    using namespace project::layout;
    const platform::StringGrid* grid = main_.project().tabgrids.get_tempgrid();
    if (!grid || row < FirstDataRow || row >= grid->rowCount())
        return;
    main_.bevriezen();
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    addressbook::Tf_oa_i window(main_, main_.dialogParent());
    window.gekozen_act_id = grid->cell(ColGroup, row);
    window.gekozen_keyveld = grid->cell(ColCode, row).mid(1);
    platform::Dialogs::execModal(window);
}

} // namespace app
