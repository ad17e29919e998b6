#include "project/ProjectFormats.h"

#include "project/ProjectGridsLoad.h"

#include <QStringView>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace project {

namespace {

const QString kGridsMarker = QStringLiteral("#v2");
const QString kMirrorMarker = QStringLiteral("#v2");
constexpr QStringView kLineEnd = u"\r\n";

// What a cell holds decides its escapes.
enum class CellKind {
    Plain,
    MailText,     // column 7 of a data row: the rich text of an e-mail
    PriceRequest, // column 18 of a data row: lines of a price request
    Path,         // (3,5) and row 4 from column 9: a file on the user's disk
};

CellKind kindOf(int col, int row) {
    if (row >= 10 && col == 7)
        return CellKind::MailText;
    if (row >= 10 && col == 18)
        return CellKind::PriceRequest;
    if ((col == 3 && row == 5) || (row == 4 && col >= 9))
        return CellKind::Path;
    return CellKind::Plain;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A character of the stored text as a number, whether the text is UTF-16 or
// the row's UTF-8 bytes: every character the format gives a meaning is
// ASCII, which is the same number in both (and no byte of a longer UTF-8
// sequence is).
char16_t unit(QChar c) {
    return c.unicode();
}
char16_t unit(char c) {
    return static_cast<unsigned char>(c);
}

struct Escape {
    QLatin1String code;
    QChar character;
};

// The escapes of the current form, longest first where one begins like
// another ("!124" before a two-digit code).
const Escape kGridEscapes[] = {
    {QLatin1String("126"), u'~'}, {QLatin1String("124"), u'|'}, {QLatin1String("10"), u'\n'},
    {QLatin1String("13"), u'\r'}, {QLatin1String("33"), u'!'},  {QLatin1String("92"), u'\\'},
};
const Escape kMirrorEscapes[] = {
    {QLatin1String("96"), u'`'},
    {QLatin1String("33"), u'!'},
};

// A "!" is written "!33" when what follows it would read as an escape; any
// other "!" stays as it is.
template <size_t N> bool bangNeedsEscape(QStringView text, qsizetype i, const Escape (&table)[N]) {
    const QStringView rest = text.mid(i + 1);
    for (const Escape& e : table)
        if (rest.startsWith(e.code))
            return true;
    return false;
}

// How the stored grids are written: as UTF-16 text, or as the UTF-8 bytes
// the row takes, which a save sends without ever holding the text at twice
// their size.
template <typename Unit> struct StoredBuffer;
template <> struct StoredBuffer<char16_t> { using Type = QString; };
template <> struct StoredBuffer<char> { using Type = QByteArray; };

// The UTF-8 bytes of the text at `to`, as QString::toUtf8() makes them (so
// that a row reads the same whichever way it was written): a surrogate
// without its other half becomes "?". Written here because QStringEncoder, which could write into
// the buffer, makes such a surrogate U+FFFD and so other bytes. Gives where the bytes end.
char* writeUtf8(char* to, QStringView text) {
    const char16_t* from = text.utf16();
    const char16_t* const end = from + text.size();
    while (from != end) {
        const char16_t c = *from++;
        if (c < 0x80) {
            *to++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *to++ = static_cast<char>(0xc0 | (c >> 6));
            *to++ = static_cast<char>(0x80 | (c & 0x3f));
        } else if (!QChar::isSurrogate(c)) {
            *to++ = static_cast<char>(0xe0 | (c >> 12));
            *to++ = static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            *to++ = static_cast<char>(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && from != end && QChar::isLowSurrogate(*from)) {
            const char32_t u = QChar::surrogateToUcs4(c, *from++);
            *to++ = static_cast<char>(0xf0 | (u >> 18));
            *to++ = static_cast<char>(0x80 | ((u >> 12) & 0x3f));
            *to++ = static_cast<char>(0x80 | ((u >> 6) & 0x3f));
            *to++ = static_cast<char>(0x80 | (u & 0x3f));
        } else {
            *to++ = '?';
        }
    }
    return to;
}

// The number of bytes writeUtf8 makes of the text.
qsizetype utf8Size(QStringView text) {
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.utf16()[i];
        if (c < 0x80)
            size += 1;
        else if (c < 0x800)
            size += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                 QChar::isLowSurrogate(text.utf16()[i + 1]))
            size += 4, ++i;
        else if (QChar::isSurrogate(c))
            size += 1;
        else
            size += 3;
    }
    return size;
}

// The stored grids as they are written: a buffer sized once, filled
// through a pointer. A large project has hundreds of thousands of lines of
// four or five pieces each, and an append to a QString costs more than
// copying a short piece's characters. Grows (rarely, for texts full of escapes or,
// in UTF-8, of characters beyond ASCII) when the size made beforehand falls
// short. The pieces are whole texts or ASCII, so that no character is cut
// between two of them and each converts as the whole text would.
template <typename Unit> class StoredText {
public:
    using Buffer = typename StoredBuffer<Unit>::Type;

    explicit StoredText(qsizetype size) : out_(size, Qt::Uninitialized) {
        at_ = begin();
        end_ = at_ + out_.size();
    }
    // Moved, the buffer stays where it is and the pointers with it; a copy
    // would point into another's buffer.
    StoredText(StoredText&&) noexcept = default;
    StoredText& operator=(StoredText&&) noexcept = default;
    StoredText(const StoredText&) = delete;
    StoredText& operator=(const StoredText&) = delete;

    StoredText& operator+=(QStringView piece) {
        if constexpr (std::is_same_v<Unit, char16_t>) {
            std::copy_n(piece.utf16(), piece.size(), room(piece.size()));
        } else {
            // Three bytes at most for each UTF-16 unit; counted exactly only
            // where the room left might not take that.
            const qsizetype most = piece.size() * 3;
            at_ = writeUtf8(room(end_ - at_ >= most ? most : utf8Size(piece)), piece);
        }
        return *this;
    }
    // An ASCII piece: the escapes and numbers of the format.
    StoredText& operator+=(QLatin1String piece) {
        std::copy_n(piece.data(), piece.size(), room(piece.size()));
        return *this;
    }
    StoredText& operator+=(QChar c) { return *this += QStringView(&c, 1); }
    // Empty again, keeping the room it has.
    void clear() { at_ = begin(); }

    Buffer take() {
        out_.resize(at_ - begin());
        return std::move(out_);
    }
    // What it holds so far, as it is.
    std::basic_string_view<Unit> view() const {
        const auto* from = reinterpret_cast<const Unit*>(out_.constData());
        return {from, static_cast<size_t>(at_ - from)};
    }
    StoredText& operator+=(std::basic_string_view<Unit> units) {
        std::copy_n(units.data(), units.size(), room(static_cast<qsizetype>(units.size())));
        return *this;
    }

private:
    Unit* begin() { return reinterpret_cast<Unit*>(out_.data()); }

    // Room for `count` more units; at_ moves past them (UTF-8 writing sets
    // it back to where its bytes end).
    Unit* room(qsizetype count) {
        if (end_ - at_ < count) {
            const qsizetype used = at_ - begin();
            out_.resize(std::max(out_.size() * 2, used + count));
            at_ = begin() + used;
            end_ = begin() + out_.size();
        }
        Unit* to = at_;
        at_ += count;
        return to;
    }

    Buffer out_;
    Unit* at_ = nullptr;
    Unit* end_ = nullptr;
};

// Appends the cell's text to out in its stored form. Most texts need no
// escape at all: they are appended whole.
template <typename Unit>
void appendEncoded(StoredText<Unit>& out, QStringView text, CellKind kind) {
    // Which characters a kind of cell escapes, looked up by character: most
    // texts hold none of them.
    static constexpr auto kSpecials = [] {
        std::array<std::array<bool, 128>, 4> table{};
        for (auto& kindTable : table)
            kindTable['\r'] = kindTable['\n'] = kindTable['!'] = true;
        const auto mail = static_cast<size_t>(CellKind::MailText);
        const auto path = static_cast<size_t>(CellKind::Path);
        table[mail]['\\'] = table[mail]['~'] = true;
        table[path]['\\'] = table[path]['/'] = table[path]['|'] = true;
        return table;
    }();
    const std::array<bool, 128>& specials = kSpecials[static_cast<size_t>(kind)];
    const auto special = [&specials](QChar c) {
        return c.unicode() < specials.size() && specials[c.unicode()];
    };
    qsizetype run = 0; // start of the characters not yet appended
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!special(c))
            continue;
        out += text.mid(run, i - run);
        run = i + 1;
        switch (c.unicode()) {
        case '\r':
            out += QLatin1String("!13");
            break;
        case '\n':
            out += QLatin1String("!10");
            break;
        case '!':
            out +=
                bangNeedsEscape(text, i, kGridEscapes) ? QLatin1String("!33") : QLatin1String("!");
            break;
        case '\\':
            out += kind == CellKind::MailText ? QLatin1String("~") : QLatin1String("!92");
            break;
        case '~':
            out += QLatin1String("!126");
            break;
        case '/':
            out += u'|';
            break;
        case '|':
            out += QLatin1String("!124");
            break;
        default:
            out += c;
        }
    }
    out += text.mid(run);
}

