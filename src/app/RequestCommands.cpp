#include "app/RequestCommands.h"

#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

RequestCommands::RequestCommands(MainMenu& menu) {
    // The windows of the requests and the portal are not part of the program yet.
    menu.notYetBuilt({menu.Alleactiviteitenoptab1,
                      menu.Aktiviteittoevoegen1,
                      menu.Aktiviteitwijzigen1,
                      menu.Aktiviteitverwijderen1,
                      menu.sorteeraktiviteitskodes1,
                      menu.Allebijlagenmarkeren1->menuAction(),
                      menu.Bijlagentonen1->menuAction(),
                      menu.Onderaannemerverwijderen1,
                      menu.Algemeen1,
                      menu.Aanvragen1,
                      menu.Checkdownloads1,
                      menu.Onderaannemerverwijderen2,
                      menu.Emailtoevoegenzonderbijlagen1->menuAction(),
                      menu.Emailkoppelenzonderbijlagen1->menuAction(),
                      menu.Emailkoppelenmetbijlagen1->menuAction(),
                      menu.Emailsverzenden1,
                      menu.Emailmarkerenalsverzonden1,
                      menu.Emailverwijderen1,
                      menu.Emailwijzigen1,
                      menu.Verzendgegevenswijzigen1,
                      menu.Downloadsaktualiseren1,
                      menu.Offerteinvoeren1,
                      menu.Onderaannemer1->menuAction(),
                      menu.Emails2->menuAction(),
                      menu.Onderleggers1});
}

} // namespace app
