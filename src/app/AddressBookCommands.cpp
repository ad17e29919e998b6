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
    // The search reads the shared database at once; a dead connection is said
    // plainly instead of failing halfway.
    try {
        main_.database().execute(QStringLiteral("DO 1"));
    } catch (const platform::DatabaseError&) {
        main_.informatie(QStringLiteral("er kon geen verbinding gemaakt worden met de server,\n\r"
                                        "controleer de internetverbinding"));
        return;
    }
    const QString activity = callers.simulationActivity;
    const QString templateCode = callers.templateCode;
    const QString templateActivity = callers.templateActivity;
    addressbook::Tf_murvelin_searchform form(main_, mode, std::move(callers), main_.dialogParent());
    if (mode == 4) {
        // For the template's work package, whatever project is open.
        form.prefillActivity(templateCode, templateActivity);
    } else if (main_.projectOpen() && mode != 2) {
        project::OpenProject& project = main_.project();
        const platform::StringGrid* grid = project.get_tempgrid();
        if (!grid) {
            main_.informatie(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
            return;
        }
        if (grid->cell(ColName, FirstDataRow).isEmpty()) {
            main_.informatie(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
            return;
        }
        int row = grid->currentRow();
        if (grid->cell(ColName, row).isEmpty()) {
            main_.informatie(QStringLiteral("U heeft geen activiteit geselecteerd"));
            return;
        }
        while (row > FirstDataRow && !grid->cell(ColCode, row).isEmpty())
            --row;
        if (mode == 6) {
            QString code;
            for (int r = FirstDataRow; r < grid->rowCount(); ++r)
                if (grid->cell(ColCode, r).isEmpty() &&
                    grid->cell(ColName, r).trimmed() == activity)
                    code = grid->cell(ColWpCode, r);
            form.prefillActivity(code, activity);
        } else {
            form.prefillActivity(grid->cell(ColWpCode, row), grid->cell(ColName, row).trimmed());
        }
        form.showNavigation(true);
    }
    platform::Dialogs::execModal(form);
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
