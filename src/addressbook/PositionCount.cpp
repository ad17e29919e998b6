/*
 * Sorts a subcontractor's past quotes into a table of years by positions, where a quote that fits
 * no row or column is skipped and a lookup outside the table gives 0.
 */
#include "addressbook/PositionCount.h"

namespace addressbook {

// Column 0 stays 0, because columnOf gives 1 to 10 or -1; that way positions 1 to 5 are their own
// column numbers.
int PositionCount::count(int year, int column) const {
    const int row = year - firstYear;
    if (row < 0 || row >= years || column < 0 || column >= columns)
        return 0;
    return cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

int PositionCount::columnOf(const QString& volgno) {
    bool ok = false;
    const int n = volgno.trimmed().toInt(&ok);
    if (!ok)
        return -1;
    if (n >= 1 && n <= 5)
        return n;
    if (n == 0 || n > 5)
        return 6;
    if (n >= -4)
        return 6 - n; // -1 -> 7 ... -4 -> 10
    return -1;
}

PositionCount PositionCount::of(const std::vector<Quote>& quotes, const QDate& today) {
    PositionCount out;
    // With today in 2024 the rows run from 2020 (row 0) to 2024 (row 4).
    out.firstYear = today.year() - (years - 1);
    for (const Quote& quote : quotes) {
        if (!quote.datum.isValid())
            continue;
        const int row = quote.datum.year() - out.firstYear;
        const int column = columnOf(quote.volgno);
        if (row < 0 || row >= years || column < 0)
            continue;
        ++out.cells[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
    return out;
}

} // namespace addressbook
