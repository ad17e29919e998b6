#include "app/AddressBookCommands.h"

#include "addressbook/u_archief.h"
#include "addressbook/u_murvelin_oa_toevoegen.h"
#include "app/MainMenu.h"
#include "platform/Dialogs.h"
#include "widgets/MainWindowServices.h"

#include <QAction>
#include <QMenu>

namespace app {

AddressBookCommands::AddressBookCommands(MainMenu& menu, widgets::MainWindowServices& main,
                                         QObject* context)
    : main_(main) {
    menu.command(menu.Onderaannemertoevoegenaandatabase2, context,
                 [this] { Onderaannemertoevoegenaandatabase2Click(); });
    menu.command(menu.onderaannemersuitarchieftoevoegen1, context,
                 [this] { onderaannemersuitarchieftoevoegen1Click(); });
    // The search is not part of the program yet.
    menu.notYetBuilt({menu.Onderaannemersinvoeren1, menu.Zoeken2});
}

void AddressBookCommands::Onderaannemertoevoegenaandatabase2Click() {
    addressbook::Tf_murvelin_oa_toevoegen window(main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
}

void AddressBookCommands::onderaannemersuitarchieftoevoegen1Click() {
    addressbook::Tf_archief window(main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
}

} // namespace app
