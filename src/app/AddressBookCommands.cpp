/*
 * Connects menu commands and double-clicks in the project grids to the address-book windows, which
 * run modally. The constructor wires the menu, connectGrids the double-clicks. The three show
 * methods look the row up in the current project grid and return silently when there is no grid or
 * the row is not a data row. Searches for a work package go through oa_toevoegen, which hands the
 * opening of the form to requests::SubcontractorSearchStart as a callback and shows the refusal
 * that comes back, if there is one.
 */
#include "app/AddressBookCommands.h"

#include "addressbook/PortalAddForm.h"
#include "addressbook/SubcontractorWindows.h"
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
#include "project/RowCodes.h"
#include "project/SubcontractorNames.h"
#include "requests/GridDoubleClick.h"
#include "requests/SubcontractorSearchStart.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace app {

// The lambdas hold this, so the object has to stay where it is for as long as context keeps the
// commands alive.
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

// Opens the form directly, so there is no refusal, pre-filled work package or navigation as in
// oa_toevoegen.
void AddressBookCommands::Zoeken2Click() {
    addressbook::Tf_murvelin_searchform form(main_, 7, {}, main_.dialogParent());
    platform::Dialogs::execModal(form);
}

void AddressBookCommands::oa_toevoegen(int mode, addressbook::SearchCallers callers) {
    using namespace project::layout;
    // Copied first because open moves callers into the form, after which its strings can no longer
    // be relied on.
    const QString activity = callers.simulationActivity;
    const QString templateCode = callers.templateCode;
    const QString templateActivity = callers.templateActivity;
    // Captures locals by reference and empties callers, so it has to run during the call below and
    // only once.
    const auto open = [&](const requests::SubcontractorSearchRequest& request) {
        addressbook::Tf_murvelin_searchform form(main_, mode, std::move(callers),
                                                 main_.dialogParent());
        if (mode == 4) {
            form.prefillActivity(templateCode, templateActivity);
        } else if (request.navigation) {
            if (mode == 6) {
                // The work package chosen on the simulated download, not the
                // grid's current one.
                QString code;
                // Rows with an empty ColCode are the work packages. The loop does not stop at a
                // match, so with two packages of the same name the last one's code is used; with
                // none the code stays empty.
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
    // The template editor searches for the template's work package, whatever
    // project is open.
    const bool forProject = main_.projectOpen() && mode != 4;
    const QString refusal = requests::SubcontractorSearchStart::oa_toevoegen(
        mode, forProject, main_.project().tabgrids, main_.database(), open);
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
    // Tf_oa_i itself looks at the grid's current row to decide on its take-in command, so the row
    // passed has to be that one.
    doubleClick.setHandler(GridAction::OpenPortalSubcontractor,
                           [this](const DoubleClick& c) { showPortalSubcontractor(c.currentRow); });
    doubleClick.setHandler(GridAction::AddressBookDetails,
                           [this](const DoubleClick& c) { showAddressBookDetails(c.row); });
    doubleClick.setHandler(GridAction::AddPortalSubcontractor, [this](const DoubleClick& c) {
        addressbook::takeInPortalSubcontractor(main_, c.row, main_.dialogParent());
    });
}

// Opens the record window and, if it was saved, compares the stored name and place with the grid's
// text. Only a difference is noted in idgrid and carried through to the grids. A database failure
// on the way ends in a message.
void AddressBookCommands::showAddressBookDetails(int row) {
    using namespace project::layout;
    namespace names = project::subcontractor_names;
    const platform::StringGrid* grid = main_.project().tabgrids.get_tempgrid();
    if (!grid || row < FirstDataRow || row >= grid->rowCount())
        return;
    const QString key = grid->cell(ColAddressKey, row);
    const QString id = project::RowCodes::addressBookId(key);
    const QString shown = grid->cell(ColName, row).trimmed();
    try {
        if (!addressbook::openSubcontractorRecord(main_, id, shown, true).saved)
            return;
        // Read back from the database, so the comparison uses what was really stored.
        platform::Query stored(main_.database());
        stored << QStringLiteral("select `onderaannemer`,`location_city` from "
                                 "`murvelin_onderaannemers` where `subcontractor_id`=") +
                      platform::Database::quote(id);
        stored.open();
        if (stored.isEmpty())
            return;
        // Built in the form of the name cell: with `Dakwerk - Utrecht` shown and the place changed
        // to Zeist, this gives `Dakwerk - Zeist` and the change goes on.
        const QString current = stored.field(QStringLiteral("onderaannemer")) +
                                QStringLiteral(" - ") +
                                stored.field(QStringLiteral("location_city"));
        if (current == shown)
            return;
        // The order matters: noteNameChange gives the list row that naamwijzigingen_aanpassen
        // needs, and the grids are refreshed after that.
        const int listRow = names::noteNameChange(main_.project().idgrid, key,
                                                  grid->cell(ColCode, row), shown, current);
        main_.naamwijzigingen_aanpassen(listRow);
        main_.refreshGrids();
    } catch (const platform::DatabaseError& e) {
        main_.informatie(QStringLiteral("de gegevens van de onderaannemer konden niet gelezen "
                                        "worden: ") +
                         QString::fromUtf8(e.what()));
    }
}

void AddressBookCommands::showAddressBookSubcontractor(int row) {
    using namespace project::layout;
    const platform::StringGrid* grid = main_.project().tabgrids.get_tempgrid();
    if (!grid || row < FirstDataRow || row >= grid->rowCount())
        return;
    addressbook::Tf_oa_e window(main_, main_.dialogParent());
    // The address-book key is the row code without its first character.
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
    // Declared before the window, so it runs after the window is destroyed, and also when an
    // exception leaves this method.
    const auto thaw = qScopeGuard([this] { main_.ontdooien(); });
    addressbook::Tf_oa_i window(main_, main_.dialogParent());
    window.gekozen_act_id = grid->cell(ColGroup, row);
    // A row code `i57` gives the key `57`. Both keys have to be in place before execModal, since
    // the first show event queries with them.
    window.gekozen_keyveld = grid->cell(ColCode, row).mid(1);
    platform::Dialogs::execModal(window);
}

} // namespace app
