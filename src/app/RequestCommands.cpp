#include "app/RequestCommands.h"

#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

RequestCommands::RequestCommands(MainMenu& menu) {
    // The windows of the requests and the portal are not part of the program yet.
    menu.notYetBuilt(
        {menu.Bijlagentonen1->menuAction(), menu.Algemeen1, menu.Aanvragen1, menu.Checkdownloads1});
}

} // namespace app