template <size_t N>
qsizetype decodeEscape(QStringView text, qsizetype i, const Escape (&table)[N], QString& out) {
    const QStringView rest = text.mid(i + 1);
    for (const Escape& e : table)
        if (rest.startsWith(e.code)) {
            out += e.character;
            return 1 + e.code.size();
        }
    out += u'!';
    return 1;
}

// Whether the stored text holds a character that decodes to another: most
// cells hold none and are taken whole.
bool needsDecoding(QStringView text, CellKind kind) {
    if (text.contains(u'!'))
        return true;
    if (kind == CellKind::MailText)
        return text.contains(u'~');
    if (kind == CellKind::Path)
        return text.contains(u'|');
    return false;
}

QString decodeCell(QStringView text, CellKind kind) {
    if (!needsDecoding(text, kind))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype run = 0; // start of the characters not yet appended
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const bool bang = c == u'!';
        const bool tilde = c == u'~' && kind == CellKind::MailText;
        const bool bar = c == u'|' && kind == CellKind::Path;
        if (!bang && !tilde && !bar) {
            ++i;
            continue;
        }
        out += text.mid(run, i - run);
        if (bang) {
            i += decodeEscape(text, i, kGridEscapes, out);
        } else {
            out += tilde ? u'\\' : u'/';
            ++i;
        }
        run = i;
    }
    out += text.mid(run);
    return out;
}

