#pragma once

#include "addressbook/search/SearchCallers.h"

class QObject;

namespace requests {
class GridDoubleClick;
}
namespace widgets {
class MainWindowServices;
}

namespace app {

class MainMenu;

// The main window's commands of the subcontractor address book: adding
// subcontractors from the address book or the archive, the search and adding
// a subcontractor to the shared address book. The main window holds one; the
// commands connect here as their windows are built, so that the main window
// does not grow with every window.
class AddressBookCommands {
public:
    // The commands live as long as context (the main window).
    AddressBookCommands(MainMenu& menu, widgets::MainWindowServices& main, QObject* context);

    // "Onderaannemer toevoegen aan database": the add window, shown modally.
    void Onderaannemertoevoegenaandatabase2Click();
    // "Onderaannemers uit archiefbestand toevoegen": the archive of past
    // quotes for the current work package, shown modally.
    void onderaannemersuitarchieftoevoegen1Click();
    // "Zoeken": the address-book search on its own (mode 7).
    void Zoeken2Click();
    // Opens the address-book search in `mode` (1 for the current work package
    // of the open project, 4 for a project template's work package with its
    // grid, 6 for the simulated download with its callers):
    // checks the connection, pre-fills the current work package and offers
    // stepping over the work packages.
    void oa_toevoegen(int mode, addressbook::SearchCallers callers = {});
    // A double-click on a subcontractor's name in the project grids shows
    // what the address book or the portal knows of the current row's
    // subcontractor.
    void connectGrids(requests::GridDoubleClick& doubleClick);
    void showAddressBookSubcontractor(int row);
    // The record window of a subcontractor row's address-book entry; a name
    // or place changed there shows in every grid.
    void showAddressBookDetails(int row);
    void showPortalSubcontractor(int row);

private:
    widgets::MainWindowServices& main_;
};

} // namespace app
