#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <iterator>

namespace project {

// Characters that would split a stored field are written "!" and a number
// ("!126" for "~"); a "!" that would read as such a code is written "!33".
// Text without them is stored as it is, so that what older versions wrote
// reads the same.
struct Escape {
    QLatin1String code;
    QChar character;
};

template <std::size_t N> QString bangEncode(const QString& text, const Escape (&table)[N]) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        bool written = false;
        for (const Escape& e : table) {
            if (c == e.character && c != u'!') {
                out += QLatin1Char('!') + e.code;
                written = true;
                break;
            }
        }
        if (written)
            continue;
        if (c == u'!') {
            const QStringView rest = QStringView(text).mid(i + 1);
            const bool ambiguous =
                std::any_of(std::begin(table), std::end(table),
                            [&](const Escape& e) { return rest.startsWith(e.code); });
            out += ambiguous ? QStringLiteral("!33") : QStringLiteral("!");
            continue;
        }
        out += c;
    }
    return out;
}

template <std::size_t N> QString bangDecode(QStringView text, const Escape (&table)[N]) {
    if (!text.contains(u'!'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'!') {
            const QStringView rest = text.mid(i + 1);
            const Escape* hit = nullptr;
            for (const Escape& e : table)
                if (rest.startsWith(e.code)) {
                    hit = &e;
                    break;
                }
            if (hit) {
                out += hit->character;
                i += hit->code.size();
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The fields of the comparison's lists (ranking, quotes set aside, quotes
// without a total): entries ended by "~", fields by "^".
QString encodeListField(const QString& text);
QString decodeListField(const QString& stored);

} // namespace project
