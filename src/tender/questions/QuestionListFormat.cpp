// The stored question list. The first form had no escapes: a "~" in a sheet
// name or a line break in a reference or questioner text broke its lines. The
// current form says so in a first line and escapes "!" as "!33", "~" as
// "!126", CR as "!13" and LF as "!10" in the name and the value; a question's
// RTF also has its backquotes as "!96" and then its backslashes as
// backquotes, so every text comes back as it was typed.
#include "core/RichTextCodec.h"
#include "tender/questions/QuestionList.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <map>

namespace tender {

using platform::StringGrid;

const QString questionListVersionLine = QStringLiteral("vragenlijst versie 2");

namespace {

// Rows per sheet and rows over all sheets that a stored list may ask for; a
// line beyond them cannot come from a stored list and is passed over. A
// sheet with its tab costs what some ten rows cost, and counts as such: a
// text of a sheet for every line stays as cheap as one of as many rows.
constexpr int maxRowsPerSheet = 20000;
constexpr int maxRowsInAll = 200000;
constexpr int rowsPerSheet = 10;

QString escapeText(const QString& text, bool question) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'!':
            out += QStringLiteral("!33");
            break;
        case u'~':
            out += QStringLiteral("!126");
            break;
        case u'\r':
            out += QStringLiteral("!13");
            break;
        case u'\n':
            out += QStringLiteral("!10");
            break;
        case u'`':
            if (question)
                out += QStringLiteral("!96");
            else
                out += ch;
            break;
        case u'\\':
            if (question)
                out += u'`';
            else
                out += ch;
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString unescapeText(const QString& text, bool question) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'!') {
            const QStringView rest = QStringView(text).mid(i + 1);
            if (rest.startsWith(u"126")) {
                out += u'~';
                i += 3;
                continue;
            }
            static const struct {
                const char16_t* code;
                char16_t ch;
            } codes[] = {{u"33", u'!'}, {u"13", u'\r'}, {u"10", u'\n'}, {u"96", u'`'}};
            bool done = false;
            for (const auto& c : codes) {
                if (rest.startsWith(QStringView(c.code))) {
                    out += QChar(c.ch);
                    i += 2;
                    done = true;
                    break;
                }
            }
            if (!done)
                out += ch;
        } else if (question && ch == u'`') {
            out += u'\\';
        } else {
            out += ch;
        }
    }
    return out;
}

struct StoredLine {
    QString sheetName;
    int sheetIndex = 0;
    int tabIndex = -1;
    int col = 0;
    int row = 0;
    QString value;
};

std::optional<StoredLine> readLine(const QString& line, bool current) {
    StoredLine result;
    qsizetype start = 0;
    QString fields[5];
    for (QString& field : fields) {
        const qsizetype tilde = line.indexOf(u'~', start);
        if (tilde < 0)
            return std::nullopt;
        field = line.mid(start, tilde - start);
        start = tilde + 1;
    }
    bool ok[4] = {};
    result.sheetIndex = fields[1].toInt(&ok[0]);
    result.tabIndex = fields[2].toInt(&ok[1]);
    result.col = fields[3].toInt(&ok[2]);
    result.row = fields[4].toInt(&ok[3]);
    if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || result.sheetIndex < 0 || result.col < 0 ||
        result.col >= questionColumns || result.row < 1 || result.row >= maxRowsPerSheet)
        return std::nullopt;
    const QString value = line.mid(start);
    if (current) {
        result.sheetName = unescapeText(fields[0], false);
        result.value = unescapeText(value, result.col == colQuestion);
    } else {
        result.sheetName = fields[0];
        result.value = result.col == colQuestion ? core::fullFormDecode(value) : value;
    }
    return result;
}

} // namespace

