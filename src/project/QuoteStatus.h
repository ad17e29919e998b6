#pragma once

#include "platform/StringGrid.h"

#include <QString>

namespace project::quoteStatus {

// Where a subcontractor row of a project grid stands with its quote, as the
// lists of subcontractors to write to show it.
inline const QString Assessed = QStringLiteral("beoordeeld");
inline const QString Quoted = QStringLiteral("wel");
inline const QString Declined = QStringLiteral("niet");
inline const QString Empty = QStringLiteral("leeg");

// The status of a subcontractor row: assessed before anything else, no quote
// mark (or a lapsed one) as empty, and nothing for a mark of another kind.
QString of(const platform::StringGrid& projectGrid, int row);
// The picture of a status in the main window's image list.
int image(const QString& status);

} // namespace project::quoteStatus
