#include "app/AddressBookCommands.h"

#include "app/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace app {

AddressBookCommands::AddressBookCommands(MainMenu& menu) {
    // The address book's windows are not part of the program yet.
    menu.notYetBuilt({menu.Onderaannemersinvoeren1, menu.onderaannemersuitarchieftoevoegen1,
                      menu.Zoeken2, menu.Onderaannemertoevoegenaandatabase2});
}

} // namespace app