QString storeQuestionList(const QuestionList& list) {
    QString text = questionListVersionLine + QStringLiteral("\r\n");
    // The first tab of each caption, looked up once per sheet.
    QHash<QString, int> tabIndex;
    for (int t = static_cast<int>(list.tabs().size()) - 1; t >= 0; --t)
        tabIndex.insert(list.tabs()[t], t);
    for (int s = 0; s < list.sheetCount(); ++s) {
        StringGrid& grid = list.sheet(s);
        const QString name = grid.cell(0, 0);
        const QString prefix = escapeText(name, false) + u'~' + QString::number(s) + u'~' +
                               QString::number(tabIndex.value(name, -1)) + u'~';
        for (int r = 1; r < grid.rowCount(); ++r) {
            grid.setCell(colHeight, r, QString::number(grid.rowHeight(r)));
            for (int c = 0; c < questionColumns; ++c) {
                QString value;
                if (c == colCheck) {
                    value = grid.isChecked(colCheck, r) ? QStringLiteral("true")
                                                        : QStringLiteral("false");
                } else if (c == colQuestion) {
                    const QString rtf = grid.cell(c, r);
                    value = escapeText(rtf.isEmpty() ? emptyQuestionRtf() : rtf, true);
                } else {
                    value = escapeText(grid.cell(c, r), false);
                }
                text += prefix + QString::number(c) + u'~' + QString::number(r) + u'~' + value +
                        QStringLiteral("\r\n");
            }
        }
    }
    for (const QString& line : list.unreadLines)
        text += line + QStringLiteral("\r\n");
    return text;
}

int loadQuestionList(QuestionList& list, const QString& text) {
    list.clear();
    list.unreadLines.clear();
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    QStringList lines = normalised.split(u'\n');
    bool current = false;
    if (!lines.isEmpty() && lines.first() == questionListVersionLine) {
        current = true;
        lines.removeFirst();
    }

    struct Built {
        StringGrid* grid;
        int tabIndex;
    };
    std::map<int, Built> bySheetIndex; // stored sheet index -> sheet
    std::vector<std::pair<int, QString>> tabRows;
    // The names in use (compared without regard to case), and per stored name
    // the next number to try for a second sheet of that name: each sheet
    // costs the same however many share its name.
    QSet<QString> names;
    QHash<QString, int> nextNumber;
    int rowsInAll = 0;
    const auto unread = [&list](const QString& line) {
        list.unreadLines << line;
    };
    for (const QString& line : std::as_const(lines)) {
        if (line.isEmpty())
            continue;
        const std::optional<StoredLine> stored = readLine(line, current);
        if (!stored) {
            unread(line);
            continue;
        }
        auto it = bySheetIndex.find(stored->sheetIndex);
        if (it == bySheetIndex.end()) {
            if (rowsInAll + rowsPerSheet > maxRowsInAll) {
                unread(line);
                continue;
            }
            // Names are unique: a second sheet of one name is told apart.
            QString name = stored->sheetName;
            const QString key = name.toCaseFolded();
            if (names.contains(key)) {
                int& n = nextNumber[key];
                n = std::max(n, 2);
                do
                    name = stored->sheetName + QStringLiteral(" (%1)").arg(n++);
                while (names.contains(name.toCaseFolded()));
            }
            names.insert(name.toCaseFolded());
            StringGrid& grid = list.maak_grid(name);
            rowsInAll += rowsPerSheet;
            it = bySheetIndex.insert({stored->sheetIndex, {&grid, stored->tabIndex}}).first;
            tabRows.push_back({stored->tabIndex, name});
        }
        StringGrid& grid = *it->second.grid;
        if (stored->row >= grid.rowCount()) {
            const int growth = stored->row + 1 - grid.rowCount();
            if (rowsInAll + growth > maxRowsInAll) {
                unread(line);
                continue;
            }
            rowsInAll += growth;
            grid.setRowCount(stored->row + 1);
        }
        switch (stored->col) {
        case colCheck:
            grid.addCheckBox(colCheck, stored->row, stored->value != QStringLiteral("false"));
            break;
        case colHeight: {
            grid.setCell(colHeight, stored->row, stored->value);
            bool ok = false;
            const int height = stored->value.toInt(&ok);
            if (ok && height >= 0 && height <= 10000)
                grid.setRowHeight(stored->row, height);
            break;
        }
        default:
            grid.setCell(stored->col, stored->row, stored->value);
        }
    }
    // The list keeps the stored sheet order; the tabs show in the stored tab order.
    for (int s = 0; s < list.sheetCount(); ++s) {
        QuestionList::merge_grid(list.sheet(s));
        QuestionList::toStart(list.sheet(s));
    }
    std::stable_sort(tabRows.begin(), tabRows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [index, name] : tabRows)
        list.addTab(name);
    list.selectTab(0);
    return static_cast<int>(list.unreadLines.size());
}

} // namespace tender
