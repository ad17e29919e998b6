/*
 * Puts an export's message together, with the path in the system's own separators.
 */
#include "widgets/WrittenFile.h"

#include <QDir>

namespace widgets {

QString writtenFileMessage(const QString& done, const QString& path) {
    return done + QStringLiteral(":\n") + QDir::toNativeSeparators(path);
}

} // namespace widgets
