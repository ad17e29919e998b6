/*
 * Opens the windows for comparing and assessing quotes from the menu and from a double-click on a
 * memo. The constructor ties menu items to handlers and registers a project details window for
 * other windows to call; the destructor takes that registration away. The comparison sheet and the
 * subcontractor assessment need activities, so their handlers look at the current grid first, and
 * they hold the main window with bevriezen while the dialog runs. Dialogs live on the stack and
 * get the shared services object.
 */
#include "app/ComparisonCommands.h"

#include "app/MainMenu.h"
#include "comparison/assessment/u_activiteit.h"
#include "comparison/assessment/u_beoordelingsregels.h"
#include "comparison/overview/u_beoordelingsscherm.h"
#include "comparison/overview/u_mirror_totaal.h"
#include "comparison/prices/PriceTable.h"
#include "comparison/prices/u_normen.h"
#include "comparison/prices/u_prijs_inlezen.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/u_mirror_memo.h"
#include "comparison/sheet/u_spiegel.h"
#include "core/Session.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "requests/GridDoubleClick.h"
#include "tender/planning/u_projectgegevens.h"
#include "widgets/MainWindowServices.h"
#include "widgets/ProjectDetailsLink.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>

namespace app {

ComparisonCommands::ComparisonCommands(MainMenu& menu, widgets::MainWindowServices& services)
    : services_(services) {
    // The item is its own context, so the connection ends with the item. MainMenu::command finds
    // no window behind a QAction and runs the handler at once.
    menu.command(menu.Offertesbeoordelen1, menu.Offertesbeoordelen1,
                 [this] { Offertesbeoordelen1Click(); });
    menu.command(menu.Beoordelingsregelsaanmakenaanpassen1,
                 menu.Beoordelingsregelsaanmakenaanpassen1, [this] {
                     comparison::Tf_beoordelingsregels f_beoordelingsregels(
                         services_, services_.dialogParent());
                     platform::Dialogs::execModal(f_beoordelingsregels);
                 });
    menu.command(menu.Normenbestand1, menu.Normenbestand1, [this] { Normenbestand1Click(); });
    menu.command(menu.Prijzenbestand1, menu.Prijzenbestand1, [this] { Prijzenbestand1Click(); });
    menu.command(menu.otaaloverzichtoffertes1, menu.otaaloverzichtoffertes1,
                 [this] { otaaloverzichtoffertes1Click(); });
    menu.command(menu.Onderaannemersbeoordelen1, menu.Onderaannemersbeoordelen1,
                 [this] { Onderaannemersbeoordelen1Click(); });
    // The price list and the quote archive show a project in the tender
    // administration's window: a stored project, or a row of the archive's list.
    widgets::setProjectDetailsWindow([](widgets::MainWindowServices& services,
                                        const widgets::ProjectDetails& project, QWidget* parent) {
        // The lambda captures nothing and works from its arguments alone. A row of the archive
        // list gives Tag 1 and archief true, a stored project Tag 0 and false.
        tender::Tf_projectgegevens details(services, parent);
        details.Tag = project.archiveList ? 1 : 0;
        details.archief = project.archiveList;
        details.project_sleutel = project.projectKey;
        platform::Dialogs::execModal(details);
    });
}

// The details window is registered through a free function and not in this object, so it has to be
// unset by hand.
ComparisonCommands::~ComparisonCommands() {
    widgets::setProjectDetailsWindow({});
}

void ComparisonCommands::Offertesbeoordelen1Click() {
    using namespace project::layout;
    project::OpenProject& project = services_.project();
    const platform::StringGrid* grid = project.get_tempgrid();
    if (project.tabgrids.isEmpty() || !grid) {
        services_.info(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
        return;
    }
    if (grid->cell(ColName, FirstDataRow).isEmpty()) {
        services_.info(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
        return;
    }
    // The cursor need not be on the work package's own row, so the row is looked up. A negative
    // answer means none was found, and the first data row is taken instead.
    int row = project::ProjectGridRules::workPackageRowOf(*grid, grid->currentRow());
    if (row < 0)
        row = FirstDataRow;
    const QString code = grid->cell(ColWpCode, row);
    // A spare row below the work packages is no work package: a sheet for
    // it could be stored but never opened again.
    if (code.trimmed().isEmpty()) {
        services_.info(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
        return;
    }
    services_.bevriezen();
    // Declared after the checks, so that their early returns leave nothing to thaw, and before the
    // dialog, so that the dialog is destroyed first.
    const auto thaw = qScopeGuard([this] { services_.ontdooien(); });
    comparison::Tf_spiegel f_spiegel(services_, services_.dialogParent());
    f_spiegel.mirror_rij = comparison::ComparisonStore::mirrorRowOf(project.mirror, code);
    f_spiegel.kodeveld->setText(code);
    f_spiegel.aktiviteitsveld->setText(grid->cell(ColName, row));
    f_spiegel.setWindowState(Qt::WindowMaximized);
    platform::Dialogs::execModal(f_spiegel);
}

void ComparisonCommands::connectGrids(requests::GridDoubleClick& doubleClick) {
    doubleClick.setHandler(
        requests::GridAction::SubcontractorMemo,
        [this](const requests::DoubleClick& c) { openSubcontractorMemo(c.grid, c.row); });
}

// Title and text are taken from the row's cells before the window runs. The grid is const here, so
// this method writes nothing back to it.
void ComparisonCommands::openSubcontractorMemo(const platform::StringGrid& grid, int row) {
    using namespace project::layout;
    comparison::Tf_mirror_memo memo(services_, services_.dialogParent());
    memo.Tag = 1;
    memo.memo_rij = row;
    memo.setWindowTitle(QStringLiteral("memo voor: ") + grid.cell(ColName, row).trimmed());
    memo.loadMemo(grid.cell(ColMemo, row));
    platform::Dialogs::execModal(memo);
}

void ComparisonCommands::Prijzenbestand1Click() {
    comparison::Tf_activiteit picker(services_, services_.dialogParent());
    // 1 is Qt's Accepted value; any other result ends the command. The picker is still alive after
    // closing, so its text can be read below.
    if (platform::Dialogs::execModal(picker) != 1)
        return;
    openPriceList(picker.Edit1->text());
}

void ComparisonCommands::openPriceList(const QString& pickedText) {
    // The text is a code of eight characters, a separator of three and the description: "12345678
    // - Metselwerk" gives "12345678" and, from position 11, "Metselwerk". With eleven characters
    // or fewer the description is empty.
    const QString code = pickedText.left(8);
    const QString description = pickedText.mid(11);
    std::vector<comparison::StoredPrice> prices;
    // Only a DatabaseError becomes a message; other exceptions go on to the caller. An empty
    // result is no error and gets its own message below.
    try {
        prices =
            comparison::PriceTable(services_.database(), services_.session().login_contractor_id)
                .pricesOf(code);
    } catch (const platform::DatabaseError& e) {
        services_.info(QString::fromUtf8(e.what()));
        return;
    }
    if (prices.empty()) {
        services_.info(QStringLiteral("er zijn geen prijzen aanwezig in de database voor \"") +
                       description + u'"');
        return;
    }
    comparison::Tf_prijs_inlezen list(services_, description, prices, nullptr, 0, 0,
                                      services_.dialogParent());
    platform::Dialogs::execModal(list);
}

void ComparisonCommands::Normenbestand1Click() {
    comparison::Tf_normen normen(services_, QString(), QString(), true, services_.dialogParent());
    // Called by hand before the window is shown; when it returns false, the window is not opened
    // at all.
    if (normen.FormActivate())
        platform::Dialogs::execModal(normen);
}

void ComparisonCommands::otaaloverzichtoffertes1Click() {
    comparison::Tf_mirror_totaal f_mirror_totaal(services_, services_.dialogParent());
    platform::Dialogs::execModal(f_mirror_totaal);
}

void ComparisonCommands::Onderaannemersbeoordelen1Click() {
    services_.bevriezen();
    // The freeze comes before the checks here, so the guard also has to cover the two refusals
    // below.
    const auto thaw = qScopeGuard([this] { services_.ontdooien(); });
    project::OpenProject& project = services_.project();
    const platform::StringGrid* grid = project.get_tempgrid();
    if (project.tabgrids.isEmpty() || !grid) {
        services_.info(QStringLiteral("er zijn nog geen bijlagentabs aanwezig"));
        return;
    }
    if (grid->cell(project::layout::ColName, project::layout::FirstDataRow).isEmpty()) {
        services_.info(QStringLiteral("er zijn nog geen activiteiten ingevoerd"));
        return;
    }
    comparison::Tf_beoordelingsscherm f_beoordelingsscherm(services_, services_.dialogParent());
    platform::Dialogs::execModal(f_beoordelingsscherm);
}

} // namespace app
