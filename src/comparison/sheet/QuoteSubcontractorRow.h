#pragma once

#include <QString>

namespace platform {
class StringGrid;
}

namespace comparison {

// The project-grid row of a quote column's subcontractor: the first row
// carrying the quote's key as its code, searched from the work package's row
// (found by its description) down to the first row without a description.
// -1 when the work package or the subcontractor is not there.
int quoteSubcontractorRow(const platform::StringGrid& grid, const QString& activity,
                          const QString& key);

} // namespace comparison
