/*
 * Turns two texts of a stored comparison into lists and back: the sheet's cells and the memos of
 * hand-made columns. Both writers put the mark in kVersion first, and both readers look for it to
 * choose between the current escapes and the older form. Reading reports no errors: a piece that
 * does not parse is skipped and the rest is still returned.
 */
#include "comparison/sheet/ComparisonRow.h"

#include "project/BangEscape.h"

#include <QList>
#include <QStringList>
#include <algorithm>

namespace comparison {

namespace {

const QString kVersion = QStringLiteral("#v2");

using project::bangDecode;
using project::bangEncode;
using project::Escape;

// Longest first where one code begins like another.
const Escape kItemEscapes[] = {{QLatin1String("126"), u'~'}, {QLatin1String("33"), u'!'}};

// At most nine digits are let through, so toInt cannot overflow; signs and blanks fail the digit
// test. The limit itself is out of range: for columns "1999" passes and "2000" does not. On false,
// value may already be overwritten, so the caller must drop the item.
bool readIndex(QStringView text, int limit, int& value) {
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value < limit;
}

} // namespace

// The last item ends with "~" too, because decodeSheetItems throws away whatever follows the final
// one. An empty list gives "#v2~".
QString encodeSheetItems(const std::vector<SheetItem>& items) {
    QString out = kVersion + QLatin1Char('~');
    for (const SheetItem& item : items) {
        out += QString::number(item.col);
        out += QLatin1Char('^');
        out += QString::number(item.row);
        out += QLatin1Char('^');
        out += bangEncode(item.text, kItemEscapes);
        out += QLatin1Char('~');
    }
    return out;
}

std::vector<SheetItem> decodeSheetItems(const QString& cell) {
    std::vector<SheetItem> items;
    QList<QStringView> pieces = QStringView(cell).split(u'~');
    // The text after the last "~" is no item.
    pieces.removeLast();
    // "#v2~3^11^abc~" splits into "#v2", "3^11^abc" and the empty piece dropped above, so the loop
    // starts at 1 to step over the mark.
    const bool current = !pieces.isEmpty() && pieces.front() == kVersion;
    int maxCol = 0;
    int maxRow = 0;
    for (qsizetype i = current ? 1 : 0; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i];
        const qsizetype a = piece.indexOf(u'^');
        const qsizetype b = a >= 0 ? piece.indexOf(u'^', a + 1) : -1;
        SheetItem item;
        if (b < 0 || !readIndex(piece.left(a), kMaxSheetCols, item.col) ||
            !readIndex(piece.mid(a + 1, b - a - 1), kMaxSheetRows, item.row))
            continue;
        const qint64 cols = std::max(maxCol, item.col) + 1;
        const qint64 rows = std::max(maxRow, item.row) + 1;
        // The limit is on the rectangle spanned by the items taken so far plus this one. With rows
        // up to 99999, column 19 gives 20 * 100000 = 2000000 and is taken, while column 20 gives
        // 2100000 and is skipped. A skipped item leaves both maxima as they were.
        if (cols * rows > kMaxSheetCells)
            continue;
        maxCol = std::max(maxCol, item.col);
        maxRow = std::max(maxRow, item.row);
        const QStringView text = piece.mid(b + 1);
        item.text = current ? bangDecode(text, kItemEscapes) : text.toString();
        items.push_back(std::move(item));
    }
    return items;
}

QString encodeMemos(const std::vector<StoredMemo>& memos) {
    if (memos.empty())
        return {};
    QString out = kVersion;
    for (const StoredMemo& m : memos) {
        out += m.key;
        out += QStringLiteral("@1@");
        for (QChar c : m.memo) {
            switch (c.unicode()) {
            case '@':
                // A memo "a@2@b" becomes "a@a2@ab", in which decodeMemos finds no "@2@".
                out += QStringLiteral("@a");
                break;
            case '\\':
                out += QStringLiteral("@b");
                break;
            case '`':
                out += QStringLiteral("@c");
                break;
            case '\r':
                out += QStringLiteral("@d");
                break;
            case '\n':
                out += QStringLiteral("@e");
                break;
            default:
                out += c;
            }
        }
        out += QStringLiteral("@2@");
    }
    return out;
}

std::vector<StoredMemo> decodeMemos(const QString& cell) {
    std::vector<StoredMemo> memos;
    const bool current = cell.startsWith(kVersion);
    QString text = current ? cell.mid(kVersion.size()) : cell;
    if (!current) {
        // Undone over the whole cell first, in the order they were written.
        text.replace(QStringLiteral("@#"), QStringLiteral("\\"));
        text.replace(QStringLiteral("@3@"), QStringLiteral("`"));
        text.replace(QStringLiteral("!13"), QStringLiteral("\r"));
    }
    const QString end = QStringLiteral("@2@");
    const QString keyEnd = QStringLiteral("@1@");
    qsizetype from = 0;
    while (true) {
        const qsizetype stop = text.indexOf(end, from);
        if (stop < 0)
            break;
        const QStringView item = QStringView(text).mid(from, stop - from);
        from = stop + end.size();
        const qsizetype k = item.indexOf(keyEnd);
        if (k < 0)
            continue;
        StoredMemo m;
        m.key = item.left(k).toString();
        const QStringView stored = item.mid(k + keyEnd.size());
        if (!current) {
            m.memo = stored.toString();
        } else {
            m.memo.reserve(stored.size());
            for (qsizetype i = 0; i < stored.size(); ++i) {
                const QChar c = stored[i];
                if (c != u'@' || i + 1 >= stored.size()) {
                    m.memo += c;
                    continue;
                }
                static const QString codes = QStringLiteral("abcde");
                static const QString chars = QStringLiteral("@\\`\r\n");
                const qsizetype at = codes.indexOf(stored[i + 1]);
                // A code outside "a" to "e" keeps its "@", and the next character is then read in
                // its own right.
                if (at < 0) {
                    m.memo += c;
                    continue;
                }
                m.memo += chars[at];
                // Stepping over the code letter keeps decoded text from being read again: "@aa"
                // gives "@a", not a second "@".
                ++i;
            }
        }
        memos.push_back(std::move(m));
    }
    return memos;
}

} // namespace comparison
