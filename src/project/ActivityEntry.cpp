/*
 * Splits an activity entry at its first dash only: "12 - a-b" gives code "12" and description
 * "a-b".
 */
#include "project/ActivityEntry.h"

namespace project {

ActivityEntry splitActivityEntry(const QString& entry) {
    const qsizetype dash = entry.indexOf(u'-');
    if (dash < 0)
        return {entry.trimmed(), entry.trimmed()};
    return {entry.left(dash).trimmed(), entry.mid(dash + 1).trimmed()};
}

} // namespace project
