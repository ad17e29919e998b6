#pragma once

namespace app {

class MainMenu;

// The main window's commands of the subcontractor address book: adding subcontractors from the
// address book or the archive, the search and adding a subcontractor to the shared address book.
// The main window holds one; the commands connect here as their windows are built, so that the main
// window does not grow with every window.
class AddressBookCommands {
public:
    explicit AddressBookCommands(MainMenu& menu);
};

} // namespace app
