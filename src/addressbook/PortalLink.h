#pragma once

#include "platform/StringGrid.h"

#include <QString>

namespace project {
class ProjectGrids;
}

namespace addressbook {

// The link between a subcontractor that answered through the portal (an "i"
// row of the project grids) and its record in the address book, once the
// estimator took it in: column 11 of the row, the work package's code, "i"
// and the record's id.
namespace portal_link {

// Whether the row's portal subcontractor still waits to be taken in: its
// column 11 reads "onbekend".
bool isUnlinked(const platform::StringGrid& grid, int row);

// The work-package row above a row: walking up while column 1 is set; a row
// above the data rows counts as row 0.
int workPackageRowOf(const platform::StringGrid& grid, int row);

// Links every portal row of the project that shows the same subcontractor
// text (column 6, trimmed) as `row` of `current` to the record, in every
// grid, each with the code of its own work package. Gives the number of rows
// linked.
int link(project::ProjectGrids& grids, const platform::StringGrid& current, int row,
         const QString& subcontractorId);

} // namespace portal_link

} // namespace addressbook