// decodeCell for a text in UTF-8: the escapes are ASCII, so they decode the
// same after the conversion.
QString decodeCell(QByteArrayView text, CellKind kind) {
    QString unicode = QString::fromUtf8(text);
    return needsDecoding(unicode, kind) ? decodeCell(QStringView(unicode), kind) : unicode;
}

// The earlier form, read as it was meant.
QString decodeOldCell(QStringView text, CellKind kind) {
    QString out = text.toString();
    switch (kind) {
    case CellKind::MailText:
    case CellKind::PriceRequest:
        // The earlier writer cut the three characters before the last from
        // these texts and put a carriage return behind: a text that ended
        // in CR LF ("!13" and a line feed once written) was stored ending in
        // a line feed and that carriage return. Where that is what stands,
        // the text gets its CR LF back; what else was cut cannot be told.
        if (out.endsWith(u'\r')) {
            out.chop(1);
            if (out.endsWith(u'\n'))
                out.insert(out.size() - 1, u'\r');
        }
        out.replace(QLatin1String("!13"), QLatin1String("\r"));
        if (kind == CellKind::MailText)
            out.replace(u'~', u'\\');
        break;
    case CellKind::Path:
        out.replace(u'|', u'/');
        break;
    case CellKind::Plain:
        break;
    }
    return out;
}

// A line and the break that ends it: CR LF, a lone CR or a lone LF, as the
// classic string lists cut a text; empty for the last line of a text that
// does not end in a break.
struct Line {
    QStringView text;
    QStringView end;
};

// Calls `take` with every line of the text, cut as lines() cuts it.
template <typename View, typename Take> void forEachLine(View text, Take&& take) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = unit(text[i]);
        if (c != u'\r' && c != u'\n')
            continue;
        take(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && unit(text[i + 1]) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        take(text.sliced(start));
}

