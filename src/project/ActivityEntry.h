#pragma once

#include <QString>

namespace project {

// An activity as the suggestion lists offer it: "code - description".
struct ActivityEntry {
    QString code;
    QString description;
};

// The entry taken apart at its first "-", both sides trimmed. Without a "-"
// both hold the whole entry, trimmed.
ActivityEntry splitActivityEntry(const QString& entry);

} // namespace project
