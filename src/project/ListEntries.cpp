/*
 * Cuts a list cell into entries and fields, then removes the escapes.
 */
#include "project/ListEntries.h"

#include "project/BangEscape.h"

namespace project {

std::vector<QStringList> decodeListEntries(const QString& cell) {
    std::vector<QStringList> list;
    const QStringList parts = cell.split(u'~');
    // Stops before the last part: "a^b^~c" gives one entry, a and b.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (parts[i].isEmpty())
            continue;
        QStringList fields = parts[i].split(u'^');
        fields.removeLast(); // after the last "^"
        // Decoded after the split, so that "a!94b" stays one field.
        for (QString& field : fields)
            field = decodeListField(field);
        list.push_back(fields);
    }
    return list;
}

} // namespace project
