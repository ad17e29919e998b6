#pragma once

#include "platform/StringGrid.h"

class QWidget;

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

// Takes the portal subcontractor of the current grid's row `row` into the
// address book: the add form, filled from its quote, and on OK every row of
// the project showing that subcontractor linked to the new record and the
// project saved. False when nothing was taken in (not an unresolved portal
// row, the quote could not be read, or the form was cancelled).
bool takeInPortalSubcontractor(widgets::MainWindowServices& services, int row, QWidget* parent);

} // namespace addressbook