// Whether the text's first line is the current form's marker.
template <typename View> bool isCurrentGridsForm(View text) {
    const char16_t marker[] = u"#v2";
    constexpr qsizetype length = 3;
    if (text.size() < length)
        return false;
    for (qsizetype i = 0; i < length; ++i)
        if (unit(text[i]) != marker[i])
            return false;
    return text.size() == length || unit(text[length]) == u'\r' || unit(text[length]) == u'\n';
}

std::vector<Line> lines(QStringView text) {
    std::vector<Line> result;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        const qsizetype breakLength =
            c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        result.push_back({text.mid(start, i - start), text.mid(i, breakLength)});
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < text.size())
        result.push_back({text.mid(start), QStringView()});
    return result;
}

// A whole number of decimal digits (a sign is not taken).
template <typename View> bool readNumber(View text, int& value, int limit) {
    if (text.isEmpty() || text.size() > 9)
        return false;
    // By hand: the stored grids hold two numbers on each of their many lines.
    int number = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = unit(text[i]);
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c - u'0');
    }
    value = number;
    return value <= limit;
}

// readNumber for the number that starts at `at` and ends at the next "-",
// read in the same pass that finds the "-"; `at` goes past the "-".
template <typename View> bool readNumberToDash(View text, qsizetype& at, int& value, int limit) {
    const qsizetype start = at;
    int number = 0;
    qsizetype i = start;
    for (; i < text.size(); ++i) {
        const char16_t c = unit(text[i]);
        if (c < u'0' || c > u'9')
            break;
        if (i - start == 9)
            return false;
        number = number * 10 + (c - u'0');
    }
    if (i == start || i == text.size() || unit(text[i]) != u'-' || number > limit)
        return false;
    value = number;
    at = i + 1;
    return true;
}

} // namespace

namespace {

// The length of the stored grids, a little more rather than less: a large
// project's text runs to millions of characters, and a text that grows step
// by step is copied at every step. A cell's line adds its grid, column and row
// numbers, three dashes, a "g" and the line end to its text; escapes add a
// few characters to a few cells.
qsizetype storedSizeEstimate(const std::vector<const platform::StringGrid*>& grids) {
    constexpr qint64 kPerLine = 24;
    qint64 size = 64;
    for (const platform::StringGrid* grid : grids) {
        const platform::StringGrid::TextExtent extent = grid->ownTextExtent();
        size += kPerLine + extent.chars + extent.cells * kPerLine + extent.chars / 32;
    }
    return static_cast<qsizetype>(size);
}

} // namespace

namespace {

// The one writer of the stored grids, for either form of the text: hands
// the text to `put` in order, piece by piece, as it is made (the first line,
// then each grid once it is read), so that a save can send it on without
// ever holding all of it.
template <typename Unit, typename Put>
void writeGrids(const std::vector<const platform::StringGrid*>& grids, Put&& put) {
    if (grids.empty())
        return;
    StoredText<Unit> line(64);
    line += kGridsMarker;
    line += kLineEnd;
    put(line.view());
    // The lines of each column of the grid being written. The grid keeps its
    // cells row by row, and the stored text wants them column by column:
    // every cell's line is written into its column's lines as the cell is
    // read, row by row, while its text is at hand, and the columns follow
    // one another into the text once the grid is read. So each cell is
    // read once and in the order it lies in memory; reading a large grid
    // column by column would reach all over it, and the processor's cache
    // would miss at nearly every cell.
    std::vector<StoredText<Unit>> columns;
    for (size_t i = 0; i < grids.size(); ++i) {
        const platform::StringGrid& grid = *grids[i];
        const QString prefix = QLatin1Char('g') + QString::number(i) + QLatin1Char('-');
        line.clear();
        line += prefix;
        appendEncoded(line, grid.ownCell(1, 3), CellKind::Plain);
        line += QLatin1Char('-') + QString::number(grid.colCount()) + QLatin1Char('-') +
                QString::number(grid.rowCount());
        line += kLineEnd;
        put(line.view());
        // Every line begins with its column's and its row's number: made once.
        QStringList cellPrefixes;
        cellPrefixes.reserve(grid.colCount());
        for (int col = 0; col < grid.colCount(); ++col)
            cellPrefixes << prefix + QString::number(col) + QLatin1Char('-');
        QStringList rowNumbers;
        rowNumbers.reserve(grid.rowCount());
        for (int row = 0; row < grid.rowCount(); ++row)
            rowNumbers << QString::number(row) + QLatin1Char('-');
        while (columns.size() < static_cast<size_t>(grid.colCount()))
            columns.emplace_back(256);
        for (StoredText<Unit>& column : columns)
            column.clear();
        for (int row = 0; row < grid.rowCount(); ++row)
            grid.forEachOwnText(row, [&](int col, const QString& text) {
                StoredText<Unit>& lines = columns[static_cast<size_t>(col)];
                lines += cellPrefixes[col];
                lines += rowNumbers[row];
                appendEncoded(lines, text, kindOf(col, row));
                lines += kLineEnd;
            });
        for (int col = 0; col < grid.colCount(); ++col)
            if (const auto lines = columns[static_cast<size_t>(col)].view(); !lines.empty())
                put(lines);
    }
}

// The whole text in one buffer, sized once.
template <typename Unit>
typename StoredText<Unit>::Buffer
serialiseGrids(const std::vector<const platform::StringGrid*>& grids) {
    if (grids.empty())
        return {};
    StoredText<Unit> out(storedSizeEstimate(grids));
    writeGrids<Unit>(grids, [&](std::basic_string_view<Unit> piece) { out += piece; });
    return out.take();
}

} // namespace

