/*
 * Records what became of a price request on a subcontractor row and passes the result to the price
 * comparison. refusal() decides whether the current row qualifies, rowsFor() finds the rows
 * involved, and apply() writes the mark and date through the shared ProjectGrids before it calls
 * one of the hooks. rowsFor() and apply() dereference the current grid without a check, so
 * refusal() has to come back empty first.
 */
#include "requests/QuoteReceipt.h"

#include "platform/Dates.h"
#include "project/ProjectGridLayout.h"
#include "project/ProjectGrids.h"
#include "project/RowCodes.h"

namespace requests {

using namespace project::layout;
using project::RowCodes;

QString QuoteReceipt::refusal() const {
    const Grid* grid = grids_.get_tempgrid();
    if (grids_.isEmpty() || !grid)
        return QStringLiteral("er zijn nog geen bijlagentabs aangemaakt");
    if (grid->cell(ColName, FirstDataRow).isEmpty())
        return QStringLiteral("er zijn nog geen activiteiten ingevoerd");
    const int row = grid->currentRow();
    if (row < FirstDataRow || grid->cell(ColCode, row).isEmpty() || rowsFor(row).subcontractor < 0)
        return QStringLiteral("dit is geen onderaannemersregel");
    return {};
}

// Both searches walk up from the current row. With an activity in row 10, its subcontractor in 11
// and e-mails in 12 and 13, a start at 13 gives activity 10 and subcontractor 11. An index that is
// not found stays -1.
QuoteReceipt::Rows QuoteReceipt::rowsFor(int currentRow) const {
    const Grid& grid = *grids_.get_tempgrid();
    Rows rows;
    for (int row = currentRow; row >= FirstDataRow; --row) {
        if (grid.cell(ColCode, row).isEmpty()) {
            rows.activity = row;
            break;
        }
    }
    for (int row = currentRow; row >= FirstDataRow; --row) {
        const QString code = grid.cell(ColCode, row);
        // An empty code is the activity row; stopping there keeps the search from reaching a
        // subcontractor of the activity above.
        if (code.isEmpty())
            break;
        if (!RowCodes::isEmail(code)) {
            rows.subcontractor = row;
            break;
        }
    }
    return rows;
}

// The same clock time tomorrow still passes; one second later is refused.
QString QuoteReceipt::dateRefusal(const QDateTime& chosen, const QDateTime& now) {
    if (chosen > now.addDays(1))
        return QStringLiteral("De ingevoerde datum is in de toekomst\n\rdit is niet toegestaan");
    return {};
}

int QuoteReceipt::mirrorRowOf(const Grid& mirror, const QString& code) {
    if (code.isEmpty())
        return -1;
    for (int row = 0; row < mirror.rowCount(); ++row)
        if (mirror.cell(0, row) == code)
            return row;
    return -1;
}

void QuoteReceipt::apply(const Rows& rows, Choice choice, const QDate& date) {
    const Grid& grid = *grids_.get_tempgrid();
    const int sub = rows.subcontractor;
    if (sub < 0 || rows.activity < 0)
        return;
    // On a subcontractor row ColWpCode holds this date, while on the activity row the same column
    // holds the work-package code read further down.
    const QString dated = QStringLiteral("     ") + platform::formatShortDate(date);
    {
        // The inner braces end this block before the hooks are called.
        const project::ProjectGrids::UpdateBlock block(grids_);
        switch (choice) {
        case Choice::Received:
            grids_.setCell(ColQuote, sub, QStringLiteral("wel"));
            grids_.setCell(ColWpCode, sub, dated);
            break;
        case Choice::NoQuote:
            grids_.setCell(ColQuote, sub, QStringLiteral("niet"));
            grids_.setCell(ColAssessed, sub, QString());
            grids_.setCell(ColWpCode, sub, dated);
            break;
        case Choice::Removed:
            grids_.setCell(ColQuote, sub, QStringLiteral("vervallen"));
            grids_.setCell(ColAssessed, sub, QString());
            grids_.setCell(ColWpCode, sub, QString());
            break;
        }
    }
    const QString code = grid.cell(ColWpCode, rows.activity);
    if (choice == Choice::Received) {
        if (hooks_.received)
            hooks_.received(code, grid.cell(ColName, rows.activity), grid.cell(ColCode, sub),
                            grid.cell(ColName, sub));
        return;
    }
    const int mirrorRow = mirrorRowOf(mirror_, code);
    if (mirrorRow >= 0 && hooks_.refresh)
        hooks_.refresh(mirrorRow);
}

} // namespace requests
