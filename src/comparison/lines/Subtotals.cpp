/*
 * Keeps the subtotal rows of the comparison sheet, with the sheet's own grid as the one place
 * where they exist. A command first runs a check that returns the Dutch refusal text; empty means
 * go on, and a refusal from that check leaves the grid as it was. Insertion then brings the bands
 * up to date and removal recomputes the totals, so callers need not do so.
 */
#include "comparison/lines/Subtotals.h"

#include "comparison/sheet/ComparisonTotals.h"

namespace comparison::subtotals {

using namespace sheet;

namespace {
const QString kNotASubtotal = QStringLiteral("Dit is geen subtotaal regel");
}

QString nameOf(const ComparisonSheet& sheet, int row) {
    return sheet.werkgrid.cell(ColCode, row);
}

QString checkNew(const ComparisonSheet& sheet, int row) {
    if (row <= FirstLineRow)
        return QStringLiteral("U kunt een subtotaal niet in de eerste regel zetten");
    if (row >= sheet.werkgrid.rowCount())
        return QStringLiteral("U kunt alleen tussen de regels van de offertevergelijking een "
                              "subtotaal zetten");
    if (sheet.isSubtotalRow(row))
        return QStringLiteral("Dit is al een subtotaal regel");
    // Keeps subtotals apart: with one at row 20, rows 19 and 21 are refused here and row 20 by the
    // test above.
    if (sheet.isSubtotalRow(row + 1) || sheet.isSubtotalRow(row - 1))
        return QStringLiteral("U kunt een subtotaal niet voor of na een andere subtotaalregel "
                              "plaatsen");
    return {};
}

QString insert(ComparisonSheet& sheet, int row, const QString& name) {
    QString refusal = checkNew(sheet, row);
    if (refusal.isEmpty())
        refusal = sheet.insertLine(row);
    if (!refusal.isEmpty())
        return refusal;
    sheet.werkgrid.setCell(ColLabels, row, Subtotal);
    sheet.werkgrid.mergeCells(ColCode, row, 4, 1);
    sheet.werkgrid.setCell(ColCode, row, name);
    totals::bereken_banden(sheet);
    return {};
}

QStringList names(const ComparisonSheet& sheet) {
    QStringList result;
    for (int r = RowHeader; r < sheet.werkgrid.rowCount(); ++r)
        if (sheet.isSubtotalRow(r))
            result.append(nameOf(sheet, r));
    return result;
}

QString checkIsSubtotal(const ComparisonSheet& sheet, int row) {
    if (row < FirstLineRow || !sheet.isSubtotalRow(row))
        return kNotASubtotal;
    return {};
}

QString rename(ComparisonSheet& sheet, int row, const QString& name) {
    const QString refusal = checkIsSubtotal(sheet, row);
    if (refusal.isEmpty())
        sheet.werkgrid.setCell(ColCode, row, name);
    return refusal;
}

QString remove(ComparisonSheet& sheet, int row) {
    const QString refusal = checkIsSubtotal(sheet, row);
    if (!refusal.isEmpty())
        return refusal;
    // The merge over the name columns is undone and the row emptied first, so that no "sub" mark
    // or name stays behind when deleteLine empties a last line instead of removing it.
    sheet.werkgrid.splitCells(ColCode, row);
    sheet.werkgrid.clearCells({0, row, sheet.werkgrid.colCount(), 1});
    const QString deleted = sheet.deleteLine(row);
    totals::recomputeAll(sheet);
    return deleted;
}

int removeAll(ComparisonSheet& sheet) {
    int removed = 0;
    // Each pass either moves r on or shortens the grid, so the loop ends; the row count is read
    // anew for that reason.
    for (int r = FirstLineRow; r < sheet.werkgrid.rowCount();) {
        if (!sheet.isSubtotalRow(r)) {
            ++r;
            continue;
        }
        // The row that moves up into r is examined next.
        const int before = sheet.werkgrid.rowCount();
        remove(sheet, r);
        ++removed;
        if (sheet.werkgrid.rowCount() >= before)
            ++r; // the last line was emptied, not removed
    }
    return removed;
}

} // namespace comparison::subtotals
