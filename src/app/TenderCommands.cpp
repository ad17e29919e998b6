#include "app/TenderCommands.h"

#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

TenderCommands::TenderCommands(MainMenu& menu) {
    // The tender administration's windows are not part of the program yet.
    menu.notYetBuilt({menu.Vragenlijst1, menu.Aanbestedingsuitslag1, menu.Jaaroverzichten1,
                      menu.Calculatieplanning1});
}

} // namespace app
