#include "app/AddressBookCommands.h"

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
    // The search and the archive are not part of the program yet.
    menu.notYetBuilt(
        {menu.Onderaannemersinvoeren1, menu.onderaannemersuitarchieftoevoegen1, menu.Zoeken2});
}

void AddressBookCommands::Onderaannemertoevoegenaandatabase2Click() {
    addressbook::Tf_murvelin_oa_toevoegen window(main_, main_.dialogParent());
    platform::Dialogs::execModal(window);
}

} // namespace app
