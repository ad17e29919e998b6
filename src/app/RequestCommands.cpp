#include "app/RequestCommands.h"

#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

RequestCommands::RequestCommands(MainMenu& menu) {
    // The windows of the requests and the portal are not part of the program yet.
    menu.notYetBuilt(
        {menu.tabtoevoegen1, menu.tabwijzigen1, menu.tabverwijderen1, menu.bijlagen_nieuw,
         menu.bijlagen_wijzigen, menu.bijlagen_verwijderen, menu.Vervallen1, menu.Reviesieinvoeren1,
         menu.Uploaden1, menu.Bijlagentonen1->menuAction(), menu.Algemeen1, menu.Aanvragen1,
         menu.Checkdownloads1, menu.Emailwijzigen1, menu.Onderleggers1, menu.Autokoppenaanmaken1});
}

} // namespace app
