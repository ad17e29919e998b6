#include "app/ComparisonCommands.h"

#include "app/MainMenu.h"
#include "comparison/overview/u_beoordelingsscherm.h"
#include "comparison/overview/u_mirror_totaal.h"
#include "comparison/sheet/ComparisonStore.h"
#include "comparison/sheet/u_spiegel.h"
#include "platform/Dialogs.h"
#include "project/OpenProject.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGridRules.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>

namespace app {

ComparisonCommands::ComparisonCommands(MainMenu& menu, widgets::MainWindowServices& services)
    : services_(services) {
    menu.command(menu.Offertesbeoordelen1, menu.Offertesbeoordelen1,
                 [this] { Offertesbeoordelen1Click(); });
    menu.command(menu.otaaloverzichtoffertes1, menu.otaaloverzichtoffertes1,
                 [this] { otaaloverzichtoffertes1Click(); });
    menu.command(menu.Onderaannemersbeoordelen1, menu.Onderaannemersbeoordelen1,
                 [this] { Onderaannemersbeoordelen1Click(); });
    // The other windows of the comparison are not part of the program yet.
    menu.notYetBuilt(
        {menu.Beoordelingsregelsaanmakenaanpassen1, menu.Prijzenbestand1, menu.Normenbestand1});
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
    int row = project::ProjectGridRules::workPackageRowOf(*grid, grid->currentRow());
    if (row < 0)
        row = FirstDataRow;
    const QString code = grid->cell(ColWpCode, row);
    services_.bevriezen();
    const auto thaw = qScopeGuard([this] { services_.ontdooien(); });
    comparison::Tf_spiegel f_spiegel(services_, services_.dialogParent());
    f_spiegel.mirror_rij = comparison::ComparisonStore::mirrorRowOf(project.mirror, code);
    f_spiegel.kodeveld->setText(code);
    f_spiegel.aktiviteitsveld->setText(grid->cell(ColName, row));
    f_spiegel.setWindowState(Qt::WindowMaximized);
    platform::Dialogs::execModal(f_spiegel);
}

void ComparisonCommands::otaaloverzichtoffertes1Click() {
    comparison::Tf_mirror_totaal f_mirror_totaal(services_, services_.dialogParent());
    platform::Dialogs::execModal(f_mirror_totaal);
}

void ComparisonCommands::Onderaannemersbeoordelen1Click() {
    services_.bevriezen();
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
