#pragma once

#include "comparison/sheet/ComparisonSheet.h"

#include <QString>

namespace comparison {

// The computations of the comparison sheet: line totals, the column totals
// with their split into what the subcontractor quoted (oa), what was priced
// in-house (ep) and what was copied (kp), the subtotals, and the ranking.
// Pure functions of the sheet's cells that write their results back.
//
// Amounts are whole numbers written as digits, 0 written as an empty text.
// A line total of a quantity at a unit price takes halves away from zero on
// every path that computes one (a typed price, a changed quantity, the price
// dialogs, the calculator's unit price, a returned pricing sheet), so that a
// line shows one figure whichever way its price came in; the column total is
// the sum of the line totals shown.
// Shares and the parts of an own calculation take halves to the even
// neighbour.
namespace totals {

// A line total as a whole number: halves away from zero (682,5 gives 683,
// -2,5 gives -3); 0 for what is no amount.
qlonglong wholeLineTotal(double amount);
// The line total of `quantity` at `unitPrice`.
qlonglong lineTotal(double quantity, double unitPrice);

// A line total or column total as a whole number: 0 when empty or not a
// whole number ("12,5" counts as 0; "1.000" is a thousand).
qlonglong wholeAmount(const QString& text);
// The text of an amount: empty for 0.
QString amountText(qlonglong amount);
// A typed quantity or price (Dutch form, read leniently); nothing when the
// text is not empty and no number.
std::optional<double> typedNumber(const QString& text);

// The line total of an own calculation (origin "5") from its data
// "unit|norm|wage|material|equipment|...": nearest(q × norm × wage) +
// nearest(material) + nearest(equipment), halves to even; "0" for 0.
QString eigen_loonkosten_totaal(double quantity, const QString& originData);

// The line's quantity for the group at k: the subcontractor's own quantity
// for origin "3", else the quantity column (0 when no number).
double lineQuantity(const ComparisonSheet& sheet, int k, int row);

// After the quantity, code, description or unit of `row` was edited in the
// floating editor: every group's line total of that row again. A unit price
// that is no number leaves its line total as it was; gives false then.
bool recomputeLineFromEditor(ComparisonSheet& sheet, int row);
// After a unit price was typed into the group at k: its line total.
void recomputeLineFromPrice(ComparisonSheet& sheet, int k, int row);

void bereken_totalen(ComparisonSheet& sheet);
void bereken_banden(ComparisonSheet& sheet);
void bereken_resultaat(ComparisonSheet& sheet);
// All three, in the order the commands run them.
void recomputeAll(ComparisonSheet& sheet);

} // namespace totals
} // namespace comparison
