#pragma once

#include <QString>

namespace widgets {

// The message after an export: what was made, and on the next line the file
// it was written to, so that the user can find it.
QString writtenFileMessage(const QString& done, const QString& path);

} // namespace widgets
