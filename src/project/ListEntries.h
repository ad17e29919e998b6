#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace project {

// The entries of a list cell of a stored comparison (ranking, quotes set
// aside, quotes without a total): each ended by "~", its fields each ended by
// "^", a "^" or "~" inside a field written escaped. Empty entries and the
// text after the last "~" are no entries; an entry's fields come decoded.
std::vector<QStringList> decodeListEntries(const QString& cell);

} // namespace project