QString serialiseProjectGrids(const std::vector<const platform::StringGrid*>& grids) {
    return serialiseGrids<char16_t>(grids);
}

QByteArray serialiseProjectGridsUtf8(const std::vector<const platform::StringGrid*>& grids) {
    return serialiseGrids<char>(grids);
}

void writeProjectGridsUtf8(const std::vector<const platform::StringGrid*>& grids,
                           const std::function<void(QByteArrayView)>& put) {
    writeGrids<char>(grids, [&](std::string_view piece) {
        put(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    });
}

namespace {

// Reads the stored grids line by line: a header starts a grid, any other
// readable line is a cell of the grid started last. The lines are UTF-16
// (QStringView) or, in the current form, the row's UTF-8 bytes
// (QByteArrayView).
template <typename View> class GridsReader {
public:
    explicit GridsReader(bool current) : current_(current) {}

    void read(View line);
    std::vector<StoredGrid> take() { return std::move(grids_); }

private:
    // The text of the previous grid's cell at the same place when it was
    // stored as this one is; null otherwise.
    const QString* sameAsBefore(int col, int row, View stored);

    bool current_;
    std::vector<StoredGrid> grids_;
    // The stored texts of the cells of the last grid and of the one before,
    // beside their cells (in the current form, whose lines stay where they
    // are while the text is read).
    std::vector<View> stored_;
    std::vector<View> previousStored_;
    // Where in the previous grid's cells the cells of this one have got to.
    size_t previousAt_ = 0;
};

template <typename View> void GridsReader<View>::read(View line) {
    if (line.size() < 2)
        return;
    // The numbers are read as the "-" after each is found: a project's text
    // has a line for every cell.
    qsizetype at = 1;
    int index = 0;
    if (!readNumberToDash(line, at, index, kMaxStoredRows))
        return;
    const View body = line.sliced(at);
    if (index >= static_cast<int>(grids_.size())) {
        // A header: the tab key, then the two counts, taken from the right
        // so that the key may hold "-".
        qsizetype last = body.size() - 1;
        while (last >= 0 && unit(body[last]) != u'-')
            --last;
        qsizetype before = last - 1;
        while (before >= 0 && unit(body[before]) != u'-')
            --before;
        StoredGrid grid;
        if (before < 0 ||
            !readNumber(body.sliced(before + 1, last - before - 1), grid.cols, kMaxStoredCols) ||
            !readNumber(body.sliced(last + 1), grid.rows, kMaxStoredRows))
            return;
        if (current_)
            grid.tabKey = decodeCell(body.first(before), CellKind::Plain);
        else if constexpr (std::is_same_v<View, QStringView>)
            grid.tabKey = body.first(before).toString();
        // The grids of a project are much alike: room for as many cells as
        // the grid before, rather than growing step by step.
        if (!grids_.empty())
            grid.cells.reserve(grids_.back().cells.size());
        grids_.push_back(std::move(grid));
        std::swap(previousStored_, stored_);
        stored_.clear();
        stored_.reserve(previousStored_.size());
        previousAt_ = 0;
        return;
    }
    StoredCell cell;
    at = 0;
    if (!readNumberToDash(body, at, cell.col, kMaxStoredCols - 1) ||
        !readNumberToDash(body, at, cell.row, kMaxStoredRows - 1))
        return;
    const CellKind kind = kindOf(cell.col, cell.row);
    const View stored = body.sliced(at);
    if (!current_) {
        if constexpr (std::is_same_v<View, QStringView>)
            cell.text = decodeOldCell(stored, kind);
    } else if (const QString* same = sameAsBefore(cell.col, cell.row, stored)) {
        cell.text = *same;
    } else {
        cell.text = decodeCell(stored, kind);
    }
    grids_.back().cells.push_back(std::move(cell));
    if (current_)
        stored_.push_back(stored);
}

// Every grid of a project holds the same texts in the columns of its work
// packages, and often the same marks: a text that the previous grid holds
// at the same place is shared with it rather than made again, as editing
// shares it when it writes a row to every grid.
template <typename View>
const QString* GridsReader<View>::sameAsBefore(int col, int row, View stored) {
    if (grids_.size() < 2)
        return nullptr;
    const std::vector<StoredCell>& previous = grids_[grids_.size() - 2].cells;
    if (previousStored_.size() != previous.size())
        return nullptr;
    // Both grids' cells come column by column, row by row.
    const auto before = [col, row](const StoredCell& c) {
        return c.col < col || (c.col == col && c.row < row);
    };
    while (previousAt_ < previous.size() && before(previous[previousAt_]))
        ++previousAt_;
    if (previousAt_ == previous.size())
        return nullptr;
    const StoredCell& there = previous[previousAt_];
    return there.col == col && there.row == row && previousStored_[previousAt_] == stored
               ? &there.text
               : nullptr;
}

// "g", a grid number and "-": how every line of the earlier writer began.
bool beginsGridsLine(QStringView line) {
    if (line.size() < 3 || line[0] != u'g' || !isAsciiDigit(line[1]))
        return false;
    qsizetype i = 2;
    while (i < line.size() && isAsciiDigit(line[i]))
        ++i;
    return i < line.size() && line[i] == u'-';
}

} // namespace

namespace {

// This program's form: no cell holds a line break, so the lines are read
// where they stand, without a list of them first.
template <typename View> std::vector<StoredGrid> parseCurrentForm(View text) {
    GridsReader<View> reader(true);
    forEachLine(text, [&reader](View line) { reader.read(line); });
    return reader.take();
}

} // namespace

std::vector<StoredGrid> parseProjectGridsUtf8(QByteArrayView text) {
    if (isCurrentGridsForm(text))
        return parseCurrentForm(text);
    return parseProjectGrids(QString::fromUtf8(text));
}

std::vector<StoredGrid> parseProjectGrids(const QString& text) {
    if (isCurrentGridsForm(QStringView(text)))
        return parseCurrentForm(QStringView(text));
    GridsReader<QStringView> reader(false);
    const std::vector<Line> all = lines(text);
    // The earlier writer ended every line with CR LF but kept the line feeds
    // of e-mail texts and price requests (their carriage returns it wrote
    // "!13"), and put a carriage return behind those texts: a line that does
    // not begin as the writer's lines begin, or that follows a break other
    // than CR LF, goes on the text of the line before, with the break it
    // had. A text that holds no CR LF at all (its breaks changed on the way)
    // is cut at every break that a line's beginning follows.
    const bool crlfEnds = text.contains(QLatin1String("\r\n"));
    QString entry;
    bool inEntry = false;
    for (size_t i = 0; i < all.size(); ++i) {
        const Line& line = all[i];
        const QStringView before = i > 0 ? all[i - 1].end : QStringView();
        const bool afterLineEnd = i == 0 || !crlfEnds || before == QLatin1String("\r\n");
        if (afterLineEnd && beginsGridsLine(line.text)) {
            if (inEntry)
                reader.read(entry);
            entry = line.text.toString();
            inEntry = true;
        } else if (inEntry) {
            entry += before;
            entry += line.text;
        }
    }
    if (inEntry)
        reader.read(entry);
    return reader.take();
}

QString serialiseMirror(const platform::StringGrid& mirror) {
    QString out;
    for (int col = 0; col < mirror.colCount(); ++col) {
        for (int row = 0; row < mirror.rowCount(); ++row) {
            const QString text = mirror.ownCell(col, row);
            if (text.isEmpty())
                continue;
            if (out.isEmpty())
                out += kMirrorMarker + QLatin1Char('`');
            out += QString::number(col);
            out += QLatin1Char('~');
            out += QString::number(row);
            out += QLatin1Char('~');
            for (qsizetype i = 0; i < text.size(); ++i) {
                const QChar c = text[i];
                if (c == u'`')
                    out += QLatin1String("!96");
                else if (c == u'!' && bangNeedsEscape(text, i, kMirrorEscapes))
                    out += QLatin1String("!33");
                else
                    out += c;
            }
            out += QLatin1Char('`');
        }
    }
    return out;
}

void parseMirror(const QString& text, platform::StringGrid& mirror) {
    struct Piece {
        int col;
        int row;
        QStringView stored;
    };
    const QList<QStringView> pieces = QStringView(text).split(u'`');
    const bool current = !pieces.isEmpty() && pieces.front() == kMirrorMarker;
    std::vector<Piece> readable;
    qint64 cols = mirror.colCount();
    qint64 rows = mirror.rowCount();
    for (const QStringView piece : pieces) {
        const qsizetype t1 = piece.indexOf(u'~');
        const qsizetype t2 = t1 >= 0 ? piece.indexOf(u'~', t1 + 1) : -1;
        int col = 0;
        int row = 0;
        if (t2 < 0 || !readNumber(piece.left(t1), col, kMaxStoredCols - 1) ||
            !readNumber(piece.mid(t1 + 1, t2 - t1 - 1), row, kMaxStoredRows - 1))
            continue;
        readable.push_back({col, row, piece.mid(t2 + 1)});
        cols = std::max<qint64>(cols, col + 1);
        rows = std::max<qint64>(rows, row + 1);
    }
    // Checked before the grid grows at all: a damaged text must not take the
    // memory first.
    if (cols * rows > kMaxMirrorCells)
        throw DamagedStoredGrids(
            "De opgeslagen offertevergelijkingen zijn beschadigd: ze vragen om meer dan 160.000 "
            "cellen. Het project is niet geopend.");
    if (cols > mirror.colCount())
        mirror.setColCount(static_cast<int>(cols));
    if (rows > mirror.rowCount())
        mirror.setRowCount(static_cast<int>(rows));
    for (const Piece& piece : readable) {
        if (!current) {
            mirror.setCell(piece.col, piece.row, piece.stored.toString());
            continue;
        }
        QString cell;
        cell.reserve(piece.stored.size());
        for (qsizetype i = 0; i < piece.stored.size();) {
            if (piece.stored[i] == u'!') {
                i += decodeEscape(piece.stored, i, kMirrorEscapes, cell);
            } else {
                cell += piece.stored[i];
                ++i;
            }
        }
        mirror.setCell(piece.col, piece.row, cell);
    }
}

QString storedFilePath(const QString& path) {
    QString stored = path;
    stored.replace(u'/', u'|');
    stored.replace(u'\\', u'|');
    return stored;
}

QString filePathFromStored(const QString& stored) {
    QString path = stored;
    path.replace(u'|', u'/');
    return path;
}

QByteArray pointerFileText(const QString& projectKeyno) {
    return QByteArrayLiteral("a1-") + projectKeyno.toUtf8() + QByteArrayLiteral("\r\n");
}

QString projectKeyFromPointer(const QByteArray& text) {
    QString key;
    const QString decoded = QString::fromUtf8(text);
    for (const Line& line : lines(decoded)) {
        if (!line.text.startsWith(u'a'))
            continue;
        const qsizetype dash = line.text.indexOf(u'-');
        key = dash >= 0 ? line.text.mid(dash + 1).toString() : QString();
    }
    return key;
}

} // namespace project
