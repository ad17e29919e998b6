/*
 * A single scan in which `from` marks the first character not yet copied: a step copies the text
 * up to a bracket, adds the value or the bracket itself, and moves `from` past it.
 */
#include "platform/Placeholders.h"

namespace platform {

QString
fillPlaceholders(const QString& text,
                 const std::function<std::optional<QString>(const QString& name)>& valueOf) {
    QString out;
    out.reserve(text.size() + 256);
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(u'[', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u']', open + 1);
        // Without a "]" after this "[" there is none for a later one either, so the rest is plain
        // text.
        if (close < 0)
            break;
        const std::optional<QString> value = valueOf(text.mid(open + 1, close - open - 1));
        if (!value) {
            // Only the bracket is passed: a "[" inside it may open a real one.
            out += QStringView(text).mid(from, open + 1 - from);
            from = open + 1;
            continue;
        }
        out += QStringView(text).mid(from, open - from);
        out += *value;
        from = close + 1;
    }
    out += QStringView(text).mid(from);
    return out;
}

} // namespace platform
