#pragma once

#include "comparison/sheet/ComparisonSheet.h"

#include <QChar>
#include <QString>

namespace comparison::editing {

// The typing rules of the comparison sheet, apart from the window.

constexpr QChar kDecimal = u','; // numbers are typed in the Dutch form

// The floating editor's filter: whether `c` may be typed into `text` in
// column `col` of `row`. On a subtotal row nothing is typed; in the quantity
// column an empty text takes "-" and digits, later only digits and one
// decimal separator.
bool editorAccepts(const ComparisonSheet& sheet, int col, int row, const QString& text, QChar c);

// A unit price takes at most nine characters: digits, one "-" at the start,
// one decimal separator and the points that group thousands. Backspace and
// Delete always pass, so that a full price can be corrected. Gives the
// refusal message, or empty when accepted.
QString unitPriceRefusal(const QString& text, QChar c);
inline const QString kPriceTooLong =
    QStringLiteral("een eenheidsprijs mag niet meer dan 9 tekens bevaaten");
// A letter or any other sign would make the price no number, and the line
// would silently count as nothing.
inline const QString kPriceNotANumber = QStringLiteral(
    "een eenheidsprijs bestaat alleen uit cijfers, een minteken en een komma");

// Whether a quote column cell can be typed into: data rows only, never a
// subtotal row, never a line priced through a dialog.
bool canEditCell(const ComparisonSheet& sheet, int col, int row);

// After a key in a unit-price cell: the message that refuses the change, or
// empty when the line total is to be computed.
QString unitPriceMessage(const ComparisonSheet& sheet, int col, int row);
// After a key in a line-total cell: the message of a priced line, or empty.
QString lineTotalMessage(const ComparisonSheet& sheet, int col, int row);

} // namespace comparison::editing
