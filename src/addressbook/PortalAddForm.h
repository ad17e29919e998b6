#pragma once

#include "platform/StringGrid.h"

namespace widgets {
class MainWindowServices;
}

namespace addressbook {

class Tf_murvelin_oa_toevoegen;

// Fills the add form for the portal subcontractor of project-grid row `row`
// (an "i" row) from its quote on the portal: name, address, the work package
// of the row and the contact person. Throws platform::DatabaseError.
void prefillFromPortal(Tf_murvelin_oa_toevoegen& add, widgets::MainWindowServices& services,
                       const platform::StringGrid& grid, int row);

} // namespace addressbook
