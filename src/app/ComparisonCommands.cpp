#include "app/ComparisonCommands.h"

#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

ComparisonCommands::ComparisonCommands(MainMenu& menu) {
    // The comparison's windows are not part of the program yet.
    menu.notYetBuilt({menu.Offertesbeoordelen1, menu.Onderaannemersbeoordelen1,
                      menu.otaaloverzichtoffertes1, menu.Beoordelingsregelsaanmakenaanpassen1,
                      menu.Prijzenbestand1, menu.Normenbestand1});
}

} // namespace app
