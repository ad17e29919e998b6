/*
 * Keeps the bids of a tender ranked in a string grid and converts that grid to and from its stored
 * text. The functions hold no state of their own; everything stands in the grid, including hidden
 * columns with the plain amount and the sort key. loadUitslag takes the rows over in their stored
 * order, while ranglijst_bijwerken sorts them and computes the ranks and differences, so it has to
 * run after a bid is added or changed. removeBid calls it itself.
 */
#include "tender/result/TenderResult.h"

#include "platform/Numbers.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <vector>

namespace tender {

using platform::StringGrid;

namespace {

struct Column {
    const char* header;
    int width;
};

// The order must follow the bids constants, because setUp looks a column up by its number. The
// columns from 5 on have width 0: they carry data that other code reads.
constexpr std::array<Column, bids::Columns> kColumns{{
    {"#", 22},
    {"naam + vestigingsplaats", 271},
    {"inschrijfbedrag", 97},
    {"verschil in \u20ac", 80},
    {"verschil in %", 80},
    {"5 naam", 0},
    {"6 vestigingsplaats", 0},
    {"7 naam contact", 0},
    {"8 telefoon contact", 0},
    {"9 email contact", 0},
    {"10 eigen bedrijf", 0},
    {"11 bedrag", 0},
    {"12 sorteerbedrag", 0},
}};

// Added to every sort key, which leaves the numeric order as it is: a bid of 250000 gets the key
// "1000250000".
constexpr qint64 kSortOffset = 1000000000;

} // namespace

void TenderResult::setUp(StringGrid& grid) {
    grid.setColCount(bids::Columns);
    grid.setRowCount(2);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    for (int col = 0; col < bids::Columns; ++col) {
        grid.setCell(col, 0, QString::fromUtf8(kColumns[static_cast<size_t>(col)].header));
        grid.setColWidth(col, kColumns[static_cast<size_t>(col)].width);
    }
    grid.clearRows(1, 1);
    showFirstRow(grid, false);
}

bool TenderResult::hasBids(const StringGrid& grid) {
    // A grid of two rows is ambiguous, since the blank row 1 also exists without bids; there the
    // key cell decides.
    return grid.rowCount() > 2 || (grid.rowCount() == 2 && !grid.cell(bids::Key, 1).isEmpty());
}

void TenderResult::showFirstRow(StringGrid& grid, bool shown) {
    grid.setRowHeight(1, shown ? grid.defaultRowHeight() : 0);
}

QString TenderResult::uitslag(const StringGrid& grid) {
    QString text;
    for (int row = 1; row < grid.rowCount(); ++row) {
        for (int col = 0; col < bids::Columns; ++col) {
            // The "~" also follows an empty cell, so empty cells at the end of a row keep their
            // place when the text is read back.
            text += grid.cell(col, row);
            text += u'~';
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TenderResult::loadUitslag(StringGrid& grid, const QString& text) {
    const StringGrid::UpdateBlock block(grid);
    grid.setRowCount(2);
    grid.clearRows(1, 1);
    // Splitting on LF and dropping a CR per line reads texts with either kind of line end.
    QStringList lines = text.split(QStringLiteral("\n"));
    // The last line break ends the last line; it does not begin another.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty()) {
        showFirstRow(grid, false);
        return;
    }
    grid.setRowCount(static_cast<int>(lines.size()) + 1);
    showFirstRow(grid, true);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The text after the last "~" is no cell.
        QStringList cells = line.split(u'~');
        cells.removeLast();
        const int count = std::min(static_cast<int>(cells.size()), static_cast<int>(bids::Columns));
        for (int col = 0; col < count; ++col)
            grid.setCell(col, i + 1, cells[col]);
        grid.setRowHeight(i + 1, grid.defaultRowHeight());
    }
}

std::optional<qint64> TenderResult::amount(const StringGrid& grid, int row) {
    const QString text = grid.cell(bids::Amount, row).trimmed();
    bool ok = false;
    // Only a plain whole number passes: "250000" is read, while "12.5" and an empty cell give
    // nothing.
    const qint64 value = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString TenderResult::sortKey(qint64 bid) {
    return QString::number(bid + kSortOffset);
}

void TenderResult::ranglijst_bijwerken(StringGrid& grid, const QString& percentPattern) {
    // Without this, the blank row 1 would be numbered as rank 1.
    if (!hasBids(grid))
        return;
    const StringGrid::UpdateBlock block(grid);
    // Sort on the bid itself: a sort key of another width (a bid of ten
    // digits and one of nine) would order wrongly as text, and a row whose
    // amount is unreadable goes last rather than first.
    struct Entry {
        qint64 key;
        bool known;
        QStringList cells;
    };
    std::vector<Entry> entries;
    for (int row = 1; row < grid.rowCount(); ++row) {
        Entry entry{0, false, {}};
        bool ok = false;
        // A failed conversion gives 0, which would sort as a very low bid; `known` tells the two
        // apart.
        entry.key = grid.cell(bids::SortKey, row).trimmed().toLongLong(&ok);
        entry.known = ok;
        for (int col = 0; col < bids::Columns; ++col)
            entry.cells << grid.cell(col, row);
        entries.push_back(std::move(entry));
    }
    // The sort is stable, so equal bids keep their order in the grid, and so do the unreadable
    // rows, which all have key 0. Equal bids still get successive ranks.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.known != b.known)
            return a.known;
        return a.key < b.key;
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        for (int col = 0; col < bids::Columns; ++col)
            grid.setCell(col, row, entries[i].cells[col]);
        grid.setCell(bids::Rank, row, QString::number(row));
    }

    // Row 1 now holds the lowest bid. With 200000 there, a bid of 215000 gets a difference of
    // 15000 and 7.5 percent. An amount that cannot be read counts as 0.
    const qint64 base = amount(grid, 1).value_or(0);
    // The row may have stood lower before the sort and still carry a difference from then.
    grid.setCell(bids::Difference, 1, QString());
    grid.setCell(bids::Percent, 1, QString());
    for (int row = 2; row < grid.rowCount(); ++row) {
        const qint64 bid = amount(grid, row).value_or(0);
        const qint64 difference = bid - base;
        grid.setCell(
            bids::Difference, row,
            platform::formatNumber(static_cast<double>(difference), QStringLiteral("#,##0.#")));
        // Against a lowest bid of 0 no percentage exists.
        grid.setCell(bids::Percent, row,
                     base == 0 ? QString()
                               : platform::formatNumber(static_cast<double>(difference) /
                                                            static_cast<double>(base) * 100.0,
                                                        percentPattern));
    }
}

void TenderResult::removeBid(StringGrid& grid, int row) {
    if (row < 1 || row >= grid.rowCount())
        return;
    // The last bid is emptied rather than removed, because the grid keeps at least one data row;
    // the ranking below then finds no bids and returns at once.
    if (grid.rowCount() == 2) {
        grid.clearRows(1, 1);
        showFirstRow(grid, false);
    } else {
        grid.removeRows(row, 1);
    }
    ranglijst_bijwerken(grid, PercentAfterDelete);
}

int TenderResult::ownRow(const StringGrid& grid) {
    for (int row = 1; row < grid.rowCount(); ++row)
        if (grid.cell(bids::Key, row) == OwnCompany)
            return row;
    return -1;
}

} // namespace tender
